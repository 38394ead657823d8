// The genie settings page: the selected genie's display, the strip (a still tap selects, a
// drag does not), faces, saving the leader and face, the level items with their checks,
// popups and replies, and leaving with a request out.
#include "HubFixture.h"

#include <cmath>

#include "shell/Popup.h"
#include "shell/PopupManage.h"

using hubtest::genie;
using hubtest::HubFixture;

namespace {

// The two request paths double as keys: tests register a fake reply under the path with
// h.net().on() and read back with sent() what the page posted there.
constexpr const char* kSave = "/app/t9d/saveGenie.html";
constexpr const char* kUse = "/app/t9d/saveGenie_useItem.html";
// Prefix of the page clip's own objects. Popups are tapped and read by their bare name (popup_mc,
// alertPopup_mc), without it.
constexpr const char* P = "csSelGenie_page.";

// A signed-in member on the genie page. Construction leaves the page closed, so a test can still
// add items or change genies before open() builds the display from them.
struct GenieFixture : HubFixture {
    // The member's genies: the leader (char 4) first, then char 6.
    explicit GenieFixture(std::vector<std::shared_ptr<Genie>> genies = {}) {
        // member() installs its own two genies and clears the items, so it has to run before the
        // replacement list goes in and before any plusItem of a test. An empty list means "keep
        // the default pair"; this constructor cannot give a member without genies.
        member();
        if (!genies.empty()) Tamsel::genie_info->setGenies(std::move(genies));
    }
    void open() { go(Tamsel::CS_SELGENIE_PAGE); }
    std::string p(const std::string& child) const { return std::string(P) + child; }
    // Searches the popup manager's open popups by ID. In these tests "1500" is the question before
    // an item is used and "1510" the result after it.
    bool popupOpen(const char* id) {
        for (const auto& pp : doc->popupManage->popup_ar())
            if (pp->getPopupID() == id) return true;
        return false;
    }
    // Takes the place in genie_ar, the same index as in list_mc.icon_N, not the seq or the
    // character. It returns the live object, so a test that needs the old values must copy them
    // before acting.
    Genie& g(std::size_t i) { return *Tamsel::genie_info->genie_ar[i]; }
    std::int32_t count18() { return Tamsel::item_info->getItem(18)->itemNum(); }
    // Taps an item button, then "use" on its question, with `reply` from the server.
    bool useItem(const char* button, const std::string& reply) {
        // False means a tap found nothing to press, for example when an item rule showed an alert
        // and no question opened. Callers assert on it, so a reply is never judged when no request
        // was made.
        if (!h.tap(p(button))) return false;
        // The reply must be in place before "use" is tapped, because that tap sends the request.
        // Advancing the clock by 200 ms then lets the reply arrive.
        h.net().on(kUse).reply(200, reply);
        if (!h.tap("popup_mc.btn_use")) return false;
        h.advance(200);
        return true;
    }
    // A successful reply for item 18: RSLEVEL is the level the server reports after the use,
    // PLUSEXP the experience to add to the genie.
    std::string item18Reply(int rsLevel, int plusExp) {
        return "<data><RS>true</RS><MSG></MSG><RSLEVEL>" + std::to_string(rsLevel) + "</RSLEVEL><PLUSEXP>" +
            std::to_string(plusExp) + "</PLUSEXP></data>";
    }
};

}  // namespace

