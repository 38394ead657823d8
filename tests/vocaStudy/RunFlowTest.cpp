// A child goes through word-study runs headless: the start, the check list, the pre-tests,
// the flash cards and the tests, the end request and the result screen.
#include "VocaStudyFixture.h"

#include "platform/Digest.h"
#include "vocaStudyPac/EndPage.h"
#include "vocaStudyPac/FlashCard.h"
#include "vocaStudyPac/CheckListPage.h"
#include "com/tavrin/PexorUtil.h"
#include "vocaStudyPac/Exchange.h"

namespace vocatest {
namespace {

using vocaStudyPac::EndPage;

// Tests build this as a local object instead of using TEST_F, so a case loop can make a fresh one
// each time. The helpers use ASSERT macros, and a failed one returns from the helper alone: the
// calling test carries on with its next line.
struct RunFlowTest : VocaStudyFixture {
    // Set this before startAndCheck, which reads it when it registers the server rules. Setting it
    // later leaves the default success reply in place.
    bool ownEndRule = false;  // the test answers the end itself
    // Read when startAndCheck registers the start rule, so a test that wants other rewards must
    // assign it first.
    std::string startReply = startXml();
    // Takes the run from its start page to the popup after the check list and leaves that popup
    // open, so the caller's next move is nextStep. The numbers in marked are the positions of the
    // words to tap as known. With all ten marked the run goes on to the pre-tests, with none it
    // goes to the flash cards.
    void startAndCheck(const std::vector<int>& marked) {
        // The rules have to stand before the tap on btn_start, because that tap sends the start
        // request.
        h.net().on(VocaStudy::VOCASTUDY_START).reply(200, startReply);
        if (!ownEndRule) h.net().on(VocaStudy::VOCASTUDY_END).reply(200, endXml());
        ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.btn_start"));
        ASSERT_TRUE(until([&] { return node("step_mc") != nullptr; })) << "no start popup";
        ASSERT_TRUE(nextStep());
        ASSERT_EQ(inner(), VocaStudy::CHECKLIST_PAGE);
        h.frames(8);
        for (int i : marked)
            ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know"));
        ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.bgPaper_m.btn_ok"));
        // The start popup had the same node name. This wait means the check list's own popup,
        // since nextStep has already moved the run past the first one.
        ASSERT_TRUE(until([&] { return node("step_mc") != nullptr; }));
    }
};

void perfectRun(RunFlowTest& f);
TEST(VocaStudyRun, APerfectFastRunFromTheHomePage) {
    RunFlowTest f;
    perfectRun(f);
}

void perfectRun(RunFlowTest& f) {
    auto& h = f.h;
    auto& doc = f.doc;
    // The last argument is the page the exit button must lead back to; the final check of this run
    // relies on it.
    f.startRun(2, 5, 2, Tamsel::MAIN_PAGE);
    f.startAndCheck({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(VocaStudy::run.preTestWord_ar.size(), 10u);
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST1_PAGE);
    h.frames(3);
    f.answerAll();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST2_PAGE);
    f.answerAll();
    ASSERT_TRUE(f.until([&] { return f.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));
    EXPECT_EQ(VocaStudy::run.score, 306100);
    // Ten words in two pre-tests, each right at the first try: 20 picks at 5 points make 100.
    EXPECT_EQ(VocaStudy::run.percentScore, 100);
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }));
    const auto sent = h.net().requestsTo(VocaStudy::VOCASTUDY_END);
    ASSERT_EQ(sent.size(), 1u);
    // Looks a form field up by name in the one request sent. A missing field gives an empty
    // string, so the comparison fails instead of reading past the form.
    auto field = [&](const char* k) {
        for (auto& [n, v] : sent[0].form)
            if (n == k) return v;
        return std::string();
    };
    EXPECT_EQ(field("point"), "100");
    EXPECT_EQ(field("getStar"), "3");
    // The hashed text ends with the point 100 and the star count 3 checked just above, so a change
    // to either value changes the key as well.
    EXPECT_EQ(field("key"), platform::sha256Hex("51003"));
    const VocaRecord* rec = doc->jindo->getVocaRecord(2, 5);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 1u);
    EXPECT_EQ(rec->reNum, 1u);
    // The 1000 coins the child starts with plus the reply's 3000. They are already credited here,
    // before a box is opened: the boxes only show what was won.
    EXPECT_EQ(Tamsel::getCoin(), 4000);
    // This raw pointer owns nothing, so use it only while the run still holds the page. A null
    // result means that another kind of page is up.
    auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->variant(), EndPage::Variant::Boxes);
    // Two rewards: two boxes opened, the four others reveal decoys, the popup, the exit.
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }));  // the paper's cue
    // The order of the taps decides what shows, not the box number: box 4 is opened first and gets
    // the first reward, 3,000 coins, and box 1 gets the second, 2 rubies.
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_4"));
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_1"));
    // The button can be in the tree while still hidden, so its presence alone would end the wait
    // too early. The longer limit leaves time for the whole reveal.
    ASSERT_TRUE(f.until(
        [&] { return f.node("voca_result.bgPaper_m.btn_out") && f.node("voca_result.bgPaper_m.btn_out")->visible(); },
        900));
    h.frames(20);
    EXPECT_EQ(f.text("voca_result.content_m._mc.box_m.box_4._mc.txt_m.txt"), "3,000코인");
    EXPECT_EQ(f.text("voca_result.content_m._mc.box_m.box_1._mc.txt_m.txt"), "2루비");
    EXPECT_EQ(f.text("voca_result.content_m.rs_popup.rs_content_m.cookieTxt.txt"), "30쿠키");
    ASSERT_TRUE(f.tapWhenThere("voca_result.bgPaper_m.btn_out"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

using vocaStudyPac::FlashCard;

// Adds what the longer runs need: typing through the flash cards and reading what the end request
// carried.
struct LoopRun : RunFlowTest {
    // Looked up afresh at each call, because the page changes under the test. Null means there is
    // no run or the current page is not the flash cards, and typeAllCards uses that to stop.
    FlashCard* card() const { return run() ? dynamic_cast<FlashCard*>(run()->currentPage().get()) : nullptr; }
    // Types every card's word on the keys, card after card, until the popup comes.
    void typeAllCards() {
        while (card() && card()->curSeq < card()->totalSeq) {
            const auto seq = card()->curSeq;
            ASSERT_TRUE(until([&] { return card()->keyboardEnabled(); })) << "keyboard never came";
            // A copy, taken before the first key is tapped, so the letters stay those of this card
            // even when the last tap moves the page to the next one.
            const std::string word = words().word_ar[static_cast<std::size_t>(card()->currentWord())];
            for (char c : word) {
                // Characters outside a to z get no tap. A word such as "ice cream" would be typed
                // as its eight letters, without the space.
                if (c < 'a' || c > 'z') continue;
                // The keys are named by their position in KEY_LETTERS, not by their letter, so the
                // index found here completes the node's name.
                const auto k = std::string(FlashCard::KEY_LETTERS).find(c);
                ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.keyboard_m._mc.key_" + std::to_string(k)));
            }
            // Waits for the card to change before the loop reads curSeq again; otherwise the same
            // word would be typed twice. After the last card the page itself may be gone, which
            // counts as closed too.
            ASSERT_TRUE(until([&] { return !card() || card()->curSeq != seq; }, 900)) << "card did not close";
        }
    }
    // Reads the latest end request. An empty string stands both for no request and for a field
    // that was not sent.
    std::string sentField(const char* k) {
        const auto sent = h.net().requestsTo(VocaStudy::VOCASTUDY_END);
        if (sent.empty()) return "";
        for (auto& [n, v] : sent.back().form)
            if (n == k) return v;
        return "";
    }
};

TEST(VocaStudyRun, NothingMarkedAndAMissInEachTestLoopsBackToTheCards) {
    LoopRun f;
    auto& h = f.h;
    Tamsel::pageY = 0;
    f.startRun(1, 2, 1, Tamsel::VOCASTUDY_PAGE);
    // Moves pageY away from 0 once the run is open. Without this the 0 expected at the end would
    // hold even if nothing had touched the value.
    Tamsel::pageY = -480;  // where the chooser stood
    f.startAndCheck({});
    // With no word marked as known, all ten go to study and the pre-tests are passed over.
    EXPECT_EQ(VocaStudy::run.studyWord_ar, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::FLASHCARD_PAGE);
    h.frames(30);
    f.typeAllCards();
    EXPECT_EQ(VocaStudy::run.score, 12000);  // ten cards at 1200
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST1_PAGE);
    // The predicate names the words to miss. Word 3 is first picked wrong and then right on its
    // retry, which costs one of the five hearts.
    f.answerAll([](std::int32_t w) { return w == 3; });
    EXPECT_EQ(VocaStudy::run.heart, 4u);
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST2_PAGE);
    h.frames(20);
    f.answerAll([](std::int32_t w) { return w == 7; });
    // The misses of both tests are gathered for the next cycle, so its cards and tests deal with
    // words 3 and 7 alone.
    EXPECT_EQ(VocaStudy::run.studyWord_ar, (std::vector<std::int32_t>{3, 7}));
    const std::int32_t pointsAfterFirstCycle = VocaStudy::run.percentScore;
    // A word right at once gives 5 points, one right on its retry 3. Test 1 asks ten words: 9 x 5
    // + 3 = 48. Test 2 leaves out word 3, missed before, and asks nine: 8 x 5 + 3 = 43. Together
    // that is 91.
    EXPECT_EQ(pointsAfterFirstCycle, 9 * 5 + 3 + 8 * 5 + 3);
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::FLASHCARD_PAGE);
    const std::int32_t scoreBefore = VocaStudy::run.score;
    f.typeAllCards();
    EXPECT_EQ(VocaStudy::run.score, scoreBefore);  // a second flash-card page scores nothing
    // A missing node turns into -1, so the test reports a wrong frame instead of dereferencing
    // null.
    EXPECT_EQ(
        f.node("vocaStudy_mc.page_m.content_m.sentenceBox_m.ox_m")
            ? std::dynamic_pointer_cast<platform::MovieClip>(f.node("vocaStudy_mc.page_m.content_m.sentenceBox_m.ox_m"))
                  ->currentFrame()
            : -1,
        3);
    ASSERT_TRUE(f.nextStep());
    f.answerAll();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST2_PAGE);
    f.answerAll();
    EXPECT_EQ(VocaStudy::run.percentScore, pointsAfterFirstCycle);  // later cycles give no points
    ASSERT_TRUE(f.nextStep());  // all clear: the end request
    ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }));
    EXPECT_EQ(f.sentField("point"), std::to_string(pointsAfterFirstCycle));
    EXPECT_EQ(f.sentField("getStar"), "2");  // three hearts left
    auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->variant(), EndPage::Variant::NoBox);
    ASSERT_TRUE(f.tapWhenThere("voca_result.bgPaper_m.btn_out"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    EXPECT_EQ(Tamsel::pageY, 0);  // the chooser took its saved place
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

// In Test1 a right pick while the count is at 50 is fast, at 49 it is not; after a miss the
// retry keeps one timer running (the count falls by ten a second, not twenty).
TEST(VocaStudyRun, PicksAtFiftyAndFortyNineAndOneTimerAfterARetry) {
    LoopRun f;
    auto& h = f.h;
    f.startRun(1, 3, 1);
    f.startAndCheck({});
    ASSERT_TRUE(f.nextStep());
    f.typeAllCards();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST1_PAGE);
    // The gain comes back through a reference because ASSERT macros compile only in functions that
    // return void.
    auto pickRightAt = [&](std::uint32_t at, std::int32_t& gained) {
        const auto seq = f.quiz()->curSeq;
        // Waits for the exact count. That works because the polling is finer than the tenth of a
        // second one count lasts; a coarser step could jump over the value.
        ASSERT_TRUE(f.until([&] { return f.quiz()->time() == at; }, 1200)) << at;
        const std::int32_t before = VocaStudy::run.score;
        ASSERT_TRUE(f.pickRight());
        // The score is read only after the word has changed, so the pick's whole gain is in it and
        // the next call begins on a new word.
        ASSERT_TRUE(f.until([&] { return f.quiz()->curSeq != seq; }, 300));
        gained = VocaStudy::run.score - before;
    };
    // n = 1.2 at level 1: 1200 a right pick, +500 when fast, +1000 x comboNum from the second.
    std::int32_t gained = 0;
    // The first right pick has no combo yet: 1200 + 500 for speed = 1700.
    pickRightAt(50, gained);
    EXPECT_EQ(gained, 1200 + 500);
    // The second pick in a row has comboNum 2, which adds 2000. At 49 the 500 for speed is gone,
    // so the gain is 3200.
    pickRightAt(49, gained);
    EXPECT_EQ(gained, 1200 + 2000);
    // A miss, the retry, then a second of the clock.
    ASSERT_TRUE(f.until([&] { return f.quiz()->time() < 90; }, 300));
    ASSERT_TRUE(f.pickWrong());
    // Two things must hold: the miss is counted, and the right answer is on a slot again for the
    // retry.
    ASSERT_TRUE(f.until([&] { return f.quiz()->falseNum == 1 && f.slotShowing(f.rightText()) >= 0; }));
    h.frames(60);  // the mark plays out and the retry starts
    const auto t0 = f.quiz()->time();
    // The next second takes ten off the count. Starting above 20 keeps the clock from running out,
    // and perhaps starting over, inside the measured span.
    ASSERT_GT(t0, 20u);
    h.advance(1000);
    EXPECT_EQ(t0 - f.quiz()->time(), 10u);
}

// Up to the perfect popup's button: all marked, all right, fast.
void toPerfectButton(RunFlowTest& f) {
    // Stops with the perfect popup open; the caller's nextStep then sends the end request. Set
    // ownEndRule and startReply before calling this, because startAndCheck reads them on the way.
    f.startRun(2, 5, 3);
    f.startAndCheck({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(f.nextStep());
    f.answerAll();
    ASSERT_TRUE(f.nextStep());
    f.answerAll();
    ASSERT_TRUE(f.until([&] { return f.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));
}

TEST(VocaStudyRun, AnEndThatFailsOffersABoxWhoseOkSendsItAgain) {
    RunFlowTest f;
    auto& h = f.h;
    f.ownEndRule = true;
    // The answers are used up in order, one for each request: four failures for the first sending
    // and its three resends, then the success that the box's button gets.
    h.net()
        .on(VocaStudy::VOCASTUDY_END)
        .fail("connection refused")
        .fail("connection refused")
        .fail("connection refused")
        .fail("connection refused")
        .reply(200, endXml());
    toPerfectButton(f);
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return !AlertPopup::alertPopup_ar().empty(); }, 300));
    EXPECT_EQ(h.net().requestsTo(VocaStudy::VOCASTUDY_END).size(), 4u);  // the channel's three resends
    EXPECT_EQ(AlertPopup::alertPopup_ar().back()->str(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_NE(f.inner(), VocaStudy::END_PAGE);
    // Read after the failures, so the sum at the end shows that the fifth request credits the 3000
    // coins once.
    const std::int32_t coins = Tamsel::getCoin();
    ASSERT_TRUE(f.tapWhenThere("btn_ok"));
    ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }, 300));
    EXPECT_EQ(h.net().requestsTo(VocaStudy::VOCASTUDY_END).size(), 5u);
    EXPECT_EQ(Tamsel::getCoin(), coins + 3000);
}

