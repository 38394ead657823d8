// The review test on the service: a start only for a studied unit, rewards for a due review,
// the end's one-time credit, the word-study stage step and the review-test row.
#include "ServiceFixture.h"

namespace service::test {
namespace {

// Drives the review test through its start and end pages and then looks at the two records a unit
// can have: the word-study one and the review's own. start opens a run and gives the reward lists,
// end closes it with a key over the result, and the store or a new login shows what was saved. The
// tests rely on the demo member's prepared units, such as 2 and 3 being due and 4 studied today,
// and on unit 1 being unstudied for the fresh member.
class VocaFinalStudyTest : public ServiceFixture {
protected:
    std::unique_ptr<Replied> start(const Member& m, int level, int unit) {
        return post("/app/t9d/vocaFinalStudy/vocaFinalStudy_start.html",
                    {{"uIdx", std::to_string(m.uidx)},
                     {"uid", m.uid},
                     {"level", std::to_string(level)},
                     {"unit", std::to_string(unit)}});
    }
    std::unique_ptr<Replied> end(const Member& m, int level, int unit, int point, int stars) {
        // The key hashes unit, point and stars written one after another without a separator: unit
        // 3 with 100 points and 3 stars gives "31003".
        const std::string key =
            sha256Hex(std::to_string(unit) + std::to_string(point) + std::to_string(stars), HexCase::Lower);
        return post("/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html",
                    {{"uIdx", std::to_string(m.uidx)},
                     {"uid", m.uid},
                     {"level", std::to_string(level)},
                     {"unit", std::to_string(unit)},
                     {"point", std::to_string(point)},
                     {"getStar", std::to_string(stars)},
                     {"key", key}});
    }
    // Reads the balance from the store itself, so a credit is checked apart from what the reply
    // says.
    int64_t coins(const Member& m) { return svc_->store().userByIdx(m.uidx)->coin; }
    static int64_t coinSum(const Replied& r, const char* list) {
        int64_t c = 0;
        for (auto e : r.root().child(list).children("REWARD")) {
            // Only KIND 1 counts as coins; rewards of other kinds are left out of the sum.
            if (num(e, "KIND") == 1) c += num(e, "NUM");
        }
        return c;
    }
    // The "level|unit|" lines of a login's STUDY list.
    static std::vector<std::string> lines(const Replied& login, const char* list) {
        std::vector<std::string> out;
        for (auto u : login.root().child("STUDY").child(list).children("UNITINFO")) {
            out.emplace_back(u.text().get());
        }
        return out;
    }
};

TEST_F(VocaFinalStudyTest, StartNeedsAStudiedUnitAndRewardsOnlyADueReview) {
    const Member demo = member("demo", "demo1234");
    const Member fresh = member("fresh", "fresh1234");
    auto due = start(demo, 1, 3);  // stage 1, reached two days ago
    ASSERT_EQ(due->text("RS"), "true") << due->body;
    auto words = due->root().child("wordList").children("wordInfo");
    EXPECT_EQ(std::distance(words.begin(), words.end()), 10);
    EXPECT_TRUE(due->root().child("SuccessRewardList").child("REWARD"));
    EXPECT_TRUE(due->root().child("FailRewardList").child("REWARD"));
    EXPECT_TRUE(start(demo, 1, 2)->root().child("SuccessRewardList").child("REWARD"));

    // Studied today: a review without rewards.
    auto notDue = start(demo, 1, 4);
    EXPECT_EQ(notDue->text("RS"), "true");
    EXPECT_FALSE(notDue->root().child("SuccessRewardList").child("REWARD"));

    auto never = start(fresh, 1, 1);
    EXPECT_EQ(never->text("RS"), "false");
    EXPECT_FALSE(never->text("MSG").empty());
}

TEST_F(VocaFinalStudyTest, AClearStepsTheStudyRecordWritesTheReviewRowAndCreditsOnce) {
    const Member demo = member("demo", "demo1234");
    // A copy taken before the run. The assert below makes sure the unit is at stage 1, as the step
    // to 2 would prove nothing otherwise.
    const auto before = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 3);
    ASSERT_EQ(before.kind, 1);
    auto s = start(demo, 1, 3);
    const int64_t won = coinSum(*s, "SuccessRewardList");
    // Taken after the start and before the end, so the difference is the end's credit alone.
    const int64_t coins0 = coins(demo);
    auto r = end(demo, 1, 3, 100, 3);
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), won);
    EXPECT_EQ(num(r->root(), "getCookie"), 30);
    EXPECT_EQ(end(demo, 1, 3, 100, 3)->body, r->body);  // a resend credits nothing again
    EXPECT_EQ(coins(demo), coins0 + won);

    const auto after = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 3);
    EXPECT_EQ(after.kind, 2);
    EXPECT_EQ(after.reNum, before.reNum + 1);
    // The stage day moves to today, while endDate keeps the day stored before.
    EXPECT_EQ(after.stageDay, svc_->clock().todayDays());
    EXPECT_EQ(after.endDate, before.endDate);
    // The review's own row lives under another module. It begins with reNum 1 and carries the
    // stage just reached, 2.
    auto review = svc_->store().progressOf(demo.uidx, Module::VocaFinal, 1, 3);
    ASSERT_TRUE(review);
    EXPECT_EQ(review->kind, 2);
    EXPECT_EQ(review->reNum, 1);

    // The next login lists the review and no longer lists the unit as due.
    auto relogin = login("demo", "demo1234");
    const auto finals = lines(*relogin, "VOCAFINALSTUDY");
    // rfind with position 0 tests for a prefix, here level 1, unit 3, 100 points and 3 stars.
    EXPECT_TRUE(
        std::any_of(finals.begin(), finals.end(), [](const std::string& l) { return l.rfind("1|3|100|3|", 0) == 0; }));
    for (const std::string& l : lines(*relogin, "VOCASTUDY")) {
        // stage 2, nothing due, reNum 2
        if (l.rfind("1|3|", 0) == 0) {
            EXPECT_EQ(l.substr(l.size() - 6), "|2|0|2") << l;
        }
    }
}

