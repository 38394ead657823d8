// Pictures of the valley battle: the start sequence, a round, a wrong word's attack, a map
// change.
#include "kingOfvalley/ValleyFixture.h"
#include "Shots.h"

#include "account/Friend.h"

namespace valleytest {
namespace {

// Test class for one battle followed on the virtual clock, each picture taken further into the
// same round.
class ValleyScreens : public ValleyFixture {
protected:
    void shot(const std::string& name) {
        const auto path = shots::path("valley_" + name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
};

TEST_F(ValleyScreens, RenderTheBattle) {
    Tamsel::friendRecom_ar = {std::make_shared<Friend>(7, 0, "소라", 2, 2, 5, 25.7, 20.7, 20.7, 1, 3, 1, 0)};
    Tamsel::startFriendIdx = 0;
    // The same two items the start reply lists as 11 and 12.
    picks = {11, 12};
    h.net().on(START).reply(
        200, startReply(42, {"Monday", "apple", "banana", "window"}, "<itemID>11</itemID><itemID>12</itemID>"));
    enterRun(1, 5, 2);
    h.frames(20);
    shot("start");
    ASSERT_TRUE(roundOpen(0));
    shot("round");
    // Two letters only, \"Mo\" for \"Monday\", so the word stays unfinished and the time can run
    // on to the warning.
    ASSERT_TRUE(typeWord(game()->currentWord().substr(0, 2)));
    shot("typing");
    h.advance(8000);
    shot("warning");
    ASSERT_TRUE(until([&] { return game()->state().isOXing; }));
    // Counted from the start of the judging: the attack is drawn 700 ms in, the damage at 1700 ms.
    h.advance(700);
    shot("attack");
    h.advance(1000);
    shot("damage");
}

}  // namespace
}  // namespace valleytest