// The leader stands second in the list on purpose: index 1 can only come from its boss flag, while
// a page that simply took the first genie would give 0.
TEST(GenieSettings, OpensOnTheLeaderWithItsStoredFace) {
    GenieFixture fx({genie(13, 6, 0, 5, 2, 150, 50), genie(11, 4, 1, 2, 5, 600, 30)});
    fx.open();
    auto page = fx.genies();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->curGenieIdx(), 1);
    // Frame 2 marks the selected icon and frame 1 the others; the face buttons follow the same
    // pattern.
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_1")), 2);
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0")), 1);
    EXPECT_EQ(page->genieFace(), 2);
    EXPECT_EQ(fx.frame(fx.p("face_2")), 2);
    EXPECT_EQ(fx.frame(fx.p("face_3")), 1);
    EXPECT_EQ(fx.text(fx.p("genieName_txt")), Genie_info::getGenieName(4));
    EXPECT_EQ(fx.text(fx.p("genieLevel_txt")), "5");
    EXPECT_EQ(fx.text(fx.p("genieLimitLevel_txt")), "/30");
    EXPECT_EQ(fx.text(fx.p("list_mc.icon_0.genie_level")), "Level 2");
    // The icon is two nested clips: the outer frame is the character (6), the inner _mc frame the
    // face (5).
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0.genie_icon")), 6);
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0.genie_icon._mc")), 5);
    EXPECT_EQ(fx.frame(fx.p("gNb_mc")), 13);
    // The favourite snack: name and count, its background 20 px after the text.
    const std::uint32_t snack = Genie_info::getLikeSnack(4);
    const std::string name = std::string(Item_info::getItemName(snack)) + "(" +
        std::to_string(Tamsel::item_info->getItem(snack)->itemNum()) + ")";
    EXPECT_EQ(fx.text(fx.p("snackName_txt")), name);
    auto field = fx.node(fx.p("snackName_txt"));
    // The background follows the measured width of the text, so a longer snack name or count
    // pushes it to the right.
    EXPECT_DOUBLE_EQ(fx.node(fx.p("itemBg_m"))->x(), field->x() + field->width() + 20);
}

TEST(GenieSettings, BarAndBadgeFrames) {
    struct Bar {
        double stat;
        int frame;
    };
    // The fraction is dropped and the result held to 1..100: 37.9 gives 37 and 99.99 gives 99,
    // while 0 is raised to 1 and 140 cut to 100.
    for (const Bar b : {Bar{0, 1}, Bar{37.9, 37}, Bar{140, 100}, Bar{1, 1}, Bar{100, 100}, Bar{99.99, 99}})
        EXPECT_EQ(CsSelGeniePage::barFrame(b.stat), b.frame) << b.stat;
    struct Badge {
        std::int32_t count;
        int frame;
    };
    // From two items up the frame is the count plus one, held at 10: 2 gives 3, 8 gives 9, and
    // both 9 and 10 give 10. A single item gives 0, which is not a timeline frame.
    for (const Badge b : {Badge{1, 0}, Badge{2, 3}, Badge{8, 9}, Badge{9, 10}, Badge{10, 10}})
        EXPECT_EQ(CsSelGeniePage::badgeFrame(b.count), b.frame) << b.count;

    // On the page: stats of 0, 37.9 and 140, items 18 x2 and none of 19.
    auto leader = genie(11, 4, 1, 3, 5, 600, 30);
    // genie() fills the stats from the character's default table, so the odd values are written
    // over them here, before the page reads them.
    leader->dex = 0;
    leader->mana = 37.9;
    leader->phy = 140;
    GenieFixture fx({leader});
    Tamsel::item_info->plusItem(18, 2);
    fx.open();
    EXPECT_EQ(fx.frame(fx.p("genieDexBar_m")), 1);
    EXPECT_EQ(fx.frame(fx.p("genieManaBar_m")), 37);
    EXPECT_EQ(fx.frame(fx.p("geniePhyBar_m")), 100);
    EXPECT_EQ(fx.frame(fx.p("itemLv5_m")), 1);
    EXPECT_EQ(fx.frame(fx.p("itemLv5_m.itemNum_m")), 3);
    EXPECT_TRUE(fx.h.visibleOnScreen(fx.p("itemLv5_m.itemNum_m")));
    // The two buttons have different frames for "none owned": 4 on this one, 2 on itemLv5_m, as
    // seen once its last item is used.
    EXPECT_EQ(fx.frame(fx.p("itemLv10_m")), 4);
    EXPECT_FALSE(fx.h.visibleOnScreen(fx.p("itemLv10_m.itemNum_m")));
}

