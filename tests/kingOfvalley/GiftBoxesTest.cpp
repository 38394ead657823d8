// The gift boxes after a cleared unit of today's list: the decoy table at its bounds, the
// picks showing the success list in tap order, the decoys in box order from the last drawn,
// the result popup, taps before the end reply, and a gift run through the battle whose end
// request fails once.
#include "ValleyFixture.h"

#include "kingOfvalley/EndPage.h"
#include "kingOfvalley/PopupGift.h"
#include "platform/TextField.h"

namespace valleytest {
namespace {

using miniGame::GiftBoxes;

// Runs the gift boxes first on a bare clip and then inside a whole valley run. The fixture's
// make() feeds a fixed queue of draws to the box code, so the decoy amounts are known beforehand,
// and arm() stands in for the end reply that lets taps open boxes. From there the clock runs the
// animations, and the tests read faces, plates and amounts back from the clips by path. The order
// is make, arm, tap, wait: a tap before arm opens nothing, and the result popup follows the
// decoys.
TEST(GiftDecoys, TheTableAtItsBounds) {
    // Rows come in pairs on both sides of a threshold: in mode 2 a draw of 399 gives 2000 and 400
    // gives 3000. The highest draw tried is 799 in mode 2 and 999 in mode 3.
    const std::vector<std::tuple<std::uint32_t, std::int32_t, std::uint32_t>> cases{
        {2, 0, 2000},    {2, 399, 2000},  {2, 400, 3000},  {2, 639, 3000}, {2, 640, 5000},
        {2, 759, 5000},  {2, 760, 7000},  {2, 799, 7000},  {3, 399, 2000}, {3, 400, 3000},
        {3, 699, 3000},  {3, 700, 5000},  {3, 879, 5000},  {3, 880, 7000}, {3, 949, 7000},
        {3, 950, 10000}, {3, 989, 10000}, {3, 990, 20000}, {3, 999, 20000}};
    for (const auto& [mode, r, amount] : cases) EXPECT_EQ(GiftBoxes::decoyAmount(mode, r), amount) << mode << " " << r;
    // The comma goes in front of the last three digits and nowhere else, so 1234567 keeps four
    // digits before it and 500 gets no comma.
    EXPECT_EQ(GiftBoxes::amountText(20000), "20,000");
    EXPECT_EQ(GiftBoxes::amountText(1234567), "1234,567") << "one comma only";
    EXPECT_EQ(GiftBoxes::amountText(500), "500");
}

class Gift : public ValleyFixture {
protected:
    Gift() {
        parent = std::make_shared<platform::MovieClip>();
        parent->setName("game_m");
        doc->main_mc->addChild(parent);
    }
    ~Gift() override {
        // The boxes go while their parent clip is still in place; after that the clip is taken off
        // main_mc, to which the constructor added it.
        boxes.reset();
        if (parent->parent()) parent->parent()->removeChild(parent.get());
    }
    // `kinds` and `nums` run in parallel: {1, 2} with {3000, 5} means 3000 coins, then 5 rubies.
    // `draws` needs one number for each box that is not picked.
    void make(std::uint32_t mode, std::vector<std::int32_t> draws, std::vector<std::uint32_t> kinds,
              std::vector<std::uint32_t> nums) {
        miniGame::GiftGame g;
        g.parent = parent;
        g.mode = mode;
        g.successKind = std::move(kinds);
        g.successNum = std::move(nums);
        // The lambda is not mutable, so it can use up the draws only through a pointer. Copies of
        // the callback then also take from the same queue.
        auto queue = std::make_shared<std::vector<std::int32_t>>(std::move(draws));
        // The bounds asked for are ignored, so a test must supply draws that fit its mode. Once
        // the queue is empty the draw is 0.
        g.randRange = [queue](std::int32_t, std::int32_t) {
            const std::int32_t r = queue->empty() ? 0 : queue->front();
            if (!queue->empty()) queue->erase(queue->begin());
            return r;
        };
        g.moveOn = [this] { ++movedOn; };
        boxes = std::make_unique<GiftBoxes>(*doc, g);
        boxes->drawPopup();
    }
    std::string box(std::uint32_t i) { return "popup_gift.popup.sel_" + std::to_string(i); }
    // The found clip is used without a null check, so the box must be on screen; plate() has the
    // same precondition.
    int face(std::uint32_t i) { return h.find<platform::MovieClip>(box(i))->currentFrame(); }
    // A missing or hidden text gives an empty string, which lets a test wait for the moment a box
    // shows its amount.
    std::string amount(std::uint32_t i) {
        // Only a plate on screen has an amount.
        auto t = h.find<platform::TextField>(box(i) + "._mc.numStr.num_txt");
        return t && t->visible() ? t->text() : "";
    }
    int plate(std::uint32_t i) { return h.find<platform::MovieClip>(box(i) + "._mc.numStr")->currentFrame(); }
    bool shownSlot(int k) {
        auto c = h.find<platform::MovieClip>("popup_reward.popup.rs_" + std::to_string(k));
        return c && c->visible();
    }
    bool playing(std::uint32_t i) {
        auto m = h.find<platform::MovieClip>(box(i) + "._mc");
        return m && m->currentFrame() > 1;
    }