TEST(VocaStudyRun, AReplyAfterTheRunWasLeftDoesNothing) {
    RunFlowTest f;
    auto& h = f.h;
    f.ownEndRule = true;
    // The delay keeps the reply pending while the test leaves the run.
    h.net().on(VocaStudy::VOCASTUDY_END).reply(200, endXml()).delay(5000);
    toPerfectButton(f);
    ASSERT_TRUE(f.nextStep());
    h.frames(5);
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(f.tapWhenThere("popup_mc.btn_yes"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    const std::int32_t coins = Tamsel::getCoin();
    // Goes past the reply's 5000 ms delay, so a reply still being listened for would have come by
    // now and changed the coins or the page.
    h.advance(6000);
    h.frames(30);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::getCoin(), coins);  // the cancelled request credits nothing here
}

// Each case must leave the child on the start page with no start popup and no loading overlay.
// They differ in whether a toast tells why: a reply for another member is dropped silently.
TEST(VocaStudyRun, StartRepliesThatDoNotStartTheRun) {
    struct Case {
        const char* what;
        std::string xml;
        bool toast;
    } cases[] = {
        {"refused", "<DATA><RS>false</RS><MSG>준비 중인 단원이에요.</MSG></DATA>", true},
        {"another member", startXml(43), false},
        {"nine words",
         [] {
             // Cuts from the first wordInfo tag up to the second, which removes one whole word and
             // leaves nine. If the tag were missing from the fixture's reply, erase would throw,
             // so the case cannot quietly test an unchanged reply.
             std::string s = startXml();
             const auto a = s.find("<wordInfo>"), b = s.find("<wordInfo>", a + 1);
             return s.erase(a, b - a);
         }(),
         true},
        {"no ^",
         [] {
             // Drops only the ^ after the word. If "$book^" were no longer in the reply, replace
             // would throw instead of leaving a good reply in the case.
             std::string s = startXml();
             return s.replace(s.find("$book^"), 6, "$book");
         }(),
         true},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case: the toast list is static, and the second case expects it
        // empty right after one that filled it.
        RunFlowTest f;
        auto& h = f.h;
        f.startRun(1, 1, 2);
        h.net().on(VocaStudy::VOCASTUDY_START).reply(200, c.xml);
        ASSERT_TRUE(f.tapWhenThere("vocaStudy_mc.page_m.btn_start")) << c.what;
        h.frames(60);
        EXPECT_FALSE(f.run()->popup(VocaStudy::START_END)) << c.what;
        // The overlay's node may still be found after use. It counts as gone when it is hidden or
        // has no parent.
        EXPECT_FALSE(f.node("loading_mc") && f.node("loading_mc")->visible() && f.node("loading_mc")->parent())
            << c.what;
        EXPECT_EQ(!com::tavrin::Toast::toast_ar().empty(), c.toast) << c.what;
        EXPECT_EQ(f.inner(), VocaStudy::START_PAGE) << c.what;
    }
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

TEST(VocaStudyRun, HeartsRunOutByTimeOutsAndTheRunStillEnds) {
    LoopRun f;
    auto& h = f.h;
    f.startRun(1, 2, 2, Tamsel::MAIN_PAGE);
    f.startAndCheck({});
    ASSERT_TRUE(f.nextStep());
    f.typeAllCards();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST1_PAGE);
    // Every word times out, then is picked right: a heart and 300 points each time.
    while (f.quiz() && f.quiz()->curSeq < f.quiz()->totalSeq) {
        // Fetched again for each word, since the page may be replaced after the last one.
        auto* q = f.quiz();
        const auto seq = q->curSeq;
        ASSERT_TRUE(f.until([&] { return q->clockRunning(); }));
        const std::int32_t before = VocaStudy::run.score;
        // The count falls by ten a second, so 10100 ms is 101 ticks: enough for the word's clock
        // to run out once. The check for exactly one miss also shows that the retry's clock has
        // not run out as well.
        h.advance(10100);
        ASSERT_EQ(q->falseNum, 1u) << "no time-out at word " << seq;
        // The score stops at zero: from 200 points a time-out leaves 0, not -100.
        EXPECT_EQ(VocaStudy::run.score, std::max(0, before - 300));
        ASSERT_TRUE(f.pickRight());
        h.frames(40);
    }
    // Ten misses against five hearts: the count must stay at zero after the fifth, since an
    // unsigned value taken lower would wrap to a huge number.
    EXPECT_EQ(VocaStudy::run.heart, 0u);
    // Test 2 asks only the words that came through Test 1 without a miss, so here it has none and
    // the run goes straight back to the cards.
    EXPECT_TRUE(VocaStudy::run.test2Word_ar.empty());
    ASSERT_TRUE(f.nextStep());  // back to the cards: every word was missed
    ASSERT_EQ(f.inner(), VocaStudy::FLASHCARD_PAGE);
    f.typeAllCards();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::TEST1_PAGE);
    // A later visit: a time-out still costs 300.
    {
        auto* q = f.quiz();
        ASSERT_TRUE(f.until([&] { return q->clockRunning(); }));
        const std::int32_t before = VocaStudy::run.score;
        h.advance(10100);
        EXPECT_EQ(VocaStudy::run.score, std::max(0, before - 300));
    }
    f.answerAll();
    // The timed-out word needs another cycle, so the loop does whatever the current page asks for.
    // The limit of eight makes a run that never ends fail at the check below instead of hanging.
    for (int loop = 0; loop < 8 && f.inner() != VocaStudy::END_PAGE; ++loop) {
        ASSERT_TRUE(f.nextStep());
        if (f.inner() == VocaStudy::FLASHCARD_PAGE)
            f.typeAllCards();
        else if (f.quiz())
            f.answerAll();
        // The result is ignored on purpose: not being on the end page yet is the normal case, and
        // the loop then takes the next step.
        f.until([&] { return f.inner() == VocaStudy::END_PAGE; }, 60);
    }
    ASSERT_EQ(f.inner(), VocaStudy::END_PAGE);
    EXPECT_EQ(f.sentField("getStar"), "0");
    EXPECT_FALSE(VocaStudy::run.isClear);
    EXPECT_FALSE(f.doc->jindo->getVocaRecord(1, 2));  // not cleared: no progress
    EXPECT_EQ(Tamsel::getCoin(), 1000 + 3000);  // the reply's coins count all the same
    auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->variant(), EndPage::Variant::Fail);
    h.frames(40);
    EXPECT_EQ(f.text("voca_result.content_m._mc.getNum_m.txt"), "500개");
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

