#pragma once
// The start of a beanstalk run: the shared start exchange with the beanstalk's paths, no
// companion field, exactly the ten words of a unit each with its meaning and sound, and a
// reply for another member passed over without a word.
#include "miniGame/GameStart.h"

namespace beanStalkPac {

class BeanStalk;

class StudyData : public miniGame::GameStart {
public:
    // What this game's start needs of its reply.
    static miniGame::StartRules startRules();

    static constexpr std::size_t WORDS = 10;

    explicit StudyData(BeanStalk& root);
    // On any run state laid out as the root's.
    explicit StudyData(miniGame::ExchangeRun run);
};

}  // namespace beanStalkPac
