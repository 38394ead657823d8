// The beanstalk's gift boxes after a cleared unit of today's list, reached by a child playing
// the whole game: the end request first under the overlay while the intro plays, the boxes
// closed until its reply is applied, picks and decoys, a short or empty success list, a failed
// end and its resend, the back key during the boxes, and silence with effect sounds off.
#include "BeanFixture.h"

#include "beanStalkPac/BeanStalkGenie.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/PopupGift.h"
#include "platform/TextField.h"

namespace beantest {
namespace {

using beanStalkPac::PopupGift;

class BeanGift : public BeanFixture {
protected:
    static constexpr const char* kBoxes = "bean_mc.popup_gift.popup.sel_";

    // A start reply whose success list is `rewards` (kind, amount).
    static std::string replyWith(const std::vector<std::pair<int, int>>& rewards) {
        std::string list = "<SuccessRewardList>";
        for (auto [kind, num] : rewards)
            list += "<REWARD><KIND>" + std::to_string(kind) + "</KIND><NUM>" + std::to_string(num) + "</NUM></REWARD>";
        list += "</SuccessRewardList>";
        std::string reply = startReply(42, kTypedWords);
        const auto from = reply.find("<SuccessRewardList>");
        const auto to = reply.find("</SuccessRewardList>") + std::string("</SuccessRewardList>").size();
        return reply.replace(from, to - from, list);
    }
    // Plays a cleared game of a unit on today's list (mode 2 or 3) up to the gift boxes; the end
    // request's reply comes `replyMs` after it is sent.
    void playToTheBoxes(std::uint32_t mode, const std::string& start, std::int64_t replyMs = 0, bool endFails = false) {
        h.net().clearRules();
        h.net().on(START).reply(200, start);
        if (endFails) {
            h.net().on(END).fail("connection reset by peer");
        } else if (replyMs > 0) {
            h.net().on(END).reply(200, endReply()).delay(replyMs);
        } else {
            h.net().on(END).reply(200, endReply());
        }
        enterRun(1, 6, mode);
        ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
        playAll();
        ASSERT_TRUE(until([&] { return gift() != nullptr; }, 20000));
    }
    PopupGift* gift() const { return game() ? dynamic_cast<PopupGift*>(game()->gift()) : nullptr; }
    std::string box(std::uint32_t i) const { return kBoxes + std::to_string(i); }
    bool opened(std::uint32_t i) {
        auto m = h.find<platform::MovieClip>(box(i) + "._mc");
        return m && m->currentFrame() > 1;
    }
    std::string amount(std::uint32_t i) {
        auto t = h.find<platform::TextField>(box(i) + "._mc.numStr.num_txt");
        return t && t->visible() ? t->text() : "";
    }
    int plate(std::uint32_t i) {
        auto p = h.find<platform::MovieClip>(box(i) + "._mc.numStr");
        return p ? p->currentFrame() : -1;
    }
    int count(const std::string& sound) {
        int n = 0;
        for (const auto& p : h.sounds().playedSounds()) n += p == sound;
        return n;
    }
    // The summary, faded in far enough to be tapped.
    bool summaryShown() {
        auto summary = h.find<platform::MovieClip>("bean_mc.popup_reward");
        return summary && summary->currentFrame() >= summary->totalFrames();
    }
};

TEST_F(BeanGift, TheEndGoesFirstAndTheBoxesWaitForItsReply) {
    playToTheBoxes(2, replyWith({{1, 3000}, {2, 5}}), 3000);
    ASSERT_EQ(h.net().requestsTo(END).size(), 1u) << "the end request goes with the boxes";
    EXPECT_EQ(h.net().requestsTo(END)[0].field("getStar"), "3");
    EXPECT_TRUE(h.exists("loading_mc"));
    EXPECT_TRUE(gift()->boxes().introRunning());
    // The intro plays on under the overlay; at its last frame the genie and the stalk go.
    ASSERT_TRUE(until([&] { return !gift()->boxes().introRunning(); }, 2000));
    EXPECT_FALSE(game()->stalk()->visible());
    // A tap before the reply opens nothing: the overlay holds it.
    EXPECT_FALSE(h.tap(box(1)));
    h.frames(3);
    EXPECT_FALSE(opened(1));
    EXPECT_FALSE(gift()->boxes().armed());

    ASSERT_TRUE(until([&] { return gift()->boxes().armed(); }, 5000));
    EXPECT_FALSE(h.exists("loading_mc"));
    // Two quick taps in one frame: both are picks; a third box stays shut until the decoys.
    const auto choices = count("$v_snd_choice");
    ASSERT_TRUE(h.tap(box(4)));
    ASSERT_TRUE(h.tap(box(2)));
    ASSERT_TRUE(h.tap(box(6)));
    EXPECT_EQ(count("$v_snd_choice"), choices + 2);
    EXPECT_EQ(gift()->boxes().picks(), 2u);
    // The first pick shows the first reward, the second the rubies; the decoys follow.
    ASSERT_TRUE(until([&] { return amount(6) != ""; }, 15000));
    EXPECT_EQ(amount(4), "3,000");
    EXPECT_EQ(plate(4), 1);
    EXPECT_EQ(amount(2), "5");
    EXPECT_EQ(plate(2), 2);
    for (std::uint32_t decoy : {1u, 3u, 5u}) EXPECT_NE(amount(decoy), "") << decoy;
    ASSERT_TRUE(until([&] { return summaryShown(); }, 15000));
    EXPECT_EQ(count("$snd_reward_on"), 2);
    EXPECT_EQ(count("$snd_reward"), 1);
    EXPECT_GE(count("$snd_reward_alert"), 6);

    // Closing the summary opens the result page, once.
    ASSERT_TRUE(h.tap("bean_mc.popup_reward.popup.btn_close"));
    h.frames(2);
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::END_PAGE);
    EXPECT_EQ(std::count(runLog.begin(), runLog.end(), "draw result"), 1);
    EXPECT_EQ(h.net().requestsTo(END).size(), 1u);
}

TEST_F(BeanGift, ShortAndEmptySuccessListsShowTheRubyPlateWithNought) {
    for (const auto& rewards : {std::vector<std::pair<int, int>>{{1, 2000}}, std::vector<std::pair<int, int>>{}}) {
        SCOPED_TRACE(rewards.size());
        playToTheBoxes(2, replyWith(rewards));
        ASSERT_TRUE(until([&] { return gift()->boxes().armed(); }, 5000));
        ASSERT_TRUE(h.tap(box(1)));
        ASSERT_TRUE(h.tap(box(2)));
        ASSERT_TRUE(until([&] { return amount(2) != ""; }, 15000));
        EXPECT_EQ(amount(1), rewards.empty() ? "0" : "2,000");
        EXPECT_EQ(plate(1), rewards.empty() ? 2 : 1);
        EXPECT_EQ(amount(2), "0");
        EXPECT_EQ(plate(2), 2);
        ASSERT_TRUE(until([&] { return summaryShown(); }, 15000));
        // The summary lists only what the list holds.
        auto slot = h.find<platform::MovieClip>("bean_mc.popup_reward.popup.rs_0");
        EXPECT_EQ(slot && slot->visible(), !rewards.empty());
        doc->changePage(Tamsel::BEANSTALK_PAGE);
        h.frames(2);
    }
}

TEST_F(BeanGift, AModeThreeRunHasOnePickAndAFailedEndItsResend) {
    playToTheBoxes(3, replyWith({{1, 3000}}), 0, true);
    ASSERT_TRUE(until([&] { return root()->enddata && root()->enddata->retryBox(); }, 5000));
    EXPECT_FALSE(h.exists("loading_mc")) << "no overlay under the box";
    EXPECT_FALSE(gift()->boxes().armed());
    const auto failed = h.net().requestsTo(END).back();
    h.net().clearRules();
    h.net().on(END).reply(200, endReply());
    ASSERT_TRUE(h.tap("btn_ok"));
    ASSERT_TRUE(until([&] { return gift()->boxes().armed(); }, 5000));
    EXPECT_EQ(h.net().requestsTo(END).back().form, failed.form);
    EXPECT_FALSE(h.exists("loading_mc"));
    ASSERT_TRUE(h.tap(box(3)));
    ASSERT_TRUE(h.tap(box(4)));
    EXPECT_EQ(gift()->boxes().picks(), 1u) << "one pick in mode 3";
    ASSERT_TRUE(until([&] { return amount(3) != ""; }, 15000));
    EXPECT_EQ(amount(3), "3,000");
    ASSERT_TRUE(until([&] { return summaryShown(); }, 15000));
}

TEST_F(BeanGift, TheBackKeyDuringTheBoxesLeavesNothingBehind) {
    playToTheBoxes(2, replyWith({{1, 3000}}), 4000);
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(h.tap("popup_mc.btn_yes"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    const auto coins = Tamsel::getCoin();
    h.advance(60000);
    EXPECT_EQ(Tamsel::getCoin(), coins) << "the late end reply changes nothing";
    EXPECT_FALSE(h.exists("loading_mc"));
    EXPECT_FALSE(h.exists("bean_mc"));
    EXPECT_EQ(h.runtime().nextTimerDue(), -1);
    EXPECT_TRUE(doc->isBgmPlaying);
}

TEST_F(BeanGift, WithEffectSoundsOffTheBoxesMakeNoSound) {
    Tamsel::isEffectSnd = false;
    playToTheBoxes(2, replyWith({{1, 3000}}));
    ASSERT_TRUE(until([&] { return gift()->boxes().armed(); }, 5000));
    h.sounds().clearRecords();
    ASSERT_TRUE(h.tap(box(1)));
    ASSERT_TRUE(h.tap(box(2)));
    ASSERT_TRUE(until([&] { return summaryShown(); }, 15000));
    ASSERT_TRUE(h.tap("bean_mc.popup_reward.popup.btn_close"));
    h.frames(2);
    EXPECT_EQ(h.sounds().playedSounds(), std::vector<std::string>{});
    Tamsel::isEffectSnd = true;
}

}  // namespace
}  // namespace beantest
