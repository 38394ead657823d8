// The service introduction opened from the home page, and the notice page with its popup
// flags and picture.
#include "PagesFixture.h"
#include "account/NoticeEvent.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"

using namespace pagestest;

namespace {
struct IntroNoticeTest : PagesTest {
    // Signed in at the home page with `notices` in the reply.
    void signInWith(const std::string& notices) {
        storeLogin("kid01", hex("pw1234"));
        accounts["kid01"] = Account{"pw1234"};
        reply.notices = notices;
        serveLogins();
        launch();
        h.advance(1000);
        settle();
    }
    static std::string notice(const std::string& image, const std::string& link = "") {
        return "<NOTICE_POPUP><TITLE>제목</TITLE><IMAGE>" + image + "</IMAGE><LINK>" + link + "</LINK></NOTICE_POPUP>";
    }
};
}  // namespace

TEST_F(IntroNoticeTest, FromTheHomePageTheLastScreenOpensTheSiteAndGoesBackHome) {
    platform::appConfig().mobileWebBase = "https://m.tamsel.example";
    signInWith("<NOTICE_LIST/>");
    ASSERT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    doc->changePage(Tamsel::SERVICE_INTRO_PAGE);
    ASSERT_TRUE(h.tap("serviceIntro"));
    ASSERT_TRUE(h.tap("serviceIntro"));
    ASSERT_TRUE(h.visibleOnScreen("serviceIntro.btn_goCorvu"));
    ASSERT_TRUE(h.tap("serviceIntro.btn_goCorvu"));
    ASSERT_EQ(h.browser().opened().size(), 1u);
    EXPECT_EQ(h.browser().opened()[0], "https://m.tamsel.example/index.html");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << "the tap also reached the page";
    EXPECT_EQ(homeBuilds, 2);
}

TEST_F(IntroNoticeTest, OnlyTheFirstNoticeShowsAndItsCloseLeadsHome) {
    writeFile("popup/n1.bmp", bmpBytes(200, 100));
    signInWith("<NOTICE_LIST>" + notice("n1.bmp", "https://x") + notice("n2.bmp") + notice("n3.bmp") +
               "</NOTICE_LIST>");
    ASSERT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE);
    EXPECT_EQ(homeBuilds, 0);
    // Every notice is kept whole, its title too (not shown).
    ASSERT_EQ(Tamsel::notice_ar.size(), 3u);
    EXPECT_EQ(Tamsel::notice_ar[0].title, "제목");
    const auto& open = doc->popupManage->popup_ar();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->getPopupID(), "10");
    EXPECT_EQ(open[0]->imageName(), "n1.bmp");
    EXPECT_EQ(open[0]->imageLink(), "https://x");
    // Stored already: shown without a download.
    EXPECT_EQ(h.net().requestsTo("/app/t9d/down/n1.bmp").size(), 0u);
    settle();
    EXPECT_TRUE(open[0]->image());
    // The popup lies on the document, above the page layer; its close button at the top right.
    auto close = h.find("popupLayer_mc.popupBtn_0");
    ASSERT_TRUE(close);
    const auto b = close->getBounds(nullptr);
    EXPECT_NEAR(b.x + b.width, 1060, 1.0);
    EXPECT_NEAR(b.y, 20, 1.0);
    ASSERT_TRUE(h.tap("popupLayer_mc.popupBtn_0"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(doc->popupManage->popup_ar().empty());
    EXPECT_EQ(homeBuilds, 1);
}

TEST_F(IntroNoticeTest, ANoticeHiddenByThePopupFlagsGoesStraightHome) {
    struct Case {
        const char* flags;
        bool shown;
    };
    const Case cases[] = {{"100:0|10:0", false}, {"100:0", true}, {"10:1", true}};
    for (const auto& c : cases) {
        writeFile("popup/popup.txt", c.flags);
        h.net().clearRules();
        h.net().on("/app/t9d/down/n1.bmp").reply(200, bmpBytes(20, 20));
        homeBuilds = 0;
        doc.reset();
        signInWith("<NOTICE_LIST>" + notice("n1.bmp") + "</NOTICE_LIST>");
        if (c.shown) {
            EXPECT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE) << c.flags;
            EXPECT_EQ(homeBuilds, 0) << c.flags;
        } else {
            EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << c.flags;
            EXPECT_EQ(homeBuilds, 1) << c.flags;
            EXPECT_TRUE(doc->popupManage->popup_ar().empty());
        }
        if (doc->parent()) doc->parent()->removeChild(doc.get());
        h.frames(1);
    }
}

TEST_F(IntroNoticeTest, ARestartWhileTheNoticeShowsClosesItWithoutCallingTheDroppedPage) {
    signInWith("<NOTICE_LIST>" + notice("") + "</NOTICE_LIST>");
    ASSERT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE);
    auto popup = doc->popupManage->popup_ar().at(0);
    // Ten minutes in the background: the app starts over at the start-up page.
    h.deactivate();
    h.advance(600000);
    h.activate();
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    EXPECT_TRUE(popup->isRemoved());
    // A close that would reach the old popup calls nobody now (the dropped page stopped
    // listening), and the app goes on signing in.
    popup->dispatchEvent(TamselEvent(TamselEvent::POPUP_CLOSE));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    h.advance(1000);
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::NOTICEEVENT_PAGE);
}
