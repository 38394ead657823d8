#pragma once
// The root of one word-study run: one unit of one level, taken from the start page through the
// check list, two pre-tests, flash cards and two tests to the result screen. It owns the run
// clip (whose frames are the page screens), the genie, the music and effect sounds, the run
// state and an inner page machine: pages and step popups ask for the next inner page by id
// (nextPage and "vocastudy_next_page" on the root), and the root ends the old page and builds
// the new one. The new page ends the popup that led to it at its own cue.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "RunPage.h"
#include "RunState.h"
#include "StudyRunRoot.h"
#include "platform/MovieClip.h"

namespace vocaStudyPac {

class VocaStudy : public StudyRunRoot {
public:
    // Inner page ids; the ones without a page are reserved and build nothing.
    static constexpr std::int32_t START_PAGE = 0, LOAD_DATA = 1, CHECKLIST_MOVE = 2, CHECKLIST_PAGE = 3,
                                  PRETEST1_MOVE = 4, PRETEST1_PAGE = 5, PRETEST2_MOVE = 6, PRETEST2_PAGE = 7,
                                  PERFECT_PAGE = 8, FLASHCARD_MOVE = 9, FLASHCARD_PAGE = 10, TEST1_MOVE = 11,
                                  TEST1_PAGE = 12, TEST2_MOVE = 13, TEST2_PAGE = 14, TEST2RESULT_PAGE = 15,
                                  END_DATA = 16, END_PAGE = 17;
    // Under the download base (SendPost routes the module paths there).
    static constexpr const char* VOCASTUDY_START = "/app/t9d/vocaStudy/vocastudy_start.html";
    static constexpr const char* VOCASTUDY_END = "/app/t9d/vocaStudy/vocastudy_end.html";

    // The step popups, one slot each.
    enum Step {
        START_END,
        CHECK_END,
        PRETEST1_END,
        PRETEST2_END,
        PRETEST2_END_PERFECT,
        FLASHCARD_END,
        TEST1_END,
        TEST2_END,
        STEP_COUNT
    };

    // The run's state, class-level: one run at a time, reset by every construction.
    static inline RunState run;

    VocaStudy(Tamsel& tamsel, std::uint32_t level, std::uint32_t unit);
    ~VocaStudy() override;

    void stop() override;
    void resume() override;
    void end() override;

    // The machine.
    void changePage(std::int32_t id);
    void closePage();
    // Asks for the next page the way pages and popups do: nextPage and the event.
    void askPage(std::int32_t id);
    std::int32_t curPage() const { return run.curPage; }
    const std::shared_ptr<RunPage>& currentPage() const { return page_; }

    // Popups: the maker stores, the page at its cue ends.
    void setPopup(Step step, std::shared_ptr<RunPage> popup);
    void endPopup(Step step);
    const std::shared_ptr<RunPage>& popup(Step step) const { return popups_[step]; }

    // RunHost.
    RunState& state() override { return run; }
    platform::DisplayObjectContainer& toastLayer() override;
    // QuizHost.
    void endLeadIn(std::int32_t page) override;

    std::shared_ptr<platform::MovieClip> vocaStudy_mc;

private:
    void changePageListener(platform::Event& e);
    std::shared_ptr<RunPage> build(std::int32_t id);

    std::shared_ptr<RunPage> page_;
    std::array<std::shared_ptr<RunPage>, STEP_COUNT> popups_;
    bool ended_ = false;
};

}  // namespace vocaStudyPac
