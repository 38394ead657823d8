// The whole beanstalk road as a child walks it, headless on the virtual clock with the
// service's replies from the fake transport and every real page: the home page's list of
// today's units (a gift run), the pack check, the ready page with two items bought, the game,
// the gift boxes, the result page and the level-up popup, home on the beanstalk tab; then the
// chooser, a cleared unit, the run, and back to the chooser at the run's level and position,
// once.
#include "BeanFixture.h"

#include "account/Jindo.h"
#include "app/AppPages.h"
#include "beanStalkPac/BeanGamePage.h"
#include "beanStalkPac/EndPage.h"
#include "hub/HomeCarousel.h"
#include "hub/MainPage.h"
#include "miniGame/ResultPage.h"
#include "shell/PopupManage.h"

namespace beantest {
namespace {

const std::string kResult = "bean_mc.resultPage_m.";

std::string giftStartReply() {
    std::string reply = startReply(42, kTypedWords, "<itemID>11</itemID><itemID>14</itemID>", 10000);
    const std::string one = "<REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD>";
    return reply.replace(reply.find(one), one.size(), one + "<REWARD><KIND>2</KIND><NUM>5</NUM></REWARD>");
}

class BeanRoad : public BeanFixture {
protected:
    BeanRoad() {
        registerAppPages();  // the real pages, the run's ready and result pages included
        auto& j = *doc->jindo;
        j.initJindo();
        // Units 1 to 6 studied; the beanstalk cleared 1 to 4: 5 and 6 are today's.
        for (std::uint32_t u = 1; u <= 6; ++u) j.setVocaStudy(1, u, 3, 261101, 10, 0, 1, 1, 1);
        for (std::uint32_t u = 1; u <= 4; ++u) j.setBeanGame(1, u, 2, 261110, 5, 0, 1, 1);
        // A leader close to its next level.
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 60, 20.7, 20.7, 25.7, 30)});
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(2);
        if (doc->popupManage) doc->popupManage->allClosePopup();
    }
    beanStalkPac::EndPage* result() { return root() ? root()->pageAs<beanStalkPac::EndPage>() : nullptr; }
    // The beanstalk tab of the home page.
    bool beanTab() {
        for (int i = 0; i < 2; ++i) {
            if (!h.tap("btn_rightMove")) return false;
            h.frames(15);
        }
        return true;
    }
    std::string unitPath(std::uint32_t u) { return "beanStalkPage_m.unit_m.map_mc.unit_" + std::to_string(u); }
};

