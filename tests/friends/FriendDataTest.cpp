// The friend-data loader: what a reply rebuilds, and what a refused, broken or lost load
// leaves (nothing changed, one failure event after its box).
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "com/tavrin/LoadingEvent.h"
#include "friends/FriendData.h"

namespace friendtest {
namespace {

using com::tavrin::LoadingEvent;

// Records event types in arrival order, so a test that compares the whole list fails on a missing
// event as well as on a second one.
struct LoaderTest : FriendFixture {
    // The listeners go on before loadData(), so an event sent during that call is recorded too.
    // The loader is also kept in loaders, so it outlives a test that ignores the returned pointer.
    std::shared_ptr<FriendData> start() {
        auto data = std::make_shared<FriendData>(*doc);
        // The address of the type's text goes into the key, which gives this fixture's two
        // listeners different keys.
        for (const char* type : {LoadingEvent::FRIENDDATA_END, LoadingEvent::FRIENDDATA_ERROR})
            data->addEventListener(type, platform::ListenerKey::of(this, reinterpret_cast<std::uintptr_t>(type)),
                                   [this](platform::Event& e) { events.push_back(e.type()); });
        data->loadData();
        loaders.push_back(data);
        return data;
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<FriendData>> loaders;
};

TEST_F(LoaderTest, AReplyRebuildsTheModelsAndKeepsTheStoreListsInPlace) {
    FriendState s = demoState();
    s.friends.push_back({104, "새친구", 0, 3, 2, 1, 0, 7});  // BAN 7 is not a block
    serve(s);
    // The list's address is kept to show that the load refills the same vector. The old note 99
    // shows that it is emptied first: the reply brings three notes, so appending would give four.
    const auto* notes = &store().note_ar;
    store().note_ar.push_back(std::make_shared<Note>(99, 1, "old", 0, 0, 1, 1, 0, ""));
    auto data = start();
    h.frames(2);
    ASSERT_EQ(events, std::vector<std::string>{"friendData_end"});
    ASSERT_EQ(Tamsel::friend_ar.size(), 4u);
    EXPECT_EQ(Tamsel::friend_ar[0]->nickName, "지민이");
    EXPECT_TRUE(Tamsel::friend_ar[2]->isBan);
    EXPECT_FALSE(Tamsel::friend_ar[3]->isBan);
    EXPECT_EQ(Tamsel::friend_ar[0]->studyUnit, 4u);
    EXPECT_EQ(&store().note_ar, notes);
    ASSERT_EQ(store().note_ar.size(), 3u);
    EXPECT_EQ(store().note_ar[2]->itemID, 19);
    ASSERT_EQ(store().allowFriend_ar.size(), 1u);
    EXPECT_EQ(store().allowFriend_ar[0]->friendShip, 0u);
    EXPECT_EQ(store().allowFriend_ar[0]->genie.charID, 5u);
    const auto posted = sent(kFriendUrl);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].field("uIdx"), "42");
    EXPECT_EQ(posted[0].field("uid"), "kid01");
    EXPECT_FALSE(store().isLoading) << "the hub sets it, not the loader";
}

TEST_F(LoaderTest, RecommendationsAreReplacedOnlyByAReplyThatHasSome) {
    FriendState s = demoState();
    s.recommended = {{301, "유나"}, {302, "민준"}};
    serve(s);
    start();
    h.frames(2);
    ASSERT_EQ(Tamsel::friendRecom_ar.size(), 2u);
    // The first reply's rule is dropped, so the second load is answered by the state without the
    // two recommendations added above.
    h.net().clearRules();
    serve(demoState());
    start();
    h.frames(2);
    EXPECT_EQ(Tamsel::friendRecom_ar.size(), 2u);
}

TEST_F(LoaderTest, ARefusedBrokenOrLostLoadChangesNothingAndSaysSoOnce) {
    const struct {
        const char* why;
        std::function<void(platform::FakeTransport&)> serve;
        std::string box;
    } cases[] = {
        {"refused",
         [](auto& n) { n.on(kFriendUrl).reply(200, "<data><RS>false</RS><MSG>점검 중이에요.</MSG></data>"); },
         "점검 중이에요."},
        {"no note list",
         [](auto& n) {
             // The reply says true and its other lists are present but empty. A loader that
             // applied each list as it read it would have emptied friend_ar before noticing that
             // the notes are absent.
             n.on(kFriendUrl)
                 .reply(200, "<data><RS>true</RS>" + friendList({}) + requestList({}) + todayList({}) + "</data>");
         },
         "통신 오류 입니다. 다시 시도해 주세요."},
        {"four lost transfers", [](auto& n) { n.on(kFriendUrl).fail("reset"); },
         "통신 오류 입니다. 다시 시도해 주세요."},
    };
    for (const auto& c : cases) {
        // Each case starts from loaded models, so there is something to lose: friends to compare
        // and three notes.
        load(demoState());
        const auto before = Tamsel::friend_ar;
        h.net().clearRules();
        // The load above sent a request of its own; without this the lost case would count five
        // sends, not four.
        h.net().clearRequests();
        c.serve(h.net());
        events.clear();
        start();
        h.advance(2000);
        EXPECT_EQ(events, std::vector<std::string>{"friendData_error"}) << c.why;
        EXPECT_EQ(lastBox(), c.box) << c.why;
        EXPECT_EQ(Tamsel::friend_ar, before) << c.why;
        EXPECT_EQ(store().note_ar.size(), 3u) << c.why;
        if (std::string(c.why) == "four lost transfers") {
            EXPECT_EQ(sent(kFriendUrl).size(), 4u);
        }
        for (const auto& b : AlertPopup::alertPopup_ar()) b->end();
    }
}

// The clock runs to 1000, past the reply's delay of 500, so the silence comes from end() and not
// from a reply still on its way.
TEST_F(LoaderTest, EndedBeforeTheReplyItTellsNobody) {
    h.net().on(kFriendUrl).reply(200, demoState().reply()).delay(500);
    auto data = start();
    data->end();
    h.advance(1000);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Tamsel::friend_ar.empty());
}

}  // namespace
}  // namespace friendtest