    std::shared_ptr<platform::MovieClip> parent;
    std::unique_ptr<GiftBoxes> boxes;
    int movedOn = 0;
};

TEST_F(Gift, ModeTwoPicksShowTheListInTapOrderThenTheDecoysInBoxOrder) {
    make(2, {399, 400, 639, 640}, {1, 2}, {3000, 5});
    // The draws 399, 400, 639 and 640 fall just around the mode 2 thresholds. Four are needed
    // because two of the six boxes are picks.
    EXPECT_EQ(boxes->decoys(), (std::vector<std::uint32_t>{2000, 3000, 3000, 5000}));
    EXPECT_EQ(face(1), 1);
    ASSERT_TRUE(h.tap(box(4)));
    h.frames(2);
    EXPECT_FALSE(playing(4)) << "no box opens before the end reply";
    boxes->arm();
    // Tap order decides the reward: box 5 takes the first entry, 3000 coins, and box 2 the second,
    // 5 rubies.
    ASSERT_TRUE(h.tap(box(5)));
    ASSERT_TRUE(h.tap(box(2)));
    ASSERT_TRUE(h.tap(box(3)));
    EXPECT_EQ(boxes->picks(), 2u) << "two picks, the third tap does nothing";
    EXPECT_EQ(face(5), 1);
    EXPECT_EQ(face(2), 2) << "the second reward is rubies";
    // The wait passes over an empty text and a "0", so the checks below read box 2 at its final
    // amount. Box 5 was picked earlier and must show its full amount by then.
    ASSERT_TRUE(until([&] { return !amount(2).empty() && amount(2) != "0"; }, 5000));
    EXPECT_EQ(amount(5), "3,000");
    EXPECT_EQ(plate(5), 1);
    EXPECT_EQ(amount(2), "5");
    EXPECT_EQ(plate(2), 2);
    EXPECT_FALSE(playing(1)) << "the decoys wait for the end of the last pick";
    // Decoys: boxes 1, 3, 4, 6, taking the list from its end.
    ASSERT_TRUE(until([&] { return !amount(3).empty(); }, 10000));
    ASSERT_TRUE(until([&] { return h.exists("popup_reward"); }, 10000));
    h.frames(12);
    // Frame 1 is the popup with two rewards, and also with none; a single reward shows frame 2.
    EXPECT_EQ(h.find<platform::MovieClip>("popup_reward.popup")->currentFrame(), 1);
    EXPECT_EQ(h.find<platform::TextField>("popup_reward.popup.rs_0.num.num_txt")->text(), "3,000개");
    EXPECT_EQ(h.find<platform::TextField>("popup_reward.popup.rs_1.num.num_txt")->text(), "5개");
    // The slot's frame follows the kind of reward, and rubies are kind 2.
    EXPECT_EQ(h.find<platform::MovieClip>("popup_reward.popup.rs_1")->currentFrame(), 2);
    EXPECT_FALSE(shownSlot(2));
    EXPECT_TRUE(playedSound("$snd_reward"));
    ASSERT_TRUE(h.tap("popup_reward.popup.btn_close"));
    // Closing the popup is what calls moveOn, and it does so once.
    EXPECT_EQ(movedOn, 1);
}

TEST_F(Gift, DecoysOpenInBoxOrderFromTheLastDrawn) {
    // In mode 3 there is one pick, which leaves five decoys. The draws sit on the upper edges of
    // the first five bands, so the five amounts differ and their order can be told apart.
    make(3, {399, 699, 879, 949, 989}, {1}, {4000});
    EXPECT_EQ(boxes->decoys(), (std::vector<std::uint32_t>{2000, 3000, 5000, 7000, 10000}));
    boxes->arm();
    ASSERT_TRUE(h.tap(box(3)));
    // A coin pick faces frame 5 in mode 3, where the same kind in mode 2 faces frame 1.
    EXPECT_EQ(face(3), 5);
    ASSERT_TRUE(h.tap(box(1)));
    EXPECT_EQ(boxes->picks(), 1u);
    // Record each box's amount as it appears.
    std::vector<std::pair<std::uint32_t, std::string>> order;
    // The condition does the recording as a side effect: it adds a box the first time its amount
    // is seen, and ends when the popup is there. Boxes first seen in the same check are listed in
    // ascending order. Box 3 is the pick and is left out.
    ASSERT_TRUE(until(
        [&] {
            for (std::uint32_t i = 1; i <= 6; ++i) {
                if (i == 3 || !h.exists(box(i))) continue;
                const auto a = amount(i);
                if (!a.empty() && std::none_of(order.begin(), order.end(), [&](auto& p) { return p.first == i; }))
                    order.emplace_back(i, a);
            }
            return h.exists("popup_reward");
        },
        10000));
    EXPECT_EQ(order,
              (std::vector<std::pair<std::uint32_t, std::string>>{
                  {1, "10,000"}, {2, "7,000"}, {4, "5,000"}, {5, "3,000"}, {6, "2,000"}}));
    EXPECT_EQ(h.find<platform::MovieClip>("popup_reward.popup")->currentFrame(), 2) << "one reward";
}

TEST_F(Gift, PicksWithoutARewardShowTheRubyPlateWithZero) {
    // With empty reward lists the two picks are still allowed, and they must not read past the end
    // of the lists.
    make(2, {0, 0, 0, 0}, {}, {});
    boxes->arm();
    ASSERT_TRUE(h.tap(box(1)));
    ASSERT_TRUE(h.tap(box(2)));
    EXPECT_EQ(face(1), 2);
    ASSERT_TRUE(until([&] { return !amount(1).empty(); }, 5000));
    EXPECT_EQ(plate(1), 2);
    EXPECT_EQ(amount(1), "0");
    ASSERT_TRUE(until([&] { return h.exists("popup_reward"); }, 10000));
    EXPECT_EQ(h.find<platform::MovieClip>("popup_reward.popup")->currentFrame(), 1);
    EXPECT_FALSE(shownSlot(0));
}

// A cleared gift run: the boxes post the end; a failed end leaves no overlay and the boxes
// closed; its resend opens them; the picks, the decoys and the close lead to the result page.
TEST_F(Gift, AGiftRunThroughTheBattleWhoseEndFailsOnce) {
    // The real result page is registered, so closing the popup has a page to lead to.
    Valley::setPageBuilder(Valley::END_PAGE, [](Valley& r) { return std::make_shared<kingOfvalley::EndPage>(r); });
    h.net().on(START).reply(200, startReply(42, {"cake"}));
    h.net().on(END).fail("connection reset by peer");
    enterRun(1, 5, 2);
    ASSERT_TRUE(roundOpen(0));
    // The start reply holds one word, so typing it clears the run.
    ASSERT_TRUE(typeWord("cake"));
    const std::string boxes2 = "valley_mc.valleyMain_m.popup_gift.popup.sel_";
    ASSERT_TRUE(until([&] { return root()->enddata && root()->enddata->retryBox(); }, 30000));
    EXPECT_TRUE(h.exists(boxes2 + "1"));
    EXPECT_FALSE(h.exists("loading_mc")) << "no overlay left under the resend box";
    EXPECT_EQ(h.net().requestsTo(END).size(), 1u) << "the game page sent no end of its own";
    // The failing rule is dropped first, so that the resend gets the new reply.
    h.net().clearRules();
    h.net().on(END).reply(200, endReply());
    ASSERT_TRUE(h.tap("btn_ok"));
    // The coins of the end reply on top of the 50000 held show that the reply has been taken in.
    // Before that the boxes would ignore the taps below.
    ASSERT_TRUE(until([&] { return !h.exists("loading_mc") && Tamsel::getCoin() == 50000 + 1200; }, 5000));
    h.frames(1);
    ASSERT_TRUE(h.tap(boxes2 + "6"));
    ASSERT_TRUE(h.tap(boxes2 + "1"));
    ASSERT_TRUE(until([&] { return h.exists("valley_mc.valleyMain_m.popup_reward"); }, 10000));
    h.frames(12);
    ASSERT_TRUE(h.tap("valley_mc.valleyMain_m.popup_reward.popup.btn_close"));
    h.frames(1);
    EXPECT_EQ(Valley::curPage, Valley::END_PAGE);
    EXPECT_TRUE(h.exists("valley_mc.resultPage_m"));
    // One request failed and one was the resend; the picks and the result page added none.
    EXPECT_EQ(h.net().requestsTo(END).size(), 2u);
}

}  // namespace
}  // namespace valleytest
