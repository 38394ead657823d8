// Pictures of the friend pages: the hub, the requests, the search and its recommendations, the
// inbox, a note being written, the blocks.
#include "friends/FriendFixture.h"
#include "Shots.h"

namespace friendtest {
namespace {

struct FriendScreens : FriendFixture {
    // Two frames run first, so that a page just opened or a button just tapped has been drawn.
    // "hub" becomes friends_hub.png.
    void shot(const std::string& name) {
        h.frames(2);
        const auto path = shots::path("friends_" + name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
};

TEST_F(FriendScreens, RenderEachPage) {
    // The state is completed before serve(), and the pages opened afterwards show the friends,
    // recommendations and notes it holds.
    FriendState s = demoState();
    s.friends.push_back({104, "하늘", 130, 5, 5, 10, 13, 0, 2});
    s.recommended = {{301, "유나", 0, 3, 2, 12, 6}, {302, "민준", 0, 6, 3, 4, 2}};
    s.notes.push_back({4, 104, 21, 1, 0, "코인 상자를 보내! 두 줄까지 쓸 수 있는 쪽지야. 오늘도 힘내자"});
    s.notes[0].isGet = 1;
    serve(s);
    go(Tamsel::FRIEND_PAGE);
    shot("hub");
    go(Tamsel::FRIEND_ALLOW_PAGE);
    shot("requests");
    doc->go(Tamsel::FRIEND_FIND_PAGE);
    shot("search");
    // Back to the hub, because the recommendations are reached through its search button.
    go(Tamsel::FRIEND_PAGE);
    h.tap("friend_page.btn_searchFriend");
    shot("recommendations");
    go(Tamsel::FRIEND_NOTE_PAGE);
    shot("inbox");
    Tamsel::item_info->plusItem(2, 3);
    go(Tamsel::FRIEND_PAGE);
    // The note page is opened from the first friend's row, so the hub must be showing.
    h.tap("row_0.btn_goNote");
    // Hangul takes three bytes a character in UTF-8 and the escapes include a four-byte one, so
    // the note mixes both lengths.
    h.type("friendWritenote_page.note_txt",
           "안녕 지민아! 오늘도 같이 공부하자 \xF0\x9F\x98\x80\xE2\x9C\x8F\xEF\xB8\x8F");
    shot("write");
    go(Tamsel::FRIEND_BAN_PAGE);
    shot("blocks");
}

}  // namespace
}  // namespace friendtest