// The values sit on both sides of each threshold. In mode 2, r 399 gives 2000 and r 400 gives
// 3000; the next steps are at 640 and 760. In mode 3 they are at 700, 880, 950 and 990. A
// threshold moved by one fails here.
TEST(VocaStudyResult, DecoyAmountsByRewardMode) {
    struct Case {
        std::uint32_t mode;
        std::int32_t r, amount;
    } cases[] = {{2, 399, 2000},  {2, 400, 3000},  {2, 639, 3000},  {2, 640, 5000}, {2, 759, 5000}, {2, 760, 7000},
                 {2, 799, 7000},  {3, 699, 3000},  {3, 700, 5000},  {3, 879, 5000}, {3, 880, 7000}, {3, 949, 7000},
                 {3, 950, 10000}, {3, 989, 10000}, {3, 990, 20000}, {3, 999, 20000}};
    for (const Case& c : cases) EXPECT_EQ(EndPage::decoyAmount(c.mode, c.r), c.amount) << c.mode << " " << c.r;
}

TEST(VocaStudyRun, ThePausedCheckListClockHoldsItsCount) {
    RunFlowTest f;
    auto& h = f.h;
    f.startRun(1, 1, 2);
    h.net().on(VocaStudy::VOCASTUDY_START).reply(200, startXml());
    ASSERT_TRUE(f.tapWhenThere("vocaStudy_mc.page_m.btn_start"));
    ASSERT_TRUE(f.nextStep());
    auto* check = dynamic_cast<vocaStudyPac::CheckListPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(check);
    ASSERT_TRUE(f.until([&] { return check->time() < 299; }));  // the clock runs from the paper's cue
    // While the app is inactive the clock must stand still, so the 20 seconds that follow take
    // nothing off the count.
    h.deactivate();
    const auto held = check->time();
    h.advance(20000);
    EXPECT_EQ(check->time(), held);
    h.activate();
    // One count lasts 100 ms, so this stops 150 ms before the count held at the pause is used up.
    // With 298 held it is 29650 ms, and the page must still be open.
    h.advance(static_cast<std::int64_t>(held) * 100 - 150);
    EXPECT_EQ(f.inner(), VocaStudy::CHECKLIST_PAGE);
    EXPECT_FALSE(f.run()->popup(VocaStudy::CHECK_END));
    // Now 250 ms past the expected end, which leaves room for a tick that was partly over at the
    // pause.
    h.advance(400);
    EXPECT_TRUE(f.run()->popup(VocaStudy::CHECK_END));  // the time-out on its 300th unpaused tick
    // Running out of time with nothing marked counts like pressing OK with nothing marked: all ten
    // words are to be studied.
    EXPECT_EQ(VocaStudy::run.studyWord_ar.size(), 10u);
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

TEST(VocaStudyResult, TheKthBoxOpenedShowsTheKthRewardAndDecoysFillTheRest) {
    RunFlowTest f;
    auto& h = f.h;
    // KIND 1 shows as coins and KIND 2 as rubies. The amounts differ from the default reply's, so
    // the box texts checked below can only come from this list.
    f.startReply = startXml(42,
                            "<SuccessRewardList><REWARD><KIND>1</KIND><NUM>4000</NUM></REWARD>"
                            "<REWARD><KIND>2</KIND><NUM>1</NUM></REWARD><REWARD><KIND>1</KIND><NUM>6500</NUM></REWARD>"
                            "</SuccessRewardList><FailRewardList/>");
    toPerfectButton(f);
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }));
    for (int b : {4, 1, 5}) ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_" + std::to_string(b)));
    auto box = [&](int b) { return "voca_result.content_m._mc.box_m.box_" + std::to_string(b); };
    ASSERT_TRUE(f.until(
        [&] {
            auto o = f.node("voca_result.bgPaper_m.btn_out");
            return o && o->visible();
        },
        900));
    h.frames(5);
    EXPECT_EQ(f.text(box(4) + "._mc.txt_m.txt"), "4,000코인");
    EXPECT_EQ(f.text(box(1) + "._mc.txt_m.txt"), "1루비");
    EXPECT_EQ(f.text(box(5) + "._mc.txt_m.txt"), "6,500코인");
    auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(end);
    // The three boxes that were not tapped. Their amounts are drawn at random, so the check is for
    // the decoy frame and the coin unit instead of a fixed number.
    for (int b : {0, 2, 3}) {
        auto c = std::dynamic_pointer_cast<platform::MovieClip>(f.node(box(b)));
        EXPECT_EQ(c->currentFrame(), 6) << b;  // a decoy
        EXPECT_NE(f.text(box(b) + "._mc.txt_m.txt").find("코인"), std::string::npos) << b;
    }
    // The decoys went to the unopened boxes lowest first: the last decoy drawn is box 3's.
    EXPECT_EQ(f.text(box(3) + "._mc.txt_m.txt"), com::tavrin::PexorUtil::insertComma(end->decoys()[0]) + "코인");
    auto content =
        std::dynamic_pointer_cast<platform::MovieClip>(f.node("voca_result.content_m.rs_popup.rs_content_m"));
    EXPECT_EQ(content->currentFrame(), 2);  // no cookie line with three rewards
}