TEST_F(BeanRoad, FromTodaysListThroughGiftsAndALevelUpHomeThenFromTheChooserAndBack) {
    // --- From the home page's list: unit 5, a gift run. ---
    h.net().on(START).reply(200, giftStartReply());
    h.net().on(END).reply(200, endReply(1200, 30));
    ASSERT_TRUE(beanTab());
    ASSERT_TRUE(h.tap("content_m.unit_0")) << h.lastError();
    h.frames(1);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::startUnit, 5u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 2u);
    // The ready page: items 11 and 14, not owned, bought with the start.
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.item_3"));
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.item_0"));
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.btn_start")) << h.lastError();
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    playAll();
    const auto starts = h.net().requestsTo(START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].field("useItem"), "11|14");
    // The gift boxes: the end request first, then two picks, the decoys, the summary.
    const std::string boxes = "bean_mc.popup_gift.popup.sel_";
    ASSERT_TRUE(until([&] { return h.net().requestsTo(END).size() == 1 && !h.exists("loading_mc"); }, 30000));
    h.frames(2);
    ASSERT_TRUE(h.tap(boxes + "2")) << h.lastError();
    ASSERT_TRUE(h.tap(boxes + "5"));
    ASSERT_TRUE(until([&] { return h.exists("bean_mc.popup_reward"); }, 15000));
    h.frames(12);
    ASSERT_TRUE(h.tap("bean_mc.popup_reward.popup.btn_close"));
    h.frames(1);
    ASSERT_TRUE(result());
    // The result page's phases, then the level-up popup, closed once it lets go.
    ASSERT_TRUE(until([&] { return result()->result().levelUpPopup() != nullptr; }, 30000));
    h.frames(40);
    ASSERT_TRUE(h.tap(kResult + "popup_levelUp.btn_close")) << h.lastError();
    EXPECT_GT(Tamsel::genie_info->getBossGenie()->level, 1u);
    ASSERT_TRUE(h.tap(kResult + "btn_home"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(h.net().requestsTo(END).size(), 1u) << "the end is sent once";
    ASSERT_TRUE(doc->jindo->getBeanRecord(1, 5));
    EXPECT_EQ(doc->jindo->getBeanRecord(1, 5)->getStar, 3u);
    EXPECT_EQ(Tamsel::getCoin(), 50000 - 10000 + 1200);
    EXPECT_TRUE(doc->isBgmPlaying);
    // Only the main music and the document's own taps; nothing of the run.
    for (auto id : h.sounds().playingChannels())
        for (const auto& p : h.sounds().plays())
            if (p.channel == id) {
                EXPECT_TRUE(p.sound == "$snd_main_bgm" || p.sound == "$v_snd_tap") << p.sound;
            }

    // --- From the chooser: unit 2 again, a replay. ---
    h.net().clearRules();
    h.net().on(START).reply(200, startReply(42, kTypedWords));
    h.net().on(END).reply(200, endReply(300, 10));
    // Home came back on its beanstalk tab.
    auto home = std::dynamic_pointer_cast<MainPage>(doc->currentPage());
    ASSERT_TRUE(home && home->carousel());
    EXPECT_EQ(home->carousel()->position(), 2);
    ASSERT_TRUE(h.tap("mainBanner"));
    ASSERT_EQ(Tamsel::cur_page, Tamsel::BEANSTALK_PAGE);
    auto* chooser = dynamic_cast<beanStalkPac::BeanGamePage*>(doc->currentPage().get());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->chooser().selLevel, 1u);
    // Pull the map down a little so the saved position is not the origin.
    const auto unit2 = h.find(unitPath(2))->getBounds(nullptr);
    h.pressAt(unit2.x + 90, unit2.y + 40);
    h.frames(1);
    h.moveTo(unit2.x + 90, unit2.y + 80);
    h.frames(1);
    h.releaseAt(unit2.x + 90, unit2.y + 80);
    h.frames(30);
    const double saved = chooser->chooser().container()->y();
    EXPECT_GT(saved, 0);
    ASSERT_TRUE(h.tap(unitPath(2))) << h.lastError();
    h.frames(1);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
    EXPECT_EQ(Tamsel::before_page, Tamsel::BEANSTALK_PAGE);
    ASSERT_TRUE(h.tap("bean_mc.gameReady_m.btn_start"));
    ASSERT_TRUE(until([&] { return phase() == Phase::Play; }));
    playAll();
    ASSERT_EQ(h.net().requestsTo(START).size(), 2u);
    ASSERT_TRUE(until([&] { return result() != nullptr; }, 30000));
    EXPECT_EQ(h.net().requestsTo(END).size(), 2u);
    EXPECT_FALSE(h.exists("bean_mc.popup_gift")) << "a replay has no gift boxes";
    ASSERT_TRUE(h.tap(kResult + "btn_home"));
    h.frames(2);
    // Back at the chooser, at the run's level and saved position, once.
    ASSERT_EQ(Tamsel::cur_page, Tamsel::BEANSTALK_PAGE);
    chooser = dynamic_cast<beanStalkPac::BeanGamePage*>(doc->currentPage().get());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->chooser().selLevel, 1u);
    EXPECT_DOUBLE_EQ(chooser->chooser().container()->y(), static_cast<double>(static_cast<std::int32_t>(saved)));
    EXPECT_EQ(Tamsel::pageY, 0);
    EXPECT_EQ(doc->jindo->getBeanRecord(1, 2)->reNum, 2u);
    EXPECT_EQ(h.text(unitPath(2) + ".reNum_m.txt"), "1");
    ASSERT_TRUE(h.tap("beanStalkPage_m.gnb_m.btn_back"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

}  // namespace
}  // namespace beantest
