// The valley's companion popup, opened from the chooser by a tap on a unit: which members get
// the five boxes, how a box shows its member, the one choice and where each button leads.
#include "ValleyFixture.h"
#include "account/Friend.h"
#include "hub/HubUi.h"
#include "kingOfvalley/PopupFriendSelect.h"
#include "kingOfvalley/ValleyGamePage.h"
#include "platform/FileSystem.h"
#include "shell/PopupManage.h"

namespace valleytest {
namespace {

using kingOfvalley::PopupFriendSelect;
using kingOfvalley::ValleyGamePage;

const char* const kContent = "popup_mc";

std::shared_ptr<Friend> someone(std::uint32_t uIdx, std::uint32_t genieLevel, std::uint32_t heroNum = 1,
                                std::int32_t ban = 0) {
    return std::make_shared<Friend>(uIdx, 10, "친구" + std::to_string(uIdx), 1 + uIdx % 6, 2, genieLevel, 20, 20, 20,
                                    1 + uIdx % 3, 4, heroNum, ban);
}

std::vector<std::shared_ptr<Friend>> members(const std::vector<std::uint32_t>& levels) {
    std::vector<std::shared_ptr<Friend>> out;
    for (std::size_t i = 0; i < levels.size(); ++i) out.push_back(someone(100 + std::uint32_t(i), levels[i]));
    return out;
}

struct Companion : ValleyFixture {
    Companion() {
        auto& j = *doc->jindo;
        j.initJindo();
        j.curValleyLevel = 1;
        for (std::uint32_t u = 1; u <= 2; ++u) j.setVocaStudy(1, u, 3, 261101, 10, 0, 1, 1, 1);
        j.setValleyGame(1, 1, 3, 261110, 5, 0, 1, 1);
    }
    // The chooser, and a tap on unit 2 (today's) that opens the popup.
    bool open() {
        Tamsel::cur_page = Tamsel::MAIN_PAGE;
        Tamsel::before_page = Tamsel::MAIN_PAGE;
        doc->changePage(Tamsel::VALLEY_PAGE);
        h.frames(1);
        Tamsel::startFriendIdx = 3;
        return h.tap("valleyGamePage_m.unit_m.map_mc.unit_2");
    }
    ValleyGamePage* chooser() const { return dynamic_cast<ValleyGamePage*>(doc->currentPage().get()); }
    PopupFriendSelect* popup() const { return chooser() ? chooser()->companion() : nullptr; }
    std::string box(int b) const { return std::string(kContent) + ".friend_" + std::to_string(b); }
    std::shared_ptr<platform::MovieClip> boxClip(int b) const {
        return hub::clipAt(popup()->content(), "friend_" + std::to_string(b));
    }
    int frameOf(const std::string& path) {
        auto c = h.find<platform::MovieClip>(path);
        return c ? c->currentFrame() : -1;
    }
};

TEST_F(Companion, MoreThanFiveFriendsShowTheHighestGenieLevelsInListOrderOfEqualOnes) {
    struct Case {
        std::vector<std::uint32_t> levels;
        std::vector<std::int32_t> boxes;
    };
    const Case cases[] = {
        {{3, 9, 9, 1, 12, 9, 5}, {4, 1, 2, 5, 6}},
        {{5, 20, 1}, {0, 1, 2}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.levels.size());
        Tamsel::friend_ar = members(k.levels);
        ASSERT_TRUE(open()) << h.lastError();
        ASSERT_TRUE(popup() && popup()->isOpen());
        EXPECT_EQ(Tamsel::startFriendIdx, -1);
        EXPECT_EQ(popup()->fIdx_ar(), k.boxes);
        EXPECT_EQ(frameOf(std::string(kContent) + ".info_str"), 1);
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(b);
            if (b >= static_cast<int>(k.boxes.size())) {
                EXPECT_FALSE(boxClip(b)->visible());
                continue;
            }
            const Friend& f = *Tamsel::friend_ar[std::size_t(k.boxes[std::size_t(b)])];
            EXPECT_TRUE(h.inSight(box(b)));
            EXPECT_EQ(h.text(box(b) + ".nickname"), f.nickName);
            EXPECT_EQ(h.text(box(b) + ".num_txt"), std::to_string(f.genie.level));
            EXPECT_EQ(frameOf(box(b) + ".study_level"), static_cast<int>(f.studyLevel));
            EXPECT_TRUE(h.exists(box(b) + ".genie_m.genie_mc"));
        }
        EXPECT_TRUE(h.exists(std::string(kContent) + ".genie.genie_mc"));
        EXPECT_EQ(frameOf(std::string(kContent) + ".btn_close"), 2);
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
    }
}

TEST_F(Companion, WithoutFriendsTheFirstFiveRecommendedUsersAndABlockedFriendLikeAnyOther) {
    Tamsel::friendRecom_ar = members({1, 50, 2, 3, 4, 5, 60});
    ASSERT_TRUE(open()) << h.lastError();
    EXPECT_EQ(frameOf(std::string(kContent) + ".info_str"), 2);
    EXPECT_EQ(popup()->fIdx_ar(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    doc->changePage(Tamsel::MAIN_PAGE);

    Tamsel::friend_ar = members({3, 4, 5, 6, 7, 8});
    Tamsel::friend_ar[2] = someone(900, 99, 1, 1);
    ASSERT_TRUE(open());
    EXPECT_EQ(popup()->fIdx_ar().front(), 2);
    EXPECT_EQ(frameOf(std::string(kContent) + ".info_str"), 1);
    doc->changePage(Tamsel::MAIN_PAGE);

    // Nobody at all: no box, play together only asks for a choice.
    Tamsel::friend_ar.clear();
    Tamsel::friendRecom_ar.clear();
    ASSERT_TRUE(open());
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(boxClip(b)->visible());
    ASSERT_TRUE(h.tap(std::string(kContent) + ".btn_together"));
    ASSERT_FALSE(com::tavrin::Toast::toast_ar().empty());
    EXPECT_EQ(com::tavrin::Toast::toast_ar().back()->text(), PopupFriendSelect::CHOOSE_TEXT);
    EXPECT_TRUE(popup()->isOpen());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_PAGE);
}

TEST_F(Companion, TheHeroBadgeShowsUpToTwelveAndNoneWithoutHeroes) {
    Tamsel::friend_ar = {someone(1, 5, 15), someone(2, 5, 0), someone(3, 5, 7)};
    ASSERT_TRUE(open());
    EXPECT_EQ(frameOf(box(0)), 1);
    EXPECT_EQ(frameOf(box(0) + ".heroMark_m"), 12);
    EXPECT_EQ(frameOf(box(1)), 2);
    EXPECT_FALSE(hub::clipAt(boxClip(1), "heroMark_m")->visible());
    EXPECT_EQ(frameOf(box(2) + ".heroMark_m"), 7);
}

// One choice at most: a second box moves it, the chosen box again takes it back.
TEST_F(Companion, ChooseAnotherAndUnchoose) {
    Tamsel::friend_ar = {someone(1, 5, 2), someone(2, 9, 0), someone(3, 7, 1)};
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.tap(box(2)));
    EXPECT_EQ(Tamsel::startFriendIdx, 2);
    EXPECT_EQ(frameOf(box(2)), 3);
    ASSERT_TRUE(h.tap(box(1)));
    EXPECT_EQ(Tamsel::startFriendIdx, 1);
    EXPECT_EQ(frameOf(box(2)), 1);
    EXPECT_EQ(frameOf(box(1)), 4);  // chosen, no badge
    EXPECT_EQ(h.text(box(1) + ".nickname"), "친구2");
    ASSERT_TRUE(h.tap(box(1)));
    EXPECT_EQ(Tamsel::startFriendIdx, -1);
    EXPECT_EQ(frameOf(box(1)), 2);
    EXPECT_TRUE(playedSound("$v_snd_choice"));
}

// Where the three buttons lead, and what each leaves in startFriendIdx.
TEST_F(Companion, AloneTogetherAndClose) {
    Tamsel::friend_ar = members({4, 8, 6, 1, 2, 9});
    // Together with a choice: on to the pack check and the run, with the companion.
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.tap(box(1)));  // the level-8 friend, index 1, after the level-9 one
    EXPECT_EQ(Tamsel::startFriendIdx, 1);
    ASSERT_TRUE(h.tap(std::string(kContent) + ".btn_together"));
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
    EXPECT_EQ(Tamsel::before_page, Tamsel::VALLEY_PAGE);
    EXPECT_EQ(Tamsel::startFriendIdx, 1);
    EXPECT_FALSE(h.exists(kContent));

