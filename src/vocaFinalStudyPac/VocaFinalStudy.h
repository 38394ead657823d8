#pragma once
// The root of one review test: a studied unit tested again in three timed tests that loop until
// no word is missed, then a heart bonus when hearts are left, and the result screen. It owns
// the run's container (every page adds its own clip to it, a later page above the earlier), the
// genie, the music and effect sounds, the run state and an inner page machine. Changing page
// does not end the page before: each new page closes it when its own opening reaches its cue,
// so the two overlap for a moment and each page has its own slot.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MovieClip.h"
#include "vocaStudyPac/RunPage.h"
#include "vocaStudyPac/RunState.h"
#include "vocaStudyPac/StudyRunRoot.h"
#include "vocaStudyPac/VocaStudyGenie.h"

namespace vocaStudyPac {
class StudyData;
class EndData;
}  // namespace vocaStudyPac

namespace vocaFinalStudyPac {

// The review's genie is the word study's, under the review's name.
using VocaFinalStudyGenie = vocaStudyPac::VocaStudyGenie;
// The review's start and end exchange: the word study's, on the review's paths and root.
using StudyData = vocaStudyPac::StudyData;
using EndData = vocaStudyPac::EndData;

class VocaFinalStudy : public vocaStudyPac::StudyRunRoot {
public:
    // Inner page ids; 1 and 6 are reserved and build nothing.
    static constexpr std::int32_t START_PAGE = 0, LOAD_DATA = 1, TEST1_PAGE = 2, TEST2_PAGE = 3, TEST3_PAGE = 4,
                                  BONUS_PAGE = 5, END_DATA = 6, END_PAGE = 7, PAGE_COUNT = 8;
    // Under the download base (SendPost routes the module paths there).
    static constexpr const char* VOCAFINALSTUDY_START = "/app/t9d/vocaFinalStudy/vocaFinalStudy_start.html";
    static constexpr const char* VOCAFINALSTUDY_END = "/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html";

    // The run's state, class-level: one run at a time, reset by every construction. The
    // review's lists: testWord_ar feeds Test1, test2Word_ar (Test1's misses) Test2, and
    // test3Word_ar (Test2's right words) Test3.
    static inline vocaStudyPac::RunState run;
    static inline std::vector<std::int32_t> test3Word_ar;

    // The frame of the review's reward-box icon for a reward mode: boxes of kind 2, of kind 3,
    // or none (the word-study start page's icon has the first two the other way round).
    static int presentFrame(std::uint32_t mode) { return mode == 2 ? 2 : mode == 3 ? 1 : 3; }

    VocaFinalStudy(Tamsel& tamsel, std::uint32_t level, std::uint32_t unit);
    ~VocaFinalStudy() override;

    void stop() override;
    void resume() override;
    void end() override;

    // The machine: builds and draws the page of `id` over the ones still there.
    void changePage(std::int32_t id);
    // Ends the page of `id` and clears its slot; nothing when there is none.
    void closePage(std::int32_t id);
    // Asks for the next page the way the pages do: nextPage and the event on the root.
    void askPage(std::int32_t id);
    const std::shared_ptr<vocaStudyPac::RunPage>& page(std::int32_t id) const;

    // RunHost.
    vocaStudyPac::RunState& state() override { return run; }
    platform::DisplayObjectContainer& toastLayer() override { return *study_mc; }
    // QuizHost: a test's opening reached its cue, and the page before it ends.
    void endLeadIn(std::int32_t) override { closePage(run.beforePage); }

    std::shared_ptr<platform::MovieClip> study_mc;

private:
    void changePageListener(platform::Event& e);
    std::shared_ptr<vocaStudyPac::RunPage> build(std::int32_t id);
    // The three tests.
    std::shared_ptr<vocaStudyPac::RunPage> buildTest(std::int32_t id);

    std::array<std::shared_ptr<vocaStudyPac::RunPage>, PAGE_COUNT> pages_;
    bool ended_ = false;
};

}  // namespace vocaFinalStudyPac