TEST(GenieSettings, StillTapSelectsADragDoesNot) {
    // Six genies make the strip wider than its mask. With too few, moveWidth() would not be
    // positive and the drag below would have nothing to move.
    GenieFixture fx({genie(11, 4, 1, 3, 5, 600, 30), genie(13, 6, 0, 5, 2, 150, 50), genie(0, 1, 0, 3, 1, 0, 30),
                     genie(0, 2, 0, 3, 1, 0, 30), genie(0, 3, 0, 3, 1, 0, 30), genie(0, 5, 0, 3, 1, 0, 30)});
    fx.open();
    auto page = fx.genies();
    ASSERT_GT(page->moveWidth(), 0);
    // A drag that ends on another icon: the strip moved, so nothing is selected.
    auto icon2 = fx.node(fx.p("list_mc.icon_2"))->getBounds(nullptr);
    fx.h.swipe(icon2.x + icon2.width / 2, icon2.y + 100, icon2.x + icon2.width / 2 - 150, icon2.y + 100, 300, 6);
    // Lets the strip finish moving before its position is read.
    fx.h.frames(20);
    EXPECT_EQ(page->curGenieIdx(), 0);
    // Index 0 was selected before the swipe too, so the unchanged index alone proves little. The
    // shifted strip shows that the gesture arrived and was taken as a drag.
    EXPECT_NE(page->strip()->x(), fx.node(fx.p("mask_mc"))->x());
    // A still tap on genie 1 selects it.
    ASSERT_TRUE(fx.h.tap(fx.p("list_mc.icon_1")));
    EXPECT_EQ(page->curGenieIdx(), 1);
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_1")), 2);
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0")), 1);
    EXPECT_EQ(fx.text(fx.p("genieName_txt")), Genie_info::getGenieName(6));
    EXPECT_EQ(page->genieFace(), 5);
    // The arrows jump one cell within the range.
    const double x = page->strip()->x();
    ASSERT_TRUE(fx.h.tap(fx.p("btn_leftMove")));
    // The left arrow moves the strip to the right by one cell but never past the mask's left edge.
    // If less than a cell is left to go, it stops exactly at the mask's x.
    EXPECT_DOUBLE_EQ(page->strip()->x(), std::min(x + CsSelGeniePage::CELL_WIDTH, fx.node(fx.p("mask_mc"))->x()));
}

// A tapped face lives only in the page and on the icon until it is saved: both go to 5 while
// basicFace stays 3. Selecting another genie redraws the old icon from basicFace, and coming back
// starts from 3 again.
TEST(GenieSettings, MarkedFacesAreDroppedWhenAnotherGenieIsSelected) {
    GenieFixture fx;
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("face_5")));
    EXPECT_EQ(fx.genies()->genieFace(), 5);
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0.genie_icon._mc")), 5);
    EXPECT_EQ(fx.g(0).basicFace, 3u) << "nothing stored before a save";
    ASSERT_TRUE(fx.h.tap(fx.p("list_mc.icon_1")));
    EXPECT_EQ(fx.frame(fx.p("list_mc.icon_0.genie_icon._mc")), 3) << "A's icon shows its stored face again";
    ASSERT_TRUE(fx.h.tap(fx.p("list_mc.icon_0")));
    EXPECT_EQ(fx.genies()->genieFace(), 3);
    EXPECT_EQ(fx.frame(fx.p("face_3")), 2);
    EXPECT_EQ(fx.frame(fx.p("face_5")), 1);
}

