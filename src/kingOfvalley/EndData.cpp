/*
 * Only configures the shared end exchange; the run state is taken from the valley when this is
 * built.
 */
#include "kingOfvalley/EndData.h"

#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyRules.h"

namespace kingOfvalley {

EndData::EndData(Valley& valley)
    : GameEnd(miniGame::exchangeRunOf(valley, valley.valley_mc),
              {Valley::VALLEY_END, miniGame::GameRecordKind::Valley, &rules::endKey}) {}

}  // namespace kingOfvalley
