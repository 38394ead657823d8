/*
 * Lets the field's clouds and monsters run without the real page, while tests read back what they
 * asked for. A test makes an object through the field, runs the clock, then checks the logs and
 * the energy. A cloud's end goes through its own removeCloud, which calls back into the field's
 * removeCloud to log it, drop it from cloud_ar and renumber the rest. That list is shared by
 * index, so a cloud's seq must equal its place in it.
 */
#pragma once
// A stand-in of the beanstalk game page for its field objects: it keeps the cloud list, the
// combo, the energy of a game of full energy E and the monster list as the page does, takes
// its draws from a script (each draw its first value, clamped into the asked range; the low
// end once the script runs out), and writes down what the objects asked of it.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "beanStalkPac/BeanField.h"
#include "beanStalkPac/BeanRules.h"
#include "beanStalkPac/Bg.h"
#include "beanStalkPac/Cloud.h"
#include "beanStalkPac/Hurdle.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "shell/ShellFixture.h"

namespace beantest {

namespace rules = beanStalkPac::rules;

class FakeField : public beanStalkPac::BeanField {
public:
    explicit FakeField(platform::MovieClip& skyLayer) : bg(skyLayer, isStoping) { bg.drawBG(); }
    // Clearing happens in the destructor body, while the lists still exist and the clouds'
    // callbacks still reach this class.
    ~FakeField() override { clear(); }

    // ---- What the objects call ----
    std::int32_t randRange(std::int32_t min, std::int32_t max) override {
        std::int32_t v = min;
        if (!draws.empty()) {
            // A scripted 5 asked for in 30..40 comes out as 30. The clamp needs min <= max.
            v = std::clamp(draws.front(), min, max);
            draws.pop_front();
        }
        asked.push_back(std::to_string(min) + ".." + std::to_string(max));
        return v;
    }
    void playSnd(std::string_view name) override { sounds.emplace_back(name); }
    std::uint32_t& combo() override { return combo_; }
    beanStalkPac::Bg& sky() override { return bg; }
    void damage(std::int32_t kind) override {
        // Only a strike uses up a draw here, so a script must hold a value for it after the
        // cloud's own. With 35, 53 x 0.35 is cut to 18 and 35 energy is left.
        const std::int32_t r = kind == rules::kStrikeDamage ? randRange(30, 40) : 0;
        energy = rules::energyAfter(energy, rules::damageLoss(kind, fullEnergy, r));
        damages.push_back(kind);
    }
    bool isChkGameEnd() override { return energy <= 0 || (allMade && cloud_ar.empty()); }
    void gameEndBefore(std::int32_t seq) override {
        events.push_back("sweep " + std::to_string(seq));
        // Holding the pointer matters because the survivor's index moves: with two clouds and seq
        // 1, cloud 0 goes and the survivor becomes index 0.
        const auto survivor = cloud_ar.at(static_cast<std::size_t>(seq));
        while (cloud_ar.size() > 1) (cloud_ar[0] == survivor ? cloud_ar[1] : cloud_ar[0])->removeCloud(2);
        sweepHurdles();
    }
    void correctShow(std::int32_t index) override {
        auto& c = cloud_ar.at(static_cast<std::size_t>(index));
        // The combo is settled before the cloud is told, so its answer sound can depend on the new
        // value. The event is logged even when the cloud can no longer be solved.
        const rules::Solve s = rules::solvePoints(c->kind, c->getCloudStep(), 1, combo_);
        combo_ = s.combo;
        events.push_back("solve " + c->word);
        c->correctCloud();
    }
    void removeCloud(std::int32_t seq, std::uint32_t flag) override {
        const auto at = cloud_ar.begin() + seq;
        // The word is read before the erase, which makes the iterator invalid.
        events.push_back("gone " + (*at)->word + " " + std::to_string(flag));
        platform::Runtime::current().release(*at);
        cloud_ar.erase(at);
        // After cloud 0 of three goes, seqs 1 and 2 become 0 and 1. A stale seq would make the
        // next removal take the wrong cloud.
        for (std::size_t i = 0; i < cloud_ar.size(); ++i) cloud_ar[i]->setSeq(static_cast<std::int32_t>(i));
    }
    void stopMakeCloud() override { events.emplace_back("stop cloud timer"); }
    void startMakeCloud() override { events.emplace_back("cloud in 5 s"); }
    void hintCloseCloud() override {
        ++spells;
        // The loop walks a copy, so a change to cloud_ar during the spell cannot upset it.
        const auto live = cloud_ar;
        for (const auto& c : live) {
            if (c->isAlive) c->closeHint();
        }
    }
    void removeHurdle(std::uint32_t seq) override {
        events.push_back("hurdle out " + std::to_string(seq));
        for (auto it = hurdles.begin(); it != hurdles.end(); ++it) {
            if ((*it)->hurdleSeq != seq) continue;
            platform::Runtime::current().release(*it);
            hurdles.erase(it);
            return;
        }
    }