TEST(VocaStudyResult, LeavingTheRunMidRevealStopsEveryCue) {
    RunFlowTest f;
    auto& h = f.h;
    toPerfectButton(f);
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }));
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_0"));
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_1"));
    // Ten frames in, the reveal is still running, and that is when the child leaves.
    h.frames(10);
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(f.tapWhenThere("popup_mc.btn_yes"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // Gives leftover frame cues and timers time to fire, so one that still ran on the closed
    // screen would do so within this test.
    h.frames(200);
    h.advance(3000);
    EXPECT_FALSE(f.node("voca_result"));
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

// The button of the popup over the page, whichever popup it is; "" when none is there.
std::string popupButton(RunFlowTest& f) {
    // The button's path differs between popups, so the known ones are tried in turn. The test
    // keeps the path to tap the same button again later.
    f.until([&] { return f.node("step_mc.bgPaper_m") != nullptr; });
    // The frame advances after the body, so a button already there is found without letting time
    // pass.
    for (int i = 0; i < 300; ++i, f.h.frames(1))
        for (const char* b :
             {"step_mc.bgPaper_m.btn_start", "step_mc.bgPaper_m._mc.btn_start", "step_mc.bgPaper_m._mc.btn_next"})
            if (f.node(b)) return b;
    return "";
}

TEST(VocaStudyRun, ARefusedEndLetsTheButtonSendOnceMore) {
    RunFlowTest f;
    auto& h = f.h;
    f.ownEndRule = true;
    h.net()
        .on(VocaStudy::VOCASTUDY_END)
        .reply(200, "<DATA><RS>false</RS><MSG>잠시 후 다시 시도해 주세요.</MSG></DATA>")
        .reply(200, endXml());
    toPerfectButton(f);
    const std::string button = popupButton(f);
    ASSERT_FALSE(button.empty());
    const std::int32_t coins = Tamsel::getCoin();
    ASSERT_TRUE(f.nextStep());
    h.tap(button);  // a second tap while the end is on its way (under the overlay) sends nothing
    // Waiting for the request alone is not enough: the overlay going away shows that the refusal
    // has been handled and the button can be tapped again.
    ASSERT_TRUE(
        f.until([&] { return h.net().requestsTo(VocaStudy::VOCASTUDY_END).size() == 1 && !h.exists("loading_mc"); }));
    h.frames(30);
    EXPECT_EQ(h.net().requestsTo(VocaStudy::VOCASTUDY_END).size(), 1u);  // a refusal is not resent by itself
    EXPECT_NE(f.inner(), VocaStudy::END_PAGE);
    EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());  // the refusal is a toast, not a box
    EXPECT_EQ(Tamsel::getCoin(), coins);
    // The popup's button takes one more tap, and only one.
    ASSERT_TRUE(h.tap(button)) << h.lastError();
    // The result of this tap is ignored; the count of two requests below shows that it sent
    // nothing.
    h.tap(button);
    ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }, 300));
    h.frames(30);
    const auto sent = h.net().requestsTo(VocaStudy::VOCASTUDY_END);
    ASSERT_EQ(sent.size(), 2u);
    // The second sending carries the same result as the first, so a refusal neither changes the
    // points nor makes a new key.
    EXPECT_EQ(sent[1].field("point"), sent[0].field("point"));
    EXPECT_EQ(sent[1].field("key"), sent[0].field("key"));
    EXPECT_EQ(Tamsel::getCoin(), coins + 3000);
}

