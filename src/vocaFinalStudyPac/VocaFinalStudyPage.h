#pragma once
// The review chooser (page 41): one level's units in blocks of twenty, each with its review
// progress, a combo box for the level and the way into a review through the study-pack check.
// The list has its own drag and fling: the last per-frame move of a drag flings it on, and a
// tap counts only when the list moved less than TAP_SLOP px since the press.
#include <cstdint>
#include <memory>
#include <vector>

#include "account/Jindo.h"
#include "platform/MovieClip.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

namespace platform {
class ComboBox;
class Tween;
}  // namespace platform

namespace vocaFinalStudyPac {

class VocaFinalStudyPage : public Page {
public:
    static constexpr double TAP_SLOP = 3;
    static constexpr std::uint32_t UNITS_PER_BLOCK = 20;

    explicit VocaFinalStudyPage(Tamsel& tamsel);
    ~VocaFinalStudyPage() override;
    void drawPage();
    void end() override;

    std::uint32_t selLevel = 1;
    std::uint32_t moveHeight = 0;
    std::int32_t saveY = 0;
    std::int32_t moveWeight = 0;
    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }
    const std::shared_ptr<platform::MovieClip>& container() const { return unit_m; }
    const std::vector<std::shared_ptr<platform::MovieClip>>& blocks() const { return unitList_ar; }
    double top() const { return initY; }

private:
    void arm(bool on);
    void onMenu(platform::Event& e);
    void onBack(platform::Event& e);
    void onListDown(platform::Event& e);
    void onListUp(platform::Event& e);
    void onFrame(platform::Event& e);
    void onUnitDown(std::uint32_t unit);
    // Starts the review of `unit` when it is a tap; false when it is not.
    bool onUnitUp(std::uint32_t unit);
    // The open unit whose clip (or a child of it) the event landed on; 0 for none.
    std::uint32_t unitOf(const platform::Event& e) const;
    void fling();
    void stopSampling();

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc, unit_m, mask_mc;
    std::shared_ptr<platform::ComboBox> combo_mc;
    std::shared_ptr<platform::Tween> page_tween;
    std::vector<std::shared_ptr<platform::MovieClip>> unitList_ar;
    std::vector<Jindo::FinalRow> jindo_ar;
    std::uint32_t pressUnit = 0;
    double startY = 0;
    double initX = 0, initY = 0;
    bool armed_ = false;
    bool dragging_ = false;
    bool ended_ = false;
};

}  // namespace vocaFinalStudyPac