TEST(GenieSettings, SavingTheLeaderAndFace) {
    struct Case {
        std::string reply;
        bool changed;
        std::string box;
        std::uint32_t boxKind;
    };
    // A true or false flag shows the server's own message in a box of kind 1. Any other flag
    // counts as a faulty reply: its message "?" is not shown, and a box of kind 2 with an empty
    // text and an OK button appears.
    const Case cases[] = {
        {"<data><RS>true</RS><MSG>저장했어요.</MSG></data>", true, "저장했어요.", 1},
        {"<data><RS>false</RS><MSG>다시 해 주세요.</MSG></data>", false, "다시 해 주세요.", 1},
        {"<data><RS>maybe</RS><MSG>?</MSG></data>", false, "", 2},
    };
    for (const auto& c : cases) {
        // The open alert boxes are kept per class, not per page. A new fixture for each case
        // matters because the HubFixture destructor resets them; otherwise a box left open here
        // would show up in the next case.
        GenieFixture fx;
        fx.open();
        ASSERT_TRUE(fx.h.tap(fx.p("list_mc.icon_1")));
        ASSERT_TRUE(fx.h.tap(fx.p("face_1")));
        // The delay leaves a moment between the tap and the reply in which the overlay can be
        // seen; the advance of 400 ms below goes past it.
        fx.h.net().on(kSave).reply(200, c.reply).delay(200);
        ASSERT_TRUE(fx.h.tap(fx.p("btn_save")));
        EXPECT_NE(fx.doc->loading_mc, nullptr) << "the overlay while saving";
        auto sent = fx.sent(kSave);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("uIdx"), "42");
        EXPECT_EQ(sent[0].field("uid"), "kid01");
        // The genie is named by its character: 6, not its place 1 or its seq 13.
        EXPECT_EQ(sent[0].field("charID"), "6");
        EXPECT_EQ(sent[0].field("basicFace"), "1");
        fx.h.advance(400);
        EXPECT_EQ(fx.doc->loading_mc, nullptr);
        ASSERT_FALSE(AlertPopup::alertPopup_ar().empty());
        EXPECT_EQ(AlertPopup::alertPopup_ar().back()->str(), c.box);
        EXPECT_EQ(AlertPopup::alertPopup_ar().back()->kind(), c.boxKind);
        // A stored save moves the leadership in three places that must agree: bossGenie_idx, the
        // new leader's flag and the old leader's flag. After a refused or faulty reply all three
        // stay as they were, and so does face 5.
        EXPECT_EQ(Tamsel::genie_info->bossGenie_idx, c.changed ? 1 : 0) << c.reply;
        EXPECT_EQ(fx.g(1).boss, c.changed ? 1u : 0u);
        EXPECT_EQ(fx.g(0).boss, c.changed ? 0u : 1u);
        EXPECT_EQ(fx.g(1).basicFace, c.changed ? 1u : 5u);
        if (c.boxKind == 2) {
            ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_ok"));
            EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
        }
    }
}

TEST(GenieSettings, SaveRefusedForAGuestAndOnTransportError) {
    {
        // Uses the plain HubFixture, since GenieFixture would sign a member in. guest() still
        // leaves the two genies in place, so the page has something to show.
        HubFixture fx;
        fx.guest();
        fx.go(Tamsel::CS_SELGENIE_PAGE);
        ASSERT_TRUE(fx.h.tap(std::string(P) + "btn_save"));
        EXPECT_EQ(fx.lastBox(), "로그인 후 이용해 주세요.");
        EXPECT_TRUE(fx.sent(kSave).empty());
        // The box is on the page clip (83 px down) but its dim covers the stage from the top.
        EXPECT_DOUBLE_EQ(AlertPopup::alertPopup_ar().back()->popupBg_mc()->localToGlobal({0, 0}).y, 0);
        // The guest owns no level items: the buttons do not answer.
        ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_close"));
        // The tap returning true says only that the harness could press the button. That the page
        // ignored it shows in the missing alert box.
        ASSERT_TRUE(fx.h.tap(std::string(P) + "itemLv5_m"));
        EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
    }
    {
        GenieFixture fx;
        fx.open();
        // A timed-out save may have been stored: it is not sent again.
        fx.h.net().on(kSave).fail("timeout");
        ASSERT_TRUE(fx.h.tap(fx.p("btn_save")));
        fx.h.advance(1000);
        EXPECT_EQ(fx.sent(kSave).size(), 1u);
        EXPECT_EQ(fx.doc->loading_mc, nullptr);
        EXPECT_EQ(fx.lastBox(), "통신 오류 입니다. 다시 시도해 주세요.");
        // After the failure the page is usable again, so the user decides whether to save once
        // more.
        EXPECT_TRUE(fx.genies()->buttonsOn());
    }
}

