// Popup windows and their registry: the popup flags, the open list and its removals, what
// drawPopup puts where for each id, the popup's own close buttons, the notice picture (stored,
// downloaded, late, refused names), and the help guide that is built on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/Bitmap.h"
#include "platform/FakeTransport.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/Popup.h"
#include "shell/PopupGuide.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

using platform::Event;
using platform::ListenerKey;

using uitest::bmpBytes;

namespace {

// A bare document on the harness stage, with no pages started. The registry pointer is borrowed
// from the document and is valid only as long as that lives. The harness is declared first, so it
// is built before the document and destroyed after it is let go.
struct PopupTest : ::testing::Test {
    PopupTest() {
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        reg = doc->popupManage.get();
    }
    // An ASSERT leaves only the function it stands in, so a failed write ends this helper while
    // the calling test goes on.
    void flags(const std::string& text) { ASSERT_TRUE(h.files().write("popup/popup.txt", text)); }
    // Creating a popup only registers it; drawPopup then builds its clips. A negative index means
    // that the flags hide the id, and the result is null. The returned pointer keeps the popup
    // alive after deletePopup, which is how tests can still ask it for isRemoved().
    std::shared_ptr<Popup> open(const std::string& id, const std::string& image = "") {
        const auto i = reg->createPopup(1, id, *doc, {}, image, image.empty() ? "" : "http://example.invalid/x");
        if (i < 0) return nullptr;
        auto p = reg->getPopup(i);
        p->drawPopup();
        return p;
    }
    bool onDoc(const std::shared_ptr<platform::MovieClip>& mc) const { return mc && mc->parent() == doc.get(); }

    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    PopupManage* reg = nullptr;
};

TEST_F(PopupTest, TheFlagsDecideWhichIdsAreShown) {
    struct Case {
        const char* file;  // null: no popup.txt
        const char* id;
        bool shown;
    };
    // Entries are "id:flag" joined by "|". No file, an empty file or no entry for the id means
    // shown, and in an entry 1 shows while 0 and 2 hide. Ids are compared whole: "100:0" leaves
    // "10" visible, while "100:0|10:0" hides it through the second entry.
    for (const Case c : {Case{nullptr, "1100", true}, Case{"", "1100", true}, Case{"1100:0", "1100", false},
                         Case{"1100:1", "1100", true}, Case{"10:0|1100:1", "10", false}, Case{"100:0", "10", true},
                         Case{"100:0|10:0", "10", false}, Case{"1100:2", "1100", false}}) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(none)") + " / " + c.id);
        if (c.file)
            flags(c.file);
        else
            h.files().remove("popup/popup.txt");
        const auto index = reg->createPopup(1, c.id, *doc);
        EXPECT_EQ(index >= 0, c.shown);
        EXPECT_EQ(reg->popup_ar().size(), c.shown ? 1u : 0u);
        // The registry is shared by all the cases, so it is emptied for the next size check to
        // start from zero.
        reg->allClosePopup();
    }
}

TEST_F(PopupTest, DeleteTakesTheFirstOfTwoWithTheSameIdAndIndicesShift) {
    auto first = open("1200");
    // A second popup with the same id is added beside the first and does not replace it.
    auto second = open("1200");
    auto guide = open("1100");
    ASSERT_TRUE(first && second && guide);
    EXPECT_EQ(reg->getPopup(1), second);

    // The list goes from first, second, guide to second, guide. The guide moves from index 2 to 1,
    // so an index returned by createPopup cannot be kept across a removal.
    reg->deletePopup("1200");
    EXPECT_TRUE(first->isRemoved());
    EXPECT_FALSE(onDoc(first->popupBg_mc()));
    EXPECT_FALSE(second->isRemoved());
    EXPECT_EQ(reg->getPopup(0), second);
    EXPECT_EQ(reg->getPopup(1), guide);
    EXPECT_EQ(reg->getPopup(2), nullptr);

    reg->deletePopup("999");  // nothing open with that id: nothing happens
    EXPECT_EQ(reg->popup_ar().size(), 2u);
}