    // Alone after a choice: no companion.
    doc->changePage(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.tap(box(1)));
    ASSERT_TRUE(h.tap(std::string(kContent) + ".btn_alone"));
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
    EXPECT_EQ(Tamsel::startFriendIdx, -1);

    // Close after a choice: the chooser stays, and the next tap opens a new popup.
    doc->changePage(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.tap(box(2)));
    ASSERT_TRUE(h.tap(std::string(kContent) + ".btn_close"));
    EXPECT_EQ(Tamsel::startFriendIdx, -1);
    EXPECT_FALSE(h.exists(kContent));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_PAGE);
    ASSERT_TRUE(h.tap("valleyGamePage_m.unit_m.map_mc.unit_1")) << h.lastError();
    EXPECT_TRUE(popup()->isOpen());
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
}

// The back key with the popup open goes home and leaves no companion; the popup flags hiding
// "430" make a tap lead nowhere.
TEST_F(Companion, TheBackKeyWithThePopupOpenAndAHiddenPopup) {
    Tamsel::friend_ar = members({4, 8});
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.tap(box(1)));
    EXPECT_EQ(Tamsel::startFriendIdx, 1);
    ASSERT_TRUE(h.back());
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::startFriendIdx, -1);
    EXPECT_FALSE(h.exists(kContent));
    EXPECT_TRUE(doc->popupManage->popup_ar().empty());

    ASSERT_TRUE(h.files().write("popup/popup.txt", "430:0"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(popup()->isOpen());
    EXPECT_FALSE(h.exists(kContent));
    EXPECT_EQ(Tamsel::startFriendIdx, -1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_PAGE);
}

}  // namespace
}  // namespace valleytest
