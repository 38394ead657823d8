#pragma once
// The end of a beanstalk run: the shared end exchange with the beanstalk's path (practice runs
// included), key and progress record. Made with the root's state (BeanStalk::exchangeRun()).
#include "miniGame/GameEnd.h"

namespace beanStalkPac {

class EndData : public miniGame::GameEnd {
public:
    static constexpr const char* END_PATH = "/app/t9d/gNb/gNb_end.html";

    explicit EndData(miniGame::ExchangeRun run);
};

}  // namespace beanStalkPac
