#pragma once
// The root of one valley run, built by the page machine for VALLEY_RUNNING and ended when that
// page is left: the shared frame of a game run (the container `valley_mc`, the run's own pages
// one per "valley_next_page", pause and resume forwarding, the valley music, the class-level
// run state reset by each new root) with the valley's background flag.
//
// The ready and result pages are registered by their own builders (setPageBuilder); a run
// whose ready page has none goes straight to the battle, and one whose result page has none
// leaves for the page the run came from, as the result page's home button would.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "miniGame/GameRun.h"

namespace kingOfvalley {

class StudyData;
class EndData;

using RunPage = miniGame::RunPage;

class Valley : public miniGame::GameRunOf<Valley> {
public:
    static constexpr const char* VALLEY_PRACTICESTART = "/app/t9d/valley/valley_practiceStart.html";
    static constexpr const char* VALLEY_START = "/app/t9d/valley/valley_start.html";
    static constexpr const char* VALLEY_END = "/app/t9d/valley/valley_end.html";

    // Set while the app is in the background: the battle's waits hold.
    static inline bool isStop = false;

    Valley(Tamsel& tamsel, std::uint32_t level, std::uint32_t unit);
    ~Valley() override;

    std::shared_ptr<StudyData> studydata;
    std::shared_ptr<EndData> enddata;
    std::shared_ptr<platform::MovieClip>& valley_mc = container_;

private:
    void endExchange() override;
};

}  // namespace kingOfvalley