TEST(GenieSettings, LevelItemRaisesTheSelectedGenieWithinItsLimit) {
    // levelEndExp(27) is the experience at which level 28 begins, so the genie starts exactly at
    // level 28, two levels below its limit of 30.
    GenieFixture fx({genie(11, 4, 1, 3, 28, static_cast<std::uint32_t>(Genie::levelEndExp(27)), 30)});
    Tamsel::item_info->plusItem(18, 1);
    // A copy by value: g(0) is the live genie, which the reply changes, so a reference would
    // compare the new values with themselves.
    const Genie before = fx.g(0);
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("itemLv5_m")));
    ASSERT_TRUE(fx.popupOpen("1500"));
    EXPECT_EQ(fx.text("popup_mc.notice_txt"), "지니 레벨을 5단계 올려줘요.");
    EXPECT_EQ(fx.text("popup_mc.genieLevel_txt"), "28");
    EXPECT_EQ(fx.text("popup_mc.genieLimitLevel_txt"), "30");
    EXPECT_EQ(fx.frame("popup_mc.genie_icon"), 4);
    EXPECT_EQ(fx.frame("popup_mc.genie_icon._mc"), 3);
    // The question stands on the stage under the dim, despite the page clip's displacement.
    EXPECT_NEAR(fx.node("popupBg_mc")->getBounds(nullptr).y, 0, 1e-9);
    fx.h.net().on(kUse).reply(200, fx.item18Reply(30, 100000)).delay(100);
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_use"));
    // The question closes on the tap itself; the reply is still 100 ms away.
    EXPECT_FALSE(fx.popupOpen("1500"));
    auto sent = fx.sent(kUse);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("charID"), "4");
    EXPECT_EQ(sent[0].field("itemID"), "18");
    fx.h.advance(300);
    // Held at the limit, whatever the experience; the stats grew by two levels.
    EXPECT_EQ(fx.g(0).level, 30u);
    // The limit holds back the level only. All 100000 points are stored although the level stops
    // at 30.
    EXPECT_EQ(fx.g(0).exp, before.exp + 100000);
    EXPECT_NEAR(fx.g(0).dex, before.dex + 2 * Genie_info::getGenieGrow(4, "dex"), 1e-9);
    EXPECT_NEAR(fx.g(0).phy, before.phy + 2 * Genie_info::getGenieGrow(4, "phy"), 1e-9);
    EXPECT_EQ(fx.count18(), 0);
    ASSERT_TRUE(fx.popupOpen("1510"));
    EXPECT_EQ(fx.text("popup_mc.notice_txt"), "지니 레벨이 올라갔어요.");
    // The gain is the new level minus the old: 30 - 28 = 2.
    EXPECT_EQ(fx.text("popup_mc.plusLevel_txt"), "(+2)");
    // This field is hidden, so the harness lookup of visible objects cannot find it. The full path
    // with the page prefix lets node() reach it through its second search, which includes hidden
    // objects.
    EXPECT_FALSE(fx.node(fx.p("popup_mc.plusLimitLevel_txt"))->visible());
    EXPECT_EQ(fx.text("popup_mc.genieLevel_txt"), "30");
    EXPECT_EQ(fx.text(fx.p("list_mc.icon_0.genie_level")), "Level 30");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
    EXPECT_FALSE(fx.popupOpen("1510"));
    // None left: the button shows it and no longer answers.
    EXPECT_EQ(fx.frame(fx.p("itemLv5_m")), 2);
    ASSERT_TRUE(fx.h.tap(fx.p("itemLv5_m")));
    EXPECT_FALSE(fx.popupOpen("1500"));
    EXPECT_EQ(fx.text(fx.p("genieLevel_txt")), "30");
}

TEST(GenieSettings, ItemRulesRefuseBeforeAsking) {
    struct Case {
        std::uint32_t level, limit;
        const char* button;
        const char* box;  // null: the question opens
    };
    // Each item has its own rule. itemLv5_m is refused when the level has reached the limit (30 of
    // 30), itemLv10_m when the limit is already 100, whatever the level. Each pair of values
    // therefore blocks one button and leaves the other open.
    const Case cases[] = {
        {30, 30, "itemLv5_m", "지니 레벨이 한계레벨에 도달했어요."},
        {30, 30, "itemLv10_m", nullptr},
        {40, 100, "itemLv10_m", "한계레벨은 100단계까지만 가능해요."},
        {40, 100, "itemLv5_m", nullptr},
    };
    for (const auto& c : cases) {
        GenieFixture fx({genie(11, 4, 1, 3, c.level, 0, c.limit)});
        // One of each item is owned, so a refusal comes from the rule and not from an empty stock,
        // which would leave the button silent.
        Tamsel::item_info->plusItem(18, 1);
        Tamsel::item_info->plusItem(19, 1);
        fx.open();
        ASSERT_TRUE(fx.h.tap(fx.p(c.button)));
        if (c.box) {
            EXPECT_EQ(fx.lastBox(), c.box);
            EXPECT_EQ(AlertPopup::alertPopup_ar().back()->kind(), 2u);
            // A box of kind 2 holds the page's buttons off until its OK is tapped.
            EXPECT_FALSE(fx.genies()->buttonsOn());
            ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_ok"));
            EXPECT_TRUE(fx.genies()->buttonsOn());
            EXPECT_TRUE(fx.sent(kUse).empty());
        } else {
            EXPECT_TRUE(fx.popupOpen("1500")) << c.button;
            // Cancel: back to idle with nothing sent.
            ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
            EXPECT_FALSE(fx.popupOpen("1500"));
            EXPECT_TRUE(fx.genies()->buttonsOn());
        }
    }
}

