// Alert boxes: the three kinds and their buttons, the class-level list and its renumbering,
// the text centring rule, the moves of displaced owners, stacking, and boxes whose parent
// went away while they were open.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"

using platform::Event;
using platform::ListenerKey;
using uitest::UiFixture;

namespace {

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

struct AlertTest : UiFixture {
    // Every button event a box sends, in order.
    std::vector<std::string> events;
    void record(AlertPopup& box) {
        for (const char* type : {AlertPopupEvent::BTN_OK, AlertPopupEvent::BTN_YES, AlertPopupEvent::BTN_NO})
            box.addEventListener(type, ListenerKey::of(this, std::hash<std::string>{}(type)),
                                 [this](Event& e) { events.push_back(e.type()); });
    }
    // The text field as the art draws it.
    std::shared_ptr<platform::TextField> drawnTxt(std::uint32_t kind) {
        auto mc = h.runtime().assets().makeClip("$m_alert_type" + std::to_string(kind));
        return mc->find<platform::TextField>("txt");
    }
};

TEST_F(AlertTest, EachKindShowsItsButtonsOverTheDimBackgroundInTheMiddleOfTheStage) {
    struct Case {
        std::uint32_t kind;
        std::vector<std::string> buttons;
    };
    for (const Case& c : {Case{1, {"btn_close"}}, Case{2, {"btn_ok"}}, Case{3, {"btn_yes", "btn_no"}}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto box = AlertPopup::makeText(*root, "로그인 후 이용해 주세요.", c.kind);
        auto& mc = *box->alertPopup_mc();
        EXPECT_EQ(mc.symbolName(), "$m_alert_type" + std::to_string(c.kind));
        for (const auto& b : c.buttons) EXPECT_TRUE(mc.getChildByName(b)) << b;
        // The background at the parent's origin, the box right above it, both on top.
        auto& bg = *box->popupBg_mc();
        EXPECT_EQ(bg.symbolName(), "popupBg_m");
        EXPECT_EQ(bg.x(), 0);
        EXPECT_EQ(bg.y(), 0);
        EXPECT_EQ(root->getChildIndex(&bg) + 1, root->getChildIndex(&mc));
        EXPECT_EQ(root->getChildIndex(&mc), root->numChildren() - 1);
        EXPECT_NEAR(mc.x(), (1080 - mc.width()) / 2, 1e-9);
        EXPECT_NEAR(mc.y(), (1920 - mc.height()) / 2, 1e-9);
        EXPECT_EQ(mc.find<platform::TextField>("txt")->text(), "로그인 후 이용해 주세요.");
        box->end();
    }
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(AlertTest, AMessageTallerThanTheStageIsCutSoTheButtonsStayReachable) {
    // A refusal of about 1,200 characters already lifted the OK button above the stage.
    std::string words, oneWord;
    while (utf8Length(words) < 1200) words += "서버가 보낸 아주 긴 거절 문구입니다. ";
    for (int i = 0; i < 30000; ++i) oneWord += "가";
    for (const auto& [text, kind] : {std::pair{words, 2u}, std::pair{oneWord, 2u}, std::pair{words, 3u},
                                     std::pair{std::string(20000, '\n') + "x", 1u}}) {
        auto box = AlertPopup::makeText(*root, text, kind);
        record(*box);
        auto& mc = *box->alertPopup_mc();
        const auto bounds = mc.getBounds(&h.stage());
        EXPECT_GE(bounds.y, 0);
        EXPECT_LE(bounds.y + bounds.height, 1920);
        const auto shown = mc.find<platform::TextField>("txt")->text();
        EXPECT_TRUE(shown.ends_with("…")) << shown.size();
        EXPECT_LT(shown.size(), text.size());
        const char* button = kind == 2 ? "alertPopup_mc.btn_ok"
            : kind == 3                ? "alertPopup_mc.btn_no"
                                       : "alertPopup_mc.btn_close";
        EXPECT_TRUE(h.tap(button)) << h.lastError();
        box->end();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"btn_ok", "btn_ok", "btn_no"}));
    // A message that fits is shown whole.
    auto box = AlertPopup::makeText(*root, "통신 오류입니다. 다시 시도해 주세요.", 2);
    EXPECT_EQ(box->alertPopup_mc()->find<platform::TextField>("txt")->text(), "통신 오류입니다. 다시 시도해 주세요.");
    box->end();
}

TEST_F(AlertTest, AMessageTallerThanThePanelIsCutWithinItAboveTheButtons) {
    // Seen as a picture, a long refusal ran over the box's frame, under its OK button and over
    // the dim layer from the top of the stage to the bottom.
    std::string lines7, lines5;
    for (int i = 0; i < 7; ++i) lines7 += (i ? "\n" : "") + std::string("한 줄");
    for (int i = 0; i < 5; ++i) lines5 += (i ? "\n" : "") + std::string("한 줄");
    std::string words;
    while (utf8Length(words) < 1200) words += "서버가 보낸 아주 긴 거절 문구입니다. ";
    const struct {
        std::string text;
        std::uint32_t kind;
        bool whole;
    } cases[] = {{words, 1, false}, {words, 2, false}, {words, 3, false}, {lines7, 2, false}, {lines5, 2, true}};
    for (const auto& c : cases) {
        auto box = AlertPopup::makeText(*root, c.text, c.kind);
        auto& mc = *box->alertPopup_mc();
        const auto panel = mc.getChildByName("txtPanel_m")->getBounds(&h.stage());
        const auto text = mc.find<platform::TextField>("txt")->getBounds(&h.stage());
        EXPECT_GE(text.y, panel.y) << c.text.size();
        EXPECT_LE(text.y + text.height, panel.y + panel.height) << c.text.size();
        for (const char* b : {"btn_close", "btn_ok", "btn_yes", "btn_no"})
            if (auto button = mc.getChildByName(b)) {
                EXPECT_LE(text.y + text.height, button->getBounds(&h.stage()).y) << b;
            }
        const auto shown = mc.find<platform::TextField>("txt")->text();
        EXPECT_EQ(shown == c.text, c.whole) << shown;
        if (!c.whole) {
            EXPECT_TRUE(shown.ends_with("…")) << shown;
        }
        box->end();
    }
}

TEST_F(AlertTest, PositionsFollowTheListWhenAMiddleBoxEnds) {
    auto a = AlertPopup::makeText(*root, "a", 2);
    auto b = AlertPopup::makeText(*root, "b", 2);
    auto c = AlertPopup::makeText(*root, "c", 3);
    EXPECT_EQ(a->alertPopup_seq, 0u);
    EXPECT_EQ(b->alertPopup_seq, 1u);
    EXPECT_EQ(c->alertPopup_seq, 2u);

    b->end();
    EXPECT_EQ(c->alertPopup_seq, 1u);
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 2u);
    EXPECT_EQ(AlertPopup::alertPopup_ar()[1], c);

