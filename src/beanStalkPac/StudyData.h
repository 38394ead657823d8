#pragma once
// The start of a beanstalk run: the shared start exchange with the beanstalk's paths, no
// companion field, exactly the ten words of a unit each with its meaning and sound, and a
// reply for another member passed over without a word. Made with the root's state
// (BeanStalk::exchangeRun()).
#include "miniGame/GameStart.h"

namespace beanStalkPac {

class StudyData : public miniGame::GameStart {
public:
    static constexpr const char* PRACTICE_PATH = "/app/t9d/gNb/gNb_practiceStart.html";
    static constexpr const char* START_PATH = "/app/t9d/gNb/gNb_start.html";
    static constexpr std::size_t WORDS = 10;

    explicit StudyData(miniGame::ExchangeRun run);
};

}  // namespace beanStalkPac
