#pragma once
// The root of one beanstalk run, built by the page machine for BEAN_RUNNING and ended when that
// page is left: the shared frame of a game run (the container `bean_mc`, the run's own pages
// one per "beanstalk_next_page", pause and resume forwarding, the beanstalk music, the
// class-level run state reset by each new root). Unlike the valley it keeps no background
// flag: the game page holds its own clouds and cloud timer while the app is away.
//
// The pages are registered by their own builders (setPageBuilder); a run whose ready page has
// none goes straight to the game, and one whose result page has none leaves for the page the
// run came from, as the result page's home button would.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "miniGame/GameRun.h"

namespace beanStalkPac {

class StudyData;
class EndData;

using RunPage = miniGame::RunPage;

class BeanStalk : public miniGame::GameRunOf<BeanStalk> {
public:
    static constexpr const char* BEANSTALK_PRACTICESTART = "/app/t9d/gNb/gNb_practiceStart.html";
    static constexpr const char* BEANSTALK_START = "/app/t9d/gNb/gNb_start.html";
    static constexpr const char* BEANSTALK_END = "/app/t9d/gNb/gNb_end.html";

    BeanStalk(Tamsel& tamsel, std::uint32_t level, std::uint32_t unit);
    ~BeanStalk() override;

    // The run's start and end exchange, set by the page that posts it.
    std::shared_ptr<StudyData> studydata;
    std::shared_ptr<EndData> enddata;
    std::shared_ptr<platform::MovieClip>& bean_mc = container_;

    // The page of the run while it runs, as its own type (null for another or none).
    template <class P>
    P* pageAs() const {
        return dynamic_cast<P*>(page().get());
    }

protected:
    void endExchange() override;
};

}  // namespace beanStalkPac