    c->end();
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
    EXPECT_EQ(AlertPopup::alertPopup_ar()[0], a);
    EXPECT_EQ(a->alertPopup_seq, 0u);
    // Only a's two clips are left on the parent.
    EXPECT_EQ(root->numChildren(), 2);
}

TEST_F(AlertTest, ASecondEndChangesNothing) {
    auto a = AlertPopup::makeText(*root, "a", 1);
    auto b = AlertPopup::makeText(*root, "b", 2);
    auto c = AlertPopup::makeText(*root, "c", 2);
    a->end();
    const int children = root->numChildren();
    a->end();
    EXPECT_EQ(root->numChildren(), children);
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 2u);
    EXPECT_EQ(b->alertPopup_seq, 0u);
    EXPECT_EQ(c->alertPopup_seq, 1u);
}

TEST_F(AlertTest, OkPressedTwiceSendsOnceAndTheBoxWaitsForItsOwner) {
    auto box = AlertPopup::makeText(*root, "통신 오류입니다. 다시 시도해 주세요.", 2);
    record(*box);
    ASSERT_TRUE(h.tap("btn_ok")) << h.lastError();
    ASSERT_TRUE(h.tap("btn_ok")) << h.lastError();
    EXPECT_EQ(events, std::vector<std::string>{"btn_ok"});
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(box->alertPopup_mc()->parent(), root.get());
}

TEST_F(AlertTest, YesThenNoSendBothUntilTheOwnerEndsTheBox) {
    auto box = AlertPopup::makeText(*root, "종료할건가요?", 3);
    record(*box);
    ASSERT_TRUE(h.tap("btn_yes"));
    ASSERT_TRUE(h.tap("btn_yes"));
    ASSERT_TRUE(h.tap("btn_no"));
    EXPECT_EQ(events, (std::vector<std::string>{"btn_yes", "btn_no"}));
}

TEST_F(AlertTest, AnOwnerMayEndTheBoxInsideItsButtonHandler) {
    auto box = AlertPopup::makeText(*root, "다시 시도할까요?", 3);
    int acted = 0;
    box->addEventListener(AlertPopupEvent::BTN_YES, ListenerKey::of(this), [&](Event&) {
        box->end();
        box.reset();  // the owner forgets the box in its handler
        ++acted;
    });
    ASSERT_TRUE(h.tap("btn_yes"));
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
}

TEST_F(AlertTest, KindOneClosesItselfAndTellsNobody) {
    auto other = AlertPopup::makeText(*root, "먼저 연 상자", 2);
    auto box = AlertPopup::makeText(*root, "닉네임을 입력해 주세요.", 1);
    record(*box);
    ASSERT_TRUE(h.tap("btn_close"));
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->alertPopup_mc()->parent(), nullptr);
    EXPECT_EQ(box->popupBg_mc()->parent(), nullptr);
    EXPECT_TRUE(events.empty());
    // The owner's later end() leaves the other box alone.
    box->end();
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
    EXPECT_EQ(other->alertPopup_seq, 0u);
    EXPECT_EQ(other->alertPopup_mc()->parent(), root.get());
}

