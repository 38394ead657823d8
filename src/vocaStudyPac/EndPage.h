#pragma once
// The result screen of a study run: the score, a medal and 0 to 3 stars, and by reward mode and
// stars six reward boxes (the k-th box opened shows the k-th success reward; the others then
// show decoy coin amounts, lowest box first, and a popup lists what was won), the first fail
// reward, or no boxes. The genie comments; the exit leaves the run for the home page or the
// chooser. It grants nothing: the end reply did. The review test shows it with its own paper cue.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunPage.h"
#include "RunUi.h"
#include "shell/PageKit.h"

namespace platform {
class Sound;
class Timer;
}  // namespace platform

namespace vocaStudyPac {

class QuizHost;

class EndPage : public RunPage {
public:
    struct Params {
        int paperCue = 11;
        // The cookie points won (the end reply's), for the popup's cookie line.
        std::function<std::uint32_t()> cookies;
        // The popup behind, ended at the paper cue.
        std::function<void()> endLeadIn;
        platform::MovieClip* container = nullptr;
    };
    enum class Variant { Boxes, Fail, NoBox };

    // Decoy coin amounts of a reward mode for a draw r (0-799 in mode 2, 0-999 otherwise).
    static std::int32_t decoyAmount(std::uint32_t mode, std::int32_t r);

    EndPage(QuizHost& host, Params params);
    void drawPage() override;
    void end() override;

    Variant variant() const { return variant_; }
    int selNum() const { return selNum_; }
    int remainNum() const { return remainNum_; }
    const std::vector<std::int32_t>& decoys() const { return randNum_ar; }
    const std::shared_ptr<platform::MovieClip>& clip() const { return p_mc; }

private:
    void initStar();
    void drawScore();
    void initContent();
    void paperCue();
    void starCues();
    void selectBox(int box);
    void showRemainBox();
    void openPopup();
    void talk(const char* kind);
    void onOut(platform::Event& e);

    QuizHost& host_;
    Params params_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc;
    Variant variant_ = Variant::NoBox;
    int selNum_ = 0, curSelNum_ = 0, remainNum_ = 0;
    std::vector<std::int32_t> randNum_ar;
    std::array<bool, 6> open_{}, live_{};
    std::shared_ptr<platform::Timer> timeout_n;
    std::shared_ptr<platform::Sound> snd_star, snd_record, snd_reward, snd_reward_on, snd_reward_alert;
    bool outLive_ = false;
};

}  // namespace vocaStudyPac
