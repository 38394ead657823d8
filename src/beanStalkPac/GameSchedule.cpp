// The game page's schedule: which word each of the 20 clouds carries, which clouds are special
// and bring a monster, the making of each cloud and the wait to the next, the removals (with
// the end test and the rule that an empty field brings the next cloud at once), the time stop's
// and the pause's hold on the cloud timer, and the monster list.
#include "beanStalkPac/BeanItem.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/GamePage.h"
#include "beanStalkPac/Hurdle.h"
#include "beanStalkPac/StudyData.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"

namespace beanStalkPac {

namespace {
const std::vector<std::string> kNoWords;
}  // namespace

const std::vector<std::string>& GamePage::words() const {
    return beanStalk.studydata ? beanStalk.studydata->word_ar : kNoWords;
}

const std::vector<std::string>& GamePage::meanings() const {
    return beanStalk.studydata ? beanStalk.studydata->mean_ar : kNoWords;
}

void GamePage::makeEx() { rand_ar = beanStalkPac::wordOrder(random_, static_cast<std::uint32_t>(words().size())); }

void GamePage::manageCloud() {
    if (ended_ || phase_ != Phase::Play) return;
    if (curNum_ == 0)
        cloudSeq_ar = beanStalkPac::cloudPlan(random_, static_cast<std::uint32_t>(totalNum_),
                                              BeanStalk::level == 0 && BeanStalk::unit == 1);
    if (curNum_ >= totalNum_ || static_cast<std::size_t>(curNum_) >= rand_ar.size()) return;
    makeCloud(cloudSeq_ar[static_cast<std::size_t>(curNum_)]);
    // The making may have ended the game (never today), so ask again before arming.
    if (ended_ || phase_ != Phase::Play || curNum_ >= totalNum_) return;
    armCloudTimer(1000.0 * beanStalkPac::cloudWait(random_, bg->getBgStep()));
}

void GamePage::armCloudTimer(double ms) {
    stopMakeCloud();
    if (ended_ || phase_ != Phase::Play || curNum_ >= totalNum_) return;
    cloudTimer_ = kit_.after(ms, [this] {
        cloudTimer_.reset();
        manageCloud();
    });
}

void GamePage::stopMakeCloud() {
    if (cloudTimer_) kit_.cancel(cloudTimer_);
    cloudTimer_.reset();
}

void GamePage::startMakeCloud() {
    if (paused_) return;  // the resume arms it
    armCloudTimer(kResumeCloudMs);
}

void GamePage::makeCloud(std::int32_t code) {
    if (code >= rules::kBatCode) makeHurdle(code);
    const std::int32_t kind = code >= rules::kBatCode ? rules::Normal : code;
    if (curNum_ == 10) step_ = 2;
    const auto n = static_cast<std::size_t>(curNum_);
    const std::uint32_t w = rand_ar[n];
    auto cloud = std::make_shared<Cloud>(*this, *cloud_layer, kind, bg->getBgStep(), words()[w],
                                         w < meanings().size() ? meanings()[w] : std::string(),
                                         static_cast<std::int32_t>(cloud_ar.size()));
    cloud_ar.push_back(std::move(cloud));
    restackClouds();
    // The last word's keys go dark before the new one's light, so shared letters stay lit.
    if (n > 0) closeHintKeyboard(n - 1);
    if (step_ == 1) showHintKeyboard();
    // Word sounds play whatever the effect switch says.
    const auto& sounds = beanStalk.studydata->snd_ar;
    if (w < sounds.size() && sounds[w]) kit_.play(sounds[w]);
    ++curNum_;
}

void GamePage::makeHurdle(std::int32_t code) {
    const std::uint32_t seq = nextHurdleSeq_++;
    std::shared_ptr<Hurdle> monster;
    if (code == rules::kBatCode) monster = std::make_shared<Bat>(*this, *monster_layer, seq);
    if (code == rules::kWitchCode) monster = std::make_shared<Witch>(*this, *monster_layer, seq);
    if (code == rules::kGoblinCode) monster = std::make_shared<Goblin>(*this, *monster_layer, seq);
    if (monster) hurdle_ar.push_back(std::move(monster));
}

// The oldest cloud on top.
void GamePage::restackClouds() {
    const int n = cloud_layer->numChildren();
    for (std::size_t i = 0; i < cloud_ar.size(); ++i) {
        const auto& clip = cloud_ar[i]->cloud_mc;
        if (clip && clip->parent() == cloud_layer.get())
            cloud_layer->setChildIndex(clip.get(), n - 1 - static_cast<int>(i));
    }
}

void GamePage::removeCloud(std::int32_t seq, std::uint32_t flag) {
    if (seq < 0 || static_cast<std::size_t>(seq) >= cloud_ar.size()) return;
    // Kept alive until the cloud's own handler, which called here, has unwound.
    platform::Runtime::current().release(cloud_ar[static_cast<std::size_t>(seq)]);
    cloud_ar.erase(cloud_ar.begin() + seq);
    for (std::size_t i = 0; i < cloud_ar.size(); ++i) cloud_ar[i]->setSeq(static_cast<std::int32_t>(i));
    if (flag == 2 || ended_ || phase_ != Phase::Play) return;
    if (isChkGameEnd()) return chkGameEnd();
    const bool anyAlive = std::any_of(cloud_ar.begin(), cloud_ar.end(), [](const auto& c) { return c->isAlive; });
    if (anyAlive || curNum_ >= totalNum_) return;
    // Nothing left to type: the next cloud at once, ending a running time stop first.
    if (isStoping) {
        item->stopItem();
        item->enableItem(true);
    }
    stopMakeCloud();
    manageCloud();
}

void GamePage::allRemoveCloud() {
    while (!cloud_ar.empty()) {
        const auto first = cloud_ar.front();
        const std::size_t before = cloud_ar.size();
        first->removeCloud(2);
        if (cloud_ar.size() == before) {
            platform::Runtime::current().release(first);
            cloud_ar.erase(cloud_ar.begin());
        }
    }
}

void GamePage::allRemoveHurdle() {
    // The list is emptied first: a monster's removal never changes what is walked.
    auto monsters = std::move(hurdle_ar);
    hurdle_ar.clear();
    for (const auto& m : monsters) {
        m->removeHurdle();
        platform::Runtime::current().release(m);
    }
}

void GamePage::removeHurdle(std::uint32_t seq) {
    const auto found =
        std::find_if(hurdle_ar.begin(), hurdle_ar.end(), [seq](const auto& m) { return m->hurdleSeq == seq; });
    if (found == hurdle_ar.end()) return;
    platform::Runtime::current().release(*found);
    hurdle_ar.erase(found);
}

void GamePage::hintCloseCloud() {
    for (std::size_t i = 0; i < cloud_ar.size(); ++i) {
        if (cloud_ar[i]->isAlive) cloud_ar[i]->closeHint();
    }
}

}  // namespace beanStalkPac