// A reply with no success reward shows no boxes and lets the child out at the paper's cue;
// one with seven plays the box game with the first five, the k-th box opened showing the
// k-th reward, and no decoy left over.
TEST(VocaStudyResult, NoSuccessRewardOrMoreThanFive) {
    for (int rewards : {0, 7}) {
        SCOPED_TRACE(rewards);
        RunFlowTest f;
        auto& h = f.h;
        std::string list = "<SuccessRewardList>";
        for (int i = 1; i <= rewards; ++i)
            list += "<REWARD><KIND>1</KIND><NUM>" + std::to_string(i * 1000) + "</NUM></REWARD>";
        // The fail list stays empty in both cases, so only the number of success rewards differs.
        f.startReply = startXml(42, list + "</SuccessRewardList><FailRewardList/>");
        toPerfectButton(f);
        ASSERT_TRUE(f.nextStep());
        ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }));
        auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
        ASSERT_TRUE(end);
        auto out = [&] {
            auto o = f.node("voca_result.bgPaper_m.btn_out");
            return o && o->visible();
        };
        if (rewards == 0) {
            EXPECT_EQ(end->variant(), EndPage::Variant::NoBox);
            auto title = std::dynamic_pointer_cast<platform::MovieClip>(f.node("voca_result.bgPaper_m.title_m"));
            // The title is absent until the paper's cue, so the lookup is repeated inside the wait
            // and the found node is kept for the frame check.
            ASSERT_TRUE(f.until([&] {
                return title = std::dynamic_pointer_cast<platform::MovieClip>(f.node("voca_result.bgPaper_m.title_m")),
                       title != nullptr;
            }));
            ASSERT_TRUE(f.until(out, 300));
            EXPECT_EQ(title->currentFrame(), 3);  // cleared, without boxes
        } else {
            EXPECT_EQ(end->variant(), EndPage::Variant::Boxes);
            auto box = [&](int b) { return "voca_result.content_m._mc.box_m.box_" + std::to_string(b); };
            ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }));
            // Five taps use up the five rewards that count, so the sixth and seventh in the reply
            // have no box to show in.
            for (int b : {3, 0, 4, 1, 2}) ASSERT_TRUE(f.tapWhenThere(box(b)));
            ASSERT_TRUE(f.until(out, 1200));
            h.frames(5);
            // Counts the rewards in the order the boxes were opened: box 3 shows 1,000, box 0
            // shows 2,000, and so on to box 2 with 5,000.
            int k = 1;
            for (int b : {3, 0, 4, 1, 2})
                EXPECT_EQ(f.text(box(b) + "._mc.txt_m.txt"), com::tavrin::PexorUtil::insertComma(1000 * k++) + "코인")
                    << b;
            // Six boxes: the one left unopened shows the only decoy.
            ASSERT_EQ(end->decoys().size(), 1u);
            EXPECT_EQ(std::dynamic_pointer_cast<platform::MovieClip>(f.node(box(5)))->currentFrame(), 6);
            EXPECT_EQ(f.text(box(5) + "._mc.txt_m.txt"),
                      com::tavrin::PexorUtil::insertComma(end->decoys()[0]) + "코인");
            const std::string content = "voca_result.content_m.rs_popup.rs_content_m.";
            // The popup lists the rewards in the reply's order, whichever boxes they came out of.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(f.text(content + "txt_" + std::to_string(i)),
                          com::tavrin::PexorUtil::insertComma(1000 * (i + 1)) + "개");
        }
        ASSERT_TRUE(f.tapWhenThere("voca_result.bgPaper_m.btn_out"));
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    }
}

}  // namespace
}  // namespace vocatest

