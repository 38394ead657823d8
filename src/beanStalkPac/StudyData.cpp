#include "beanStalkPac/StudyData.h"

#include "beanStalkPac/BeanStalk.h"

namespace beanStalkPac {

miniGame::StartRules StudyData::startRules() {
    miniGame::StartRules rules;
    rules.practicePath = BeanStalk::BEANSTALK_PRACTICESTART;
    rules.startPath = BeanStalk::BEANSTALK_START;
    // The plan draws twice from ten words; a word without its meaning or sound is no cloud.
    rules.minWords = rules.maxWords = StudyData::WORDS;
    rules.playable = [](std::string_view word, std::string_view mean, std::string_view snd) {
        return !word.empty() && !mean.empty() && !snd.empty();
    };
    rules.ignoreOtherMember = true;
    rules.noLeaderText = StudyData::TRANSPORT_ERROR;
    return rules;
}

StudyData::StudyData(BeanStalk& root) : StudyData(miniGame::exchangeRunOf(root, root.bean_mc)) {}

StudyData::StudyData(miniGame::ExchangeRun run) : GameStart(run, startRules()) {}

}  // namespace beanStalkPac