TEST_F(PopupTest, AllCloseRemovesEveryPopupAndDoesNothingWhenNoneIsOpen) {
    // The document has children of its own, so the counts are taken relative to this one.
    const int before = doc->numChildren();
    reg->allClosePopup();
    EXPECT_EQ(doc->numChildren(), before);
    open("211");
    open("1000");
    open("1210");
    EXPECT_EQ(doc->numChildren(), before + 9);  // background, content and button layer each
    reg->allClosePopup();
    EXPECT_TRUE(reg->popup_ar().empty());
    EXPECT_EQ(doc->numChildren(), before);
}

TEST_F(PopupTest, EachIdGetsItsBackgroundContentAndPlace) {
    struct Case {
        const char* id;
        const char* bg;
        const char* content;  // "" : the empty clip of the notice
        enum { Centred, At, CentredAs } place;
        double x, y;  // At: position; CentredAs: size
        // The two ids with -83 are lifted by that much to make up for a parent that sits 83 lower;
        // a later test opens 1500 on such a page and finds the background at 0.
        double bgY;
    };
    const Case cases[] = {
        {"10", "popupFullBg_m", "", Case::At, 0, 0, 0},
        {"211", "popupBg_m", "$m_popup_present_m", Case::Centred, 0, 0, 0},
        {"311", "popupBg_m", "$m_popup_attend_m", Case::Centred, 0, 0, 0},
        {"430", "popupBg_m", "$v_selFriend", Case::At, 22, 50, 0},
        {"1000", "popupBg_m", "$m_popup_end_m", Case::Centred, 0, 0, 0},
        {"1100", "popupBg_m", "$m_popup_guide_m", Case::Centred, 0, 0, 0},
        {"1200", "popupBg_m", "$m_popup_snack_m", Case::Centred, 0, 0, 0},
        {"1210", "popupBg_m", "$m_popup_item_m", Case::Centred, 0, 0, 0},
        {"1300", "popupBg_m", "$m_popup_friendItemGet", Case::Centred, 0, 0, 0},
        {"1310", "popupBg_m", "$m_popup_friendItemGet2", Case::Centred, 0, 0, 0},
        {"1500", "popupBg_m", "$m_popup_useGenieItem", Case::Centred, 0, 0, -83},
        {"1510", "popupBg_m", "$m_popup_useGenieItem2", Case::CentredAs, 953, 807, -83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto p = open(c.id);
        ASSERT_TRUE(p);
        // These references point into the popup's clips and must not be used after the deletePopup
        // at the end of the pass.
        auto& bg = *p->popupBg_mc();
        auto& mc = *p->popup_mc;
        EXPECT_EQ(bg.symbolName(), c.bg);
        EXPECT_EQ(mc.symbolName(), c.content);
        EXPECT_EQ(bg.x(), 0);
        EXPECT_EQ(bg.y(), c.bgY);
        switch (c.place) {
            case Case::At:
                EXPECT_EQ(mc.x(), c.x);
                EXPECT_EQ(mc.y(), c.y);
                break;
            case Case::Centred:
                EXPECT_NEAR(mc.x(), (bg.width() - mc.width()) / 2, 1e-9);
                EXPECT_NEAR(mc.y(), (bg.height() - mc.height()) / 2, 1e-9);
                break;
            // Centred by the size in the table and not by the clip's own measured size. On a
            // background 1080 wide, 953 would give x = (1080 - 953) / 2 = 63.5.
            case Case::CentredAs:
                EXPECT_NEAR(mc.x(), (bg.width() - c.x) / 2, 1e-9);
                EXPECT_NEAR(mc.y(), (bg.height() - c.y) / 2, 1e-9);
                break;
        }
        // Background, content, then the button layer, on top of the parent.
        const int n = doc->numChildren();
        // Counted from the end of the child list, so the document's own layers underneath do not
        // matter.
        EXPECT_EQ(doc->getChildAt(n - 3).get(), &bg);
        EXPECT_EQ(doc->getChildAt(n - 2).get(), &mc);
        EXPECT_EQ(doc->getChildAt(n - 1), p->popupLayer_mc());
        reg->deletePopup(c.id);
    }
}

TEST_F(PopupTest, OwnCloseButtonsStandByTheMarginRuleAndSendCloseOnce) {
    auto p = open("10");
    // The last argument picks the symbol: "close2" gives btn_close2_m. Buttons are listed in the
    // order they were made, and the first can be tapped as popupBtn_0.
    p->makeButton("right", "top", "close2");
    p->makeButton("left", "bottom", "close");
    p->makeButton("center", "middle", "close");
    const auto& b = p->buttonMc_ar();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->symbolName(), "btn_close2_m");
    EXPECT_EQ(b[1]->symbolName(), "btn_close_m");
    // A button at an edge keeps 20 from it, so on the right x is 1080 minus its width minus 20.
    // Centre and middle use no margin.
    EXPECT_NEAR(b[0]->x(), 1080 - b[0]->width() - 20, 1e-9);
    EXPECT_NEAR(b[0]->y(), 20, 1e-9);
    EXPECT_NEAR(b[1]->x(), 20, 1e-9);
    EXPECT_NEAR(b[1]->y(), 1920 - b[1]->height() - 20, 1e-9);
    EXPECT_NEAR(b[2]->x(), (1080 - b[2]->width()) / 2, 1e-9);
    EXPECT_NEAR(b[2]->y(), (1920 - b[2]->height()) / 2, 1e-9);
    for (const auto& btn : b) EXPECT_EQ(btn->parent(), p->popupLayer_mc().get());

    int closes = 0;
    p->addEventListener(TamselEvent::POPUP_CLOSE, ListenerKey::of(this), [&](Event&) { ++closes; });
    ASSERT_TRUE(h.tap("popupLayer_mc.popupBtn_0")) << h.lastError();
    // The second tap still finds the button, as the popup stays open, but it must not send a
    // second close.
    ASSERT_TRUE(h.tap("popupLayer_mc.popupBtn_0")) << h.lastError();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(p->isRemoved());  // the popup never removes itself
}