TEST_F(AlertTest, AnEmptyTextStillGivesWorkingButtons) {
    auto box = AlertPopup::makeText(*root, "", 2);
    record(*box);
    EXPECT_EQ(box->alertPopup_mc()->find<platform::TextField>("txt")->text(), "");
    ASSERT_TRUE(h.tap("btn_ok"));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AlertTest, TheLaterBoxCoversTheEarlierUntilItEnds) {
    auto first = AlertPopup::makeText(*root, "첫째", 2);
    auto second = AlertPopup::makeText(*root, "둘째", 3);
    record(*first);
    EXPECT_FALSE(h.tap("root.alertPopup_mc.btn_ok"));  // covered by the second box's background
    EXPECT_TRUE(events.empty());
    second->end();
    EXPECT_TRUE(h.tap("root.alertPopup_mc.btn_ok")) << h.lastError();
    EXPECT_EQ(events, std::vector<std::string>{"btn_ok"});
}

TEST_F(AlertTest, TheTextSitsInTheMiddleOfItsBandAndALongTextGrowsBothWays) {
    auto drawn = drawnTxt(2);
    const double h0 = std::trunc(drawn->height());
    const double y0 = drawn->y();
    const double bandMiddle = y0 + h0 / 2;

    auto shortBox = AlertPopup::makeText(*root, "저장했어요.", 2);
    auto shortTxt = shortBox->alertPopup_mc()->find<platform::TextField>("txt");
    EXPECT_EQ(shortTxt->numLines(), 1);
    EXPECT_LT(shortTxt->height(), h0);
    EXPECT_NEAR(shortTxt->y(), y0 + (h0 - shortTxt->height()) / 2, 1e-9);
    EXPECT_NEAR(shortTxt->y() + shortTxt->height() / 2, bandMiddle, 1e-9);
    EXPECT_NEAR(shortTxt->width(), drawn->width(), 1e-9);  // only the height follows the text

    // Five lines outgrow the band but fit the box's white panel (more are cut to it, below).
    std::string many;
    for (int i = 0; i < 4; ++i) many += "학습파일을 다운로드 합니다.\n";
    many += "다운로드 용량: 약14MB";
    auto longBox = AlertPopup::makeText(*root, many, 3);
    auto longTxt = longBox->alertPopup_mc()->find<platform::TextField>("txt");
    EXPECT_EQ(longTxt->text(), many);
    ASSERT_GT(longTxt->height(), h0);
    const double growth = longTxt->height() - h0;
    EXPECT_NEAR(longTxt->y(), y0 - growth / 2, 1e-9);
    // The box is centred by its size, its text included.
    auto& mc = *longBox->alertPopup_mc();
    EXPECT_NEAR(mc.y(), (1920 - mc.height()) / 2, 1e-9);
}

TEST_F(AlertTest, MovesBringABoxOnADisplacedClipBackToTheStage) {
    struct Case {
        double pageX, pageY;
        std::int32_t dx, dy;
    };
    for (const Case c : {Case{0, 83, 0, -83}, Case{-58, 630, 58, -630}}) {
        SCOPED_TRACE(std::to_string(c.pageX) + "," + std::to_string(c.pageY));
        auto page = pageAt(c.pageX, c.pageY);
        auto box = AlertPopup::makeText(*page, "친구 신청을 보냈어요.", 2);
        if (c.dx) box->moveX(c.dx);
        box->moveY(c.dy);
        const auto bg = box->popupBg_mc()->getBounds(nullptr);
        EXPECT_NEAR(bg.x, 0, 1e-9);
        EXPECT_NEAR(bg.y, 0, 1e-9);
        EXPECT_NEAR(bg.width, 1080, 1e-9);
        EXPECT_NEAR(bg.height, 1920, 1e-9);
        const auto b = box->alertPopup_mc()->getBounds(nullptr);
        EXPECT_NEAR(b.x + b.width / 2, 540, 1e-6);
        EXPECT_NEAR(b.y + b.height / 2, 960, 1e-6);
        box->end();
        root->removeChild(page.get());
    }
}

// A page left while a kind-1 box that nobody holds is open: the page clip is destroyed with
// the box on it. The box stays in the list and must never reach into the gone clip.
TEST_F(AlertTest, ABoxLeftOnADiscardedPageNeverTouchesIt) {
    auto page = pageAt(0, 0);
    std::weak_ptr<AlertPopup> left = AlertPopup::makeText(*page, "이미 친구예요.", 1);
    auto later = AlertPopup::makeText(*root, "다음 상자", 2);
    root->removeChild(page.get());
    std::weak_ptr<platform::MovieClip> pageGone = page;
    page.reset();
    ASSERT_TRUE(pageGone.expired());

    auto box = left.lock();
    ASSERT_TRUE(box);
    EXPECT_EQ(AlertPopup::alertPopup_ar().size(), 2u);
    EXPECT_EQ(box->alertPopup_mc()->parent(), nullptr);
    // Ending it now (an owner that kept it, or a reset) touches nothing that is gone.
    box->end();
    box->end();
    EXPECT_EQ(later->alertPopup_seq, 0u);
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
    EXPECT_EQ(later->alertPopup_mc()->parent(), root.get());
    h.frames(2);
}

}  // namespace