    // ---- For the tests ----
    std::shared_ptr<beanStalkPac::Cloud> makeCloud(std::int32_t kind, const std::string& word,
                                                   const std::string& mean = "뜻") {
        auto c = std::make_shared<beanStalkPac::Cloud>(*this, *clouds, kind, bg.getBgStep(), word, mean,
                                                       static_cast<std::int32_t>(cloud_ar.size()));
        cloud_ar.push_back(c);
        return c;
    }
    template <class H>
    std::shared_ptr<H> makeHurdle() {
        auto m = std::make_shared<H>(*this, *monsters, nextHurdle++);
        hurdles.push_back(m);
        return m;
    }
    void sweepHurdles() {
        // The list is emptied before the monsters are told, so a removeHurdle call made meanwhile
        // finds nothing to erase and the loop stays valid.
        const auto list = std::move(hurdles);
        hurdles.clear();
        for (const auto& m : list) m->removeHurdle();
    }
    void clear() {
        while (!cloud_ar.empty()) cloud_ar[0]->removeCloud(2);
        sweepHurdles();
    }
    bool heard(const std::string& name) const { return std::find(sounds.begin(), sounds.end(), name) != sounds.end(); }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::deque<std::int32_t> draws;
    // In "gone" events the last number is 0 for a cloud that left or blew up, 1 for a solved one
    // and 2 for one swept away.
    std::vector<std::string> asked, sounds, events;
    std::vector<std::int32_t> damages;
    std::uint32_t combo_ = 0;
    std::uint32_t fullEnergy = 53;
    std::int32_t energy = 53;
    // While this is false, an empty cloud list alone does not end the game; only an empty bar
    // does.
    bool allMade = false;
    int spells = 0;
    std::uint32_t nextHurdle = 1;
    std::vector<std::shared_ptr<beanStalkPac::Hurdle>> hurdles;
    std::shared_ptr<platform::MovieClip> clouds = std::make_shared<platform::MovieClip>();
    std::shared_ptr<platform::MovieClip> monsters = std::make_shared<platform::MovieClip>();
    beanStalkPac::Bg bg;
};

struct FieldTest : shelltest::ShellFixture, ::testing::Test {
    FieldTest() {
        start();
        doc->addChild(skyLayer);
        field = std::make_unique<FakeField>(*skyLayer);
        doc->addChild(field->clouds);
        doc->addChild(field->monsters);
    }
    // The field is cleared while the shell fixture, a base class, still stands, because removing
    // clouds uses the current runtime.
    ~FieldTest() override { field.reset(); }
    // Whole frames for `ms` of app time.
    void run(std::int64_t ms) { h.advance(ms); }

    std::shared_ptr<platform::MovieClip> skyLayer = std::make_shared<platform::MovieClip>();
    std::unique_ptr<FakeField> field;
};

}  // namespace beantest
