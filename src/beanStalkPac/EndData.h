#pragma once
// The end of a beanstalk run: the shared end exchange with the beanstalk's path (practice runs
// included), key and progress record.
#include "miniGame/GameEnd.h"

namespace beanStalkPac {

class BeanStalk;

class EndData : public miniGame::GameEnd {
public:
    explicit EndData(BeanStalk& root);
    // On any run state laid out as the root's.
    explicit EndData(miniGame::ExchangeRun run);
};

}  // namespace beanStalkPac