TEST(GenieSettings, LimitItemAddsTenUpToAHundred) {
    // A limit of 95 makes the cap visible: 95 + 10 would be 105, and the genie must end at 100.
    GenieFixture fx({genie(11, 4, 1, 3, 40, 0, 95)});
    Tamsel::item_info->plusItem(19, 3);
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("itemLv10_m")));
    EXPECT_EQ(fx.text("popup_mc.notice_txt"), "지니 한계레벨을 10단계 올려줘요.");
    fx.h.net().on(kUse).reply(200, "<data><RS>true</RS><PLUSLIMITLEVEL>10</PLUSLIMITLEVEL></data>");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_use"));
    fx.h.advance(200);
    EXPECT_EQ(fx.g(0).limitLevel, 100u);
    EXPECT_EQ(Tamsel::item_info->getItem(19)->itemNum(), 2);
    EXPECT_EQ(fx.text("popup_mc.notice_txt"), "지니 한계레벨이 올라갔어요.");
    // The popup repeats the server's number, so it says +10 although the limit really rose by 5.
    EXPECT_EQ(fx.text("popup_mc.plusLimitLevel_txt"), "(+10)");
    EXPECT_FALSE(fx.node(fx.p("popup_mc.plusLevel_txt"))->visible());
    EXPECT_EQ(fx.text("popup_mc.genieLimitLevel_txt"), "100");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
    EXPECT_EQ(fx.text(fx.p("genieLimitLevel_txt")), "/100");
    // Three items less the one used leaves two, and a count of two shows badge frame 3.
    EXPECT_EQ(fx.frame(fx.p("itemLv10_m.itemNum_m")), 3);
}

TEST(GenieSettings, RefusedAndFaultyItemRepliesChangeNothing) {
    struct Case {
        std::string reply;
        const char* box;
        std::uint32_t kind;
    };
    // Only a flag of "false" brings the server's message. An unknown or absent flag gives the
    // fixed fault text, which is compared exactly, including its two spaces in a row.
    const Case cases[] = {
        {"<data><RS>false</RS><MSG>지금은 쓸 수 없어요.</MSG></data>", "지금은 쓸 수 없어요.", 1},
        {"<data><RS>x</RS></data>", "통신 결과에 오류가 있습니다. 다시  시도해 주세요.", 2},
        {"<data><MSG>no flag</MSG></data>", "통신 결과에 오류가 있습니다. 다시  시도해 주세요.", 2},
    };
    for (const auto& c : cases) {
        GenieFixture fx;
        Tamsel::item_info->plusItem(18, 1);
        const Genie before = fx.g(0);
        fx.open();
        ASSERT_TRUE(fx.useItem("itemLv5_m", c.reply));
        EXPECT_EQ(fx.lastBox(), c.box) << c.reply;
        EXPECT_EQ(AlertPopup::alertPopup_ar().back()->kind(), c.kind);
        EXPECT_EQ(fx.g(0).level, before.level);
        EXPECT_EQ(fx.g(0).exp, before.exp);
        EXPECT_EQ(fx.count18(), 1);
        EXPECT_FALSE(fx.popupOpen("1510"));
        // The box of kind 1 leaves the buttons on, while kind 2 needs its OK first. Both ways end
        // with a usable page.
        if (c.kind == 2) {
            EXPECT_FALSE(fx.genies()->buttonsOn());
            ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_ok"));
        }
        EXPECT_TRUE(fx.genies()->buttonsOn());
    }
}

