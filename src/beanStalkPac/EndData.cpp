#include "beanStalkPac/EndData.h"

#include "beanStalkPac/BeanRules.h"

namespace beanStalkPac {

EndData::EndData(miniGame::ExchangeRun run)
    : GameEnd(run, {END_PATH, miniGame::GameRecordKind::Bean, &rules::endKey}) {}

}  // namespace beanStalkPac