TEST_F(VocaFinalStudyTest, NoStarCreditsTheFailRewardAndStoresNothing) {
    const Member demo = member("demo", "demo1234");
    const auto before = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 2);
    // Both records must exist already, since they are read without a check; unit 2 has been
    // studied and reviewed before.
    const auto reviewBefore = *svc_->store().progressOf(demo.uidx, Module::VocaFinal, 1, 2);
    auto s = start(demo, 1, 2);
    const int64_t coins0 = coins(demo);
    auto r = end(demo, 1, 2, 0, 0);
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), coinSum(*s, "FailRewardList"));
    EXPECT_EQ(coins(demo), coins0 + coinSum(*s, "FailRewardList"));
    // With no star the study record keeps its stage and count, and the review row its count.
    const auto after = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 2);
    EXPECT_EQ(after.kind, before.kind);
    EXPECT_EQ(after.reNum, before.reNum);
    EXPECT_EQ(svc_->store().progressOf(demo.uidx, Module::VocaFinal, 1, 2)->reNum, reviewBefore.reNum);
}

TEST_F(VocaFinalStudyTest, TheClockMakesMoreReviewsDue) {
    const Member demo = member("demo", "demo1234");
    EXPECT_FALSE(start(demo, 1, 4)->root().child("SuccessRewardList").child("REWARD"));
    // 86400000 ms is one day, added to the shift already set. Unit 4, studied today, is then a day
    // old and its review falls due.
    svc_->clock().setShiftMs(svc_->clock().shiftMs() + 86400000);
    EXPECT_TRUE(start(demo, 1, 4)->root().child("SuccessRewardList").child("REWARD"));
    // The open run of word study is another module's: a review end needs its own start.
    EXPECT_EQ(end(demo, 1, 5, 100, 3)->text("RS"), "false");
}

}  // namespace
}  // namespace service::test