TEST(GenieSettings, WithTrueTheLevelItemIsUsedWhateverItsNumbersSay) {
    const std::uint32_t startExp = static_cast<std::uint32_t>(Genie::levelEndExp(11));  // level 12
    // Experience equal to levelEndExp(14) already counts as level 15. Starting at levelEndExp(11),
    // the difference between the two therefore lifts the genie from 12 to 15.
    const std::string plusExp = std::to_string(Genie::levelEndExp(14) - startExp);  // to level 15
    struct Case {
        std::string reply;
        bool gained;  // the experience was added
        const char* gain;  // the gain shown; null: the new level minus the old
    };
    // The level reached comes from the experience, the gain shown from RSLEVEL if it is a plain
    // number. Without a usable RSLEVEL the gain is 15 - 12 = 3. With an RSLEVEL of 14 and a
    // negative PLUSEXP nothing is added and the genie stays at 12, yet the popup shows 14 - 12 =
    // 2.
    const Case cases[] = {
        {"<data><RS>true</RS><PLUSEXP>" + plusExp + "</PLUSEXP></data>", true, nullptr},  // no RSLEVEL
        {"<data><RS>true</RS><RSLEVEL>1e3</RSLEVEL><PLUSEXP>" + plusExp + "</PLUSEXP></data>", true, nullptr},
        {"<data><RS>true</RS><RSLEVEL>lots</RSLEVEL><PLUSEXP>" + plusExp + "</PLUSEXP></data>", true, nullptr},
        {"<data><RS>true</RS><RSLEVEL>14</RSLEVEL><PLUSEXP>-5</PLUSEXP></data>", false, "(+2)"},
        {"<data><RS>true</RS><RSLEVEL>13</RSLEVEL></data>", false, "(+1)"},
    };
    for (const auto& c : cases) {
        GenieFixture fx({genie(11, 4, 1, 3, 12, startExp, 30)});
        Tamsel::item_info->plusItem(18, 2);
        fx.open();
        ASSERT_TRUE(fx.useItem("itemLv5_m", c.reply));
        // The server has used the item: the device uses it too and shows the result.
        EXPECT_TRUE(AlertPopup::alertPopup_ar().empty()) << c.reply;
        EXPECT_EQ(fx.count18(), 1) << c.reply;
        ASSERT_TRUE(fx.popupOpen("1510")) << c.reply;
        const Genie& g = fx.g(0);
        if (c.gained) {
            EXPECT_EQ(g.level, 15u) << c.reply;
            EXPECT_EQ(g.exp, static_cast<std::uint32_t>(Genie::levelEndExp(14))) << c.reply;
        } else {
            EXPECT_EQ(g.level, 12u) << c.reply;
            EXPECT_EQ(g.exp, startExp) << c.reply;
        }
        EXPECT_EQ(fx.text("popup_mc.plusLevel_txt"), c.gain ? c.gain : "(+" + std::to_string(g.level - 12) + ")")
            << c.reply;
        EXPECT_EQ(fx.text("popup_mc.genieLevel_txt"), std::to_string(g.level)) << c.reply;
    }
}

TEST(GenieSettings, WithTrueTheLimitItemAddsTenWhateverPlusLimitLevelSays) {
    struct Case {
        std::string reply;
        const char* shown;
    };
    // PLUSLIMITLEVEL is only text for the popup, shown as received, even "five". The limit itself
    // goes from 60 to 70 in all three cases.
    const Case cases[] = {
        {"<data><RS>true</RS></data>", ""},  // absent: nothing shown
        {"<data><RS>true</RS><PLUSLIMITLEVEL>five</PLUSLIMITLEVEL></data>", "(+five)"},
        {"<data><RS>true</RS><PLUSLIMITLEVEL>250</PLUSLIMITLEVEL></data>", "(+250)"},
    };
    for (const auto& c : cases) {
        GenieFixture fx({genie(11, 4, 1, 3, 40, 0, 60)});
        Tamsel::item_info->plusItem(19, 1);
        fx.open();
        ASSERT_TRUE(fx.useItem("itemLv10_m", c.reply));
        EXPECT_TRUE(AlertPopup::alertPopup_ar().empty()) << c.reply;
        EXPECT_EQ(fx.g(0).limitLevel, 70u) << c.reply;
        EXPECT_EQ(Tamsel::item_info->getItem(19)->itemNum(), 0) << c.reply;
        ASSERT_TRUE(fx.popupOpen("1510")) << c.reply;
        EXPECT_EQ(fx.text("popup_mc.plusLimitLevel_txt"), c.shown) << c.reply;
        EXPECT_EQ(fx.text("popup_mc.genieLimitLevel_txt"), "70") << c.reply;
    }
}