TEST_F(PopupTest, AnOwnerMayDeleteThePopupInsideItsCloseNotification) {
    auto p = open("10");
    p->makeButton("right", "top", "close2");
    p->addEventListener(TamselEvent::POPUP_CLOSE, ListenerKey::of(this), [&](Event&) {
        // The registry's hold and then the test's own are dropped while the popup is still sending
        // its event, so the sending code must not rely on either of them to keep it alive.
        reg->deletePopup("10");
        p.reset();
    });
    ASSERT_TRUE(h.tap("popupBtn_0"));
    EXPECT_TRUE(reg->popup_ar().empty());
    // Lets anything left over from the tap run after the popup has been deleted.
    h.frames(2);
}

TEST_F(PopupTest, AStoredPictureIsShownWithoutADownloadCentredOnTheBackground) {
    ASSERT_TRUE(h.files().write("popup/notice_1.bmp", bmpBytes(400, 600)));
    auto p = open("10", "notice_1.bmp");
    EXPECT_EQ(p->image(), nullptr);  // decoded as a later event, like every completion
    h.frames(1);
    ASSERT_TRUE(p->image());
    EXPECT_EQ(p->image()->parent(), p->popup_mc.get());
    // (1080 - 400) / 2 = 340 across and (1920 - 600) / 2 = 660 down. The sizes are those of the
    // full background that id 10 uses.
    EXPECT_EQ(p->image()->x(), (1080 - 400) / 2);
    EXPECT_EQ(p->image()->y(), (1920 - 600) / 2);
    EXPECT_TRUE(h.net().requests().empty());
}

TEST_F(PopupTest, AMissingPictureIsDownloadedStoredAndShown) {
    const std::string body = bmpBytes(300, 200);
    // The picture name is added to the download folder for the request and to popup/ for the
    // stored copy.
    auto& rule = h.net().on("/app/t9d/down/notice_2.bmp").reply(200, body);
    auto p = open("10", "notice_2.bmp");
    ASSERT_TRUE(h.idle());
    EXPECT_EQ(rule.hits(), 1u);
    // The file holds the reply's bytes unchanged.
    EXPECT_EQ(h.files().read("popup/notice_2.bmp"), body);
    ASSERT_TRUE(p->image());
    EXPECT_EQ(p->image()->x(), (1080 - 300) / 2);

    // Once stored it is never fetched again.
    reg->deletePopup("10");
    auto again = open("10", "notice_2.bmp");
    h.frames(2);
    EXPECT_EQ(rule.hits(), 1u);
    EXPECT_TRUE(again->image());
}

