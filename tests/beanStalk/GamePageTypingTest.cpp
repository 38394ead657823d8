// The child's typing in a game: only the on-screen keys change the input, a wrong or unfinished
// input costs nothing, "back" deletes (held: a repeat after 500 ms), an answer shows the word as
// spelled, the newest word's keys are lit, and a word no key can spell is left to the dictionary.
#include "BeanFixture.h"

#include "beanStalkPac/BeanItem.h"
#include "beanStalkPac/Energy.h"
#include "beanStalkPac/Score.h"
#include "platform/Random.h"
#include "platform/TextField.h"

namespace beantest {
namespace {

class BeanTyping : public BeanFixture {
protected:
    platform::ScriptedRandom high{0.999};
    BeanTyping() { kingOfvalley::BattleRandom::useSource(&high); }

    std::string bubble() const { return h.text("bean_mc.speechBubble.input_txt").value_or("?"); }
    // The centre of a key on the stage, for a press held there.
    std::pair<double, double> keyCentre(std::size_t slot) const {
        auto key = h.find<platform::MovieClip>(keyPath(slot));
        const auto p = key->localToGlobal({48, 60});
        return {p.x, p.y};
    }
    // "back" held for `ms`, then released on the key or, with `slideOff`, beside the keyboard.
    void holdBack(std::int64_t ms, bool slideOff) {
        const auto [x, y] = keyCentre(kBackSlot);
        h.pressAt(x, y);
        h.advance(ms);
        if (slideOff) {
            h.moveTo(x, 200);
            h.releaseAt(x, 200);
        } else {
            h.releaseAt(x, y);
        }
        h.frames(1);
    }
};

TEST_F(BeanTyping, WrongKeysCostNothingAndBackDeletesByTapHoldAndSlide) {
    startGame();
    auto first = liveCloud();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->word, "Monday");
    // The newest word's keys are lit; the others rest.
    EXPECT_EQ(game()->keyFrame(slotOf('m')), 13 + beanStalkPac::kLit);
    EXPECT_EQ(game()->keyFrame(slotOf('q')), 17);

    ASSERT_TRUE(h.tap(keyPath(kBackSlot)));  // nothing to delete
    EXPECT_EQ(bubble(), "");
    ASSERT_TRUE(typeKeys("mondax"));
    EXPECT_EQ(bubble(), "mondax");
    EXPECT_TRUE(first->isAlive);
    EXPECT_EQ(game()->energyBar()->getEnergy(), 43);
    ASSERT_TRUE(h.tap(keyPath(kBackSlot)));
    EXPECT_EQ(bubble(), "monda");

    ASSERT_TRUE(typeKeys("qwertyuiopasdfg"));  // 20 letters
    h.advance(300);  // the keyboard's intro has brought the keys to their places
    // A second's hold: ticks 1 to 5 delete nothing, 6 to 10 one each.
    holdBack(1050, false);  // the repeat's 5, and one more on the release
    EXPECT_EQ(bubble(), "mondaqwertyuio");
    holdBack(1050, true);  // slid off: the repeat's 5 only
    EXPECT_EQ(bubble(), "mondaqwer");
    holdBack(400, false);  // released before the repeat deletes
    EXPECT_EQ(bubble(), "mondaqwe");

    // Typed or composed text never reaches the bubble.
    h.type("bean_mc.speechBubble.input_txt", "y");
    h.compose("한");
    h.frames(1);
    EXPECT_EQ(bubble(), "mondaqwe");
    EXPECT_TRUE(first->isAlive);

    // At most 50 letters: the 51st is ignored.
    ASSERT_TRUE(typeKeys(std::string(50, 'z')));
    EXPECT_EQ(bubble().size(), 50u);
}

TEST_F(BeanTyping, AnAnswerShowsTheWordAsSpelledUntilTheNextKeyOrTheHopsEnd) {
    startGame();
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"monday", "Monday"}, {"oclock", "o'clock"}, {"mr", "Mr."}};
    for (const Case& c : cases) {
        auto cloud = liveCloud();
        ASSERT_TRUE(cloud) << c.typed;
        ASSERT_TRUE(typeKeys(c.typed));
        EXPECT_FALSE(cloud->isAlive) << c.typed;
        EXPECT_EQ(bubble(), c.shown);
        // Answering the newest word turns its keys off at once.
        EXPECT_EQ(game()->keyFrame(slotOf('m')), 13) << c.typed;
        // The next cloud comes once the rain has ended; the hop's end clears the word.
        ASSERT_TRUE(until([&] { return bubble().empty(); }, 2000)) << c.typed;
        ASSERT_TRUE(until([&] { return liveCloud() != nullptr; }, 5000));
    }
    // A key pressed while a solved word shows clears it first and deletes nothing more.
    ASSERT_TRUE(typeKeys("sunday"));
    EXPECT_EQ(bubble(), "Sunday");
    ASSERT_TRUE(h.tap(keyPath(kBackSlot)));
    EXPECT_EQ(bubble(), "");
}

TEST_F(BeanTyping, AWordWithASpaceIsSolvedOnlyByTheDictionary) {
    std::vector<std::string> words = kTypedWords;
    words[0] = "ice cream";
    startGame(words);
    auto first = liveCloud();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->word, "ice cream");
    ASSERT_TRUE(typeKeys("icecream"));
    EXPECT_TRUE(first->isAlive);
    EXPECT_EQ(bubble(), "icecream");
    // Dexterity 25.7: one dictionary, solving one cloud.
    ASSERT_EQ(game()->items()->count(beanStalkPac::BeanItem::Dictionary), 1u);
    ASSERT_TRUE(h.tap("bean_mc.item_box.item_m.dicItem_m"));
    EXPECT_FALSE(first->isAlive);
    EXPECT_TRUE(game()->hopping());
    EXPECT_EQ(game()->scoreKeeper()->getScore(), 2880);  // a gift in pass 1 at level 1
}

}  // namespace
}  // namespace beantest