TEST(GenieSettings, GainNeverWrapsBelowTheOldLevel) {
    GenieFixture fx({genie(11, 4, 1, 3, 12, static_cast<std::uint32_t>(Genie::levelEndExp(11)), 30)});
    Tamsel::item_info->plusItem(18, 1);
    fx.open();
    // The server's level is below the device's: no gain, and the genie never goes down.
    ASSERT_TRUE(fx.useItem("itemLv5_m", fx.item18Reply(3, 0)));
    EXPECT_EQ(fx.text("popup_mc.plusLevel_txt"), "(+0)");
    EXPECT_EQ(fx.g(0).level, 12u);
}

TEST(GenieSettings, LevelItemFindsTheGenieByItsPlaceNotItsSeq) {
    // Two genies drawn since the login, both with seq 0; the second of them is chosen.
    GenieFixture fx({genie(11, 4, 1, 3, 5, 600, 30), genie(0, 1, 0, 3, 1, 0, 30), genie(0, 2, 0, 3, 1, 0, 30)});
    Tamsel::item_info->plusItem(18, 1);
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("list_mc.icon_2")));
    ASSERT_TRUE(fx.h.tap(fx.p("itemLv5_m")));
    // The genie has no experience yet, so adding levelEndExp(5) puts it exactly at the start of
    // level 6.
    fx.h.net().on(kUse).reply(200, fx.item18Reply(6, static_cast<int>(Genie::levelEndExp(5))));
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_use"));
    EXPECT_EQ(fx.sent(kUse)[0].field("charID"), "2");
    fx.h.advance(200);
    EXPECT_EQ(fx.g(2).level, 6u);
    // The other genie with seq 0 comes first in the list; a search by seq would have raised this
    // one instead.
    EXPECT_EQ(fx.g(1).level, 1u);
    EXPECT_EQ(fx.g(0).level, 5u);
    EXPECT_EQ(fx.text(fx.p("list_mc.icon_2.genie_level")), "Level 6");
    EXPECT_EQ(fx.text(fx.p("list_mc.icon_1.genie_level")), "Level 1");
}

TEST(GenieSettings, LeavingWithARequestOutIgnoresTheLateReply) {
    GenieFixture fx;
    Tamsel::item_info->plusItem(18, 1);
    // Opening the home page first gives back() a page to return to.
    fx.go(Tamsel::MAIN_PAGE);
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("itemLv5_m")));
    fx.h.net().on(kUse).reply(200, fx.item18Reply(10, 5000)).delay(1000);
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_use"));
    // Leaves while the reply is still 1000 ms away. The advance of 3000 ms below goes well past
    // its arrival, so the checks after it see what a late reply does.
    ASSERT_TRUE(fx.h.back());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.doc->loading_mc, nullptr);
    fx.h.advance(3000);
    // A late reply touches neither the genie nor the item count on the device, and opens no result
    // popup.
    EXPECT_EQ(fx.g(0).level, 5u);
    EXPECT_EQ(fx.count18(), 1);
    EXPECT_FALSE(fx.popupOpen("1510"));
}

TEST(GenieSettings, BackReturnsToThePageBefore) {
    GenieFixture fx;
    // Comes from the gacha page and not from home, so the check tells a real return to the page
    // before from a fixed jump to the home page.
    fx.go(Tamsel::GAMBLE_PAGE);
    fx.open();
    ASSERT_TRUE(fx.h.tap(fx.p("gNb_mc.btn_back")));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::GAMBLE_PAGE);
}
