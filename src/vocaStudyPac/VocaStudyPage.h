#pragma once
// The word-study chooser (page 14): the map of one level's 200 units with their progress, a
// combo box for the level, and the road into a run: a tap on an open unit starts word study,
// or the review test when the unit has a review status, through the study-pack check. A level
// in the "S" course offers to change to the "N" course.
#include <memory>
#include <vector>

#include "account/Jindo.h"
#include "platform/MovieClip.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

namespace platform {
class ComboBox;
class Sprite;
}  // namespace platform
class SlidingMovie3;

namespace vocaStudyPac {

class VocaStudyPage : public Page {
public:
    static constexpr double TAP_SLOP = 15;

    explicit VocaStudyPage(Tamsel& tamsel);
    ~VocaStudyPage() override;
    void drawPage();
    void end() override;

    std::uint32_t selLevel = 1;
    std::int32_t todayUnit = 0;
    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }
    const std::shared_ptr<platform::MovieClip>& container() const { return unit_m; }
    const std::shared_ptr<platform::MovieClip>& map() const { return map_; }

private:
    void arm();
    void onUnitDown(int unit);
    void onUnitUp(int unit);
    void askCourse();
    void onCourseReply(const platform::XmlNode& root);

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc, unit_m, map_;
    std::shared_ptr<platform::ComboBox> combo_;
    std::shared_ptr<SlidingMovie3> menuSlider;
    std::vector<Jindo::VocaRow> jindo_ar;
    double initX = 0, initY = 0, startY = 0;
    int pressUnit = 0;
    bool isChangeLevel = false;
    bool armed_ = false;
};

}  // namespace vocaStudyPac
