/*
 * Both constructors end in one GameEnd set-up; the root one first builds its ExchangeRun from root
 * and bean_mc.
 */
#include "beanStalkPac/EndData.h"

#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/BeanStalk.h"

namespace beanStalkPac {

EndData::EndData(BeanStalk& root) : EndData(miniGame::exchangeRunOf(root, root.bean_mc)) {}

EndData::EndData(miniGame::ExchangeRun run)
    : GameEnd(run, {BeanStalk::BEANSTALK_END, miniGame::GameRecordKind::Bean, &rules::endKey}) {}

}  // namespace beanStalkPac
