/*
 * Opens a valley run on construction and, when asked, ends its start and end exchanges if they
 * exist.
 */
#include "kingOfvalley/Valley.h"

#include "com/tavrin/LoadingEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/StudyData.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace kingOfvalley {

Valley::Valley(Tamsel& t, std::uint32_t lv, std::uint32_t un)
    : GameRunOf(
          t, {"valley_mc", LoadingEvent::VALLEY_NEXT_PAGE, "$snd_valley_bgm", t.valleyBgm_volume, Tamsel::VALLEY_PAGE},
          lv, un) {
    isStop = false;
    open(level);
}

// Called here because a base destructor could no longer reach this class's endExchange() override.
Valley::~Valley() { end(); }

void Valley::endExchange() {
    if (studydata) studydata->end();
    if (enddata) enddata->end();
}

}  // namespace kingOfvalley