namespace vocatest {
namespace {

// The step popups' count line ("3개의 단어를 체크하였습니다.") stays in sight while the
// genie's balloon is up: a child saw the balloon cover it on the check list's and the
// pre-tests' results.
TEST(VocaStudyRun, TheStepPopupsCountLineIsNotUnderTheGeniesBalloon) {
    RunFlowTest f;
    f.startRun(1, 2, 2, Tamsel::MAIN_PAGE);
    const auto countLineClear = [&](const char* step) {
        ASSERT_TRUE(f.until([&] { return f.node("step_mc.change_box_m.txt_m.txt") != nullptr; })) << step;
        const auto line = f.node("step_mc.change_box_m.txt_m.txt");
        const auto balloon = f.node("step_mc.talkBox_m");
        ASSERT_TRUE(line && balloon) << step;
        // The balloon grows in once the box has faded in.
        ASSERT_TRUE(f.until([&] { return balloon->getBounds(nullptr).width >= 600; })) << step;
        EXPECT_NE(f.text("step_mc.change_box_m.txt_m.txt"), "") << step;
        // Both bounds are asked for with the same null target, so they are in the same coordinates
        // and can be compared.
        const platform::Rect a = line->getBounds(nullptr), b = balloon->getBounds(nullptr);
        // An empty rectangle overlaps nothing, so without this check a balloon that was not drawn
        // would pass.
        EXPECT_FALSE(b.empty()) << step;
        EXPECT_FALSE(a.intersects(b)) << step << ": the line at y " << a.y << ".." << a.bottom()
                                      << ", the balloon at y " << b.y << ".." << b.bottom();
    };
    // Eight words are marked and two are not, and one word is missed in each pre-test, so the run
    // goes through popups that have a count line to check.
    f.startAndCheck({0, 1, 2, 3, 4, 5, 6, 7});
    countLineClear("check list");
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST1_PAGE);
    f.h.frames(3);
    f.answerAll([](std::int32_t w) { return w == 1; });
    countLineClear("pre-test 1");
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST2_PAGE);
    f.answerAll([](std::int32_t w) { return w == 2; });
    countLineClear("pre-test 2");
}

}  // namespace
}  // namespace vocatest