TEST_F(PopupTest, APictureReadyAfterThePopupWasRemovedIsDropped) {
    // Downloaded late.
    h.net().on("/app/t9d/down/late.bmp").reply(200, bmpBytes(10, 10)).delay(500);
    // This pointer keeps the popup object alive after its removal, so the picture that arrives
    // after 500 ms can be shown to leave no trace on it.
    auto late = open("10", "late.bmp");
    h.frames(3);
    reg->deletePopup("10");
    h.advance(1000);
    EXPECT_EQ(late->image(), nullptr);
    EXPECT_EQ(late->popup_mc, nullptr);

    // Stored, but the popup goes before the decode.
    ASSERT_TRUE(h.files().write("popup/quick.bmp", bmpBytes(10, 10)));
    // Held weakly this time, so the registry is the only lasting owner the test leaves. A decode
    // still waiting must not keep the popup alive for good.
    std::weak_ptr<Popup> quick = open("10", "quick.bmp");
    reg->deletePopup("10");
    h.frames(3);
    EXPECT_TRUE(quick.expired());
    EXPECT_EQ(doc->numChildren(), 2);  // only the two layers of the document
}

TEST_F(PopupTest, ANameWithAPathPartIsNeitherFetchedNorShown) {
    // One name for each form: a step up, a subfolder, a backslash, a leading dot and an absolute
    // path. Only the picture is refused; the popup itself still opens.
    for (const std::string name : {"../x.png", "a/b.png", "..\\x.png", ".hidden.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        auto p = open("10", name);
        ASSERT_TRUE(p);
        h.frames(3);
        EXPECT_EQ(p->image(), nullptr);
        reg->deletePopup("10");
    }
    EXPECT_TRUE(h.net().requests().empty());
    EXPECT_FALSE(h.files().exists("x.png"));
    EXPECT_FALSE(h.files().exists("popup/a"));
}

TEST_F(PopupTest, APictureThatCannotBeDecodedLeavesThePopupOpenWithoutItAndIsFetchedAgain) {
    // An HTML page saved as a picture, and a small file that declares 30000 x 30000 pixels.
    std::string bomb = std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x75\x30\x00\x00\x75\x30", 24);
    // The explicit length keeps the zero bytes, since a string built from a bare literal would
    // stop at the first one.
    bomb += std::string("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9) + std::string(1 << 20, '\0');
    for (const std::string& stored : {std::string("<html><body>점검 중</body></html>"), bomb}) {
        ASSERT_TRUE(h.files().write("popup/broken.png", stored));
        // The rule is in place before the first opening, so the single hit counted at the end also
        // shows that the failed decode did not start a download by itself. Only the second opening
        // fetches, because the broken file is gone by then.
        auto& rule = h.net().on("/app/t9d/down/broken.png").reply(200, bmpBytes(30, 20));
        auto p = open("10", "broken.png");
        h.frames(2);
        EXPECT_EQ(p->image(), nullptr);
        EXPECT_TRUE(h.traced("could not be decoded"));
        EXPECT_FALSE(p->isRemoved());
        EXPECT_FALSE(h.files().exists("popup/broken.png")) << "deleted, so a later start does not meet it";
        reg->deletePopup("10");

        auto again = open("10", "broken.png");
        ASSERT_TRUE(h.idle());
        h.frames(2);
        EXPECT_EQ(rule.hits(), 1u) << "fetched again";
        EXPECT_TRUE(again->image());
        reg->deletePopup("10");
        // Drops this pass's rule so that the next one counts its hits from zero. The reference to
        // the rule is not to be used after this.
        h.net().clearRules();
    }
}

TEST_F(PopupTest, ADisplacedPageClipCanBeTheParentAndMayGoAwayFirst) {
    auto page = platform::make<platform::MovieClip>();
    page->setY(83);
    doc->main_mc->addChild(page);
    const auto i = reg->createPopup(1, "1500", *page);
    auto p = reg->getPopup(i);
    p->drawPopup();
    // The page stands at y 83 and the background of 1500 at -83 inside it, which adds up to 0.
    EXPECT_EQ(p->popupBg_mc()->getBounds(nullptr).y, 0);
    // The parent leaves the stage and the test gives up its pointer before the popup is deleted,
    // so the removal must not depend on the parent still being there.
    doc->main_mc->removeChild(page.get());
    page.reset();  // the page is gone with the popup still in the registry
    reg->deletePopup("1500");
    EXPECT_TRUE(reg->popup_ar().empty());
}

// ---- The help guide ----

struct GuideTest : PopupTest {
    // Needs an open guide and an existing tab name, as neither lookup is checked. A tab stands on
    // frame 2 when it is selected and on frame 1 otherwise.
    int frameOf(const char* tab) const {
        return std::dynamic_pointer_cast<platform::MovieClip>(guide->popup()->popup_mc->getChildByName(tab))
            ->currentFrame();
    }
    // As a member of the derived fixture it is destroyed before the document and registry it works
    // on.
    std::unique_ptr<PopupGuide> guide;
};

TEST_F(GuideTest, OpensOnTheAskedPageAndTheTabsSwitchIt) {
    // Pages count from 1 and tab names from 0, so page 3 belongs to btn_sel_2.
    guide = std::make_unique<PopupGuide>(*doc, 3);
    ASSERT_TRUE(guide->isOpen());
    EXPECT_EQ(guide->popup()->popup_mc->currentFrame(), 3);
    EXPECT_EQ(frameOf("btn_sel_0"), 1);
    EXPECT_EQ(frameOf("btn_sel_2"), 2);
    EXPECT_EQ(frameOf("btn_sel_3"), 1);

    struct Step {
        const char* tab;
        int page;
    };
    // The repeated btn_sel_3 taps the tab that is already selected, which must stay lit on the
    // same page.
    for (const Step s : {Step{"btn_sel_0", 1}, Step{"btn_sel_3", 4}, Step{"btn_sel_3", 4}, Step{"btn_sel_2", 3}}) {
        SCOPED_TRACE(s.tab);
        ASSERT_TRUE(h.tap(std::string("popup_mc.") + s.tab)) << h.lastError();
        EXPECT_EQ(guide->kind(), static_cast<std::uint32_t>(s.page));
        EXPECT_EQ(guide->popup()->popup_mc->currentFrame(), s.page);
        for (const char* t : {"btn_sel_0", "btn_sel_2", "btn_sel_3"})
            EXPECT_EQ(frameOf(t), std::string(t) == s.tab ? 2 : 1) << t;
    }
}

TEST_F(GuideTest, CloseThenEndChangesNothingMore) {
    guide = std::make_unique<PopupGuide>(*doc, 1);
    ASSERT_TRUE(h.tap("popup_mc.btn_close")) << h.lastError();
    EXPECT_FALSE(guide->isOpen());
    EXPECT_TRUE(reg->popup_ar().empty());
    auto next = open("1100");  // someone else's guide-id popup must survive the owner's end()
    // The guide was closed by its own button, so end() must remember that. Deleting by id alone
    // would take the new popup, which is also 1100.
    guide->end();
    EXPECT_EQ(reg->popup_ar().size(), 1u);
    EXPECT_FALSE(next->isRemoved());
}

TEST_F(GuideTest, TheOwnerLeavingClosesAnOpenGuide) {
    guide = std::make_unique<PopupGuide>(*doc, 4);
    EXPECT_EQ(guide->popup()->popup_mc->currentFrame(), 4);
    guide->end();
    EXPECT_TRUE(reg->popup_ar().empty());
    // Only the document's own two layers are left.
    EXPECT_EQ(doc->numChildren(), 2);
}

TEST_F(GuideTest, HiddenByTheFlagsItShowsNothingAndEndDoesNothing) {
    // Must be written before the guide is made, because the guide opens its popup while it is
    // being constructed.
    flags("1100:0");
    guide = std::make_unique<PopupGuide>(*doc, 1);
    EXPECT_FALSE(guide->isOpen());
    EXPECT_EQ(doc->numChildren(), 2);
    guide->end();
    EXPECT_TRUE(reg->popup_ar().empty());
}

}  // namespace
