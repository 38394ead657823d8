// The friend pages against the local service, as the demo member: every change reaches the
// service's store and comes back with the next login.
#include <gtest/gtest.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Friend_info.h"
#include "account/Item_info.h"
#include "shell/AlertPopup.h"
#include "shell/PopupManage.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::passIntroduction;
using e2e::ServiceProcess;

namespace {

bool signedIn() { return Tamsel::cur_page == Tamsel::MAIN_PAGE || Tamsel::cur_page == Tamsel::NOTICEEVENT_PAGE; }

// Taps and lets the request it sends come back.
void tapAndWait(E2eApp& app, const std::string& path) {
    // A fatal assertion returns from this helper only; the calling test goes on to its next line
    // with the failure recorded.
    ASSERT_TRUE(app.h.tap(path)) << path << ": " << app.h.lastError() << "\n" << app.h.dump();
    app.h.idle();
    app.h.frames(2);
}

void closeBoxes() {
    for (const auto& b : AlertPopup::alertPopup_ar()) b->end();
}

// Reads the app's own count, not the service's, so it shows a reply's effect on the client. The id
// must be one getItem knows, as the result is used unchecked.
std::int32_t owned(std::uint32_t id) { return Tamsel::item_info->getItem(id)->itemNum(); }

}  // namespace

TEST(FriendsE2e, TheDemoMembersFriendChangesReachTheServiceAndTheNextLogin) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    // One device serves both app instances below, so what the first leaves in storage is there for
    // the second.
    Device device;
    std::int32_t snack3 = 0, item19 = 0, snack2 = 0;
    {
        E2eApp app(device, svc.base());
        passIntroduction(app);
        ASSERT_TRUE(app.signIn("demo", "demo1234", false)) << app.h.lastError();
        app.h.idle();
        app.h.advance(200);
        ASSERT_TRUE(signedIn()) << Tamsel::cur_page;
        // The notice and login-reward popups of the sign-in are not what this test is about.
        app.doc->popupManage->allClosePopup();
        // The counts are taken before any change, so the checks below hold whatever amounts the
        // account starts with.
        snack3 = owned(3);
        item19 = owned(19);
        snack2 = owned(2);
        app.doc->go(Tamsel::FRIEND_PAGE);
        app.h.idle();
        app.h.frames(2);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
        ASSERT_EQ(app.h.text("btn_allowFriend.txt").value_or(""), "친구신청(1)");

        // Accept haneul.
        ASSERT_TRUE(app.h.tap("friend_page.btn_allowFriend")) << app.h.lastError();
        app.h.frames(1);
        tapAndWait(app, "row_0.btn_allow");
        // The list and the lookup by uIdx must agree on the new friend, who is expected at the end
        // of friend_ar.
        ASSERT_TRUE(Tamsel::friend_info->getFriend(static_cast<std::int32_t>(Tamsel::friend_ar.back()->uIdx)));
        EXPECT_EQ(Tamsel::friend_ar.back()->nickName, "하늘");
        ASSERT_TRUE(app.h.tap("gNb_mc.btn_back")) << app.h.lastError();
        app.h.frames(1);

        // A free snack to jimin, her best friend.
        ASSERT_EQ(app.h.text("row_0._mc.nickname_txt").value_or(""), "지민이");
        ASSERT_TRUE(app.h.tap("row_0.btn_goNote")) << app.h.lastError();
        app.h.frames(1);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_SEND_PAGE);
        tapAndWait(app, "friendWritenote_page.btn_send");
        EXPECT_EQ(owned(2), snack2) << "free: no snack spent";
        ASSERT_TRUE(app.h.tap("btn_ok")) << app.h.lastError();
        app.h.frames(1);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
        EXPECT_EQ(app.h.find<platform::MovieClip>("row_0.btn_goNote")->currentFrame(), 1);

        // Claim jimin's snack note and sora's item-19 note.
        ASSERT_TRUE(app.h.tap("friend_page.btn_note")) << app.h.lastError();
        app.h.frames(1);
        // A reference, so each pass sees the store as the last claim left it; row_i on the page is
        // taken to show notes[i].
        const auto& notes = Tamsel::friend_info->note_ar;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (notes[i]->itemNum <= 0) continue;
            tapAndWait(app, "row_" + std::to_string(i) + ".btn_getItem");
            ASSERT_TRUE(app.h.tap("btn_close")) << app.h.lastError();
            app.h.frames(1);
        }
        // With 5 of item 3 at sign-in, 7 is expected here; a note credited twice would give more.
        EXPECT_EQ(owned(3), snack3 + 2);
        EXPECT_EQ(owned(19), item19 + 1);

        // Unblock taeyang, then block him again.
        ASSERT_TRUE(app.h.tap("gNb_mc.btn_back")) << app.h.lastError();
        app.h.frames(1);
        ASSERT_TRUE(app.h.tap("friend_page.btn_friendList")) << app.h.lastError();
        app.h.frames(1);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_BAN_PAGE);
        // The name is checked first because the following lines reach the same friend by position,
        // as row_2 and friend_ar[2].
        ASSERT_EQ(app.h.text("row_2._mc.nickname_txt").value_or(""), "태양");
        tapAndWait(app, "row_2.btn_ban");
        EXPECT_FALSE(Tamsel::friend_ar[2]->isBan);
        closeBoxes();
        // The same button sets the block again; the second login's name list expects him to be
        // left blocked.
        tapAndWait(app, "row_2.btn_ban");
        EXPECT_TRUE(Tamsel::friend_ar[2]->isBan);
        closeBoxes();
    }
    {
        E2eApp again(device, svc.base());
        // No passIntroduction here: on a device that has been through it, the app is expected to
        // come to the login page unaided.
        ASSERT_TRUE(again.waitForPage(Tamsel::LOGIN_PAGE));
        ASSERT_TRUE(again.signIn("demo", "demo1234", false)) << again.h.lastError();
        again.h.idle();
        again.h.advance(200);
        ASSERT_TRUE(signedIn());
        // The first app's counts could have changed on the client alone; after a new login they
        // show what the service stored.
        EXPECT_EQ(owned(3), snack3 + 2);
        EXPECT_EQ(owned(19), item19 + 1);
        EXPECT_EQ(owned(2), snack2);
        std::vector<std::string> nicks;
        // Folding the flag into the name lets one comparison check order, names and blocks: a
        // blocked 태양 becomes 태양(차단).
        for (const auto& f : Tamsel::friend_ar) nicks.push_back(f->nickName + (f->isBan ? "(차단)" : ""));
        EXPECT_EQ(nicks, (std::vector<std::string>{"지민이", "소라", "태양(차단)", "하늘"}));
        EXPECT_GT(Tamsel::friend_ar[0]->friendShip, 120u);
        EXPECT_TRUE(Tamsel::friend_info->note_ar.empty()) << "a sign-in starts with an empty store";
        again.doc->go(Tamsel::FRIEND_PAGE);
        again.h.idle();
        again.h.frames(2);
        // The whole vector is compared, so a second present or a repeated uIdx would fail too.
        EXPECT_EQ(Tamsel::friend_info->todayPresent_ar,
                  std::vector<std::int32_t>{static_cast<std::int32_t>(Tamsel::friend_ar[0]->uIdx)});
        EXPECT_TRUE(Tamsel::friend_info->allowFriend_ar.empty());
        for (const auto& n : Tamsel::friend_info->note_ar) {
            if (n->itemNum > 0) {
                EXPECT_EQ(n->isGet, 1) << n->seq;
            }
        }
    }
}
