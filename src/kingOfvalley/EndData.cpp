#include "kingOfvalley/EndData.h"

#include "kingOfvalley/StudyData.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyRules.h"

namespace kingOfvalley {

EndData::EndData(Valley& valley)
    : GameEnd(exchangeRun(valley), {Valley::VALLEY_END, miniGame::GameRecordKind::Valley, &rules::endKey}) {}

}  // namespace kingOfvalley
