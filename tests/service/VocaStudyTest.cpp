// Word study on the service: the start with words and reward lists, the end with its key
// check and its one-time credit, the review stage step, and the course change.
#include "ServiceFixture.h"

namespace service::test {
namespace {

// Checks word study from the opening of a unit to the stored stage, and the page that changes the
// course. A test logs a member in, opens a unit with start, builds the result with endForm and
// sends it with end; building is kept apart from sending so that a form can be altered or sent
// twice. The reward lists of the start set what the end pays, and coins, rubies and the progress
// record are then read from the store. An end needs an open run of the same unit, and a refused
// end leaves that run open.
class VocaStudyTest : public ServiceFixture {
protected:
    httplib::Params who(const Member& m) { return {{"uIdx", std::to_string(m.uidx)}, {"uid", m.uid}}; }
    std::unique_ptr<Replied> start(const Member& m, int level, int unit) {
        auto form = who(m);
        form.emplace("level", std::to_string(level));
        form.emplace("unit", std::to_string(unit));
        return post("/app/t9d/vocaStudy/vocastudy_start.html", form);
    }
    // hc changes the letter case of the key alone, not its input, which lets a test send a key
    // that is right except for its case.
    httplib::Params endForm(const Member& m, int level, int unit, int point, int stars, HexCase hc = HexCase::Lower) {
        auto form = who(m);
        form.emplace("level", std::to_string(level));
        form.emplace("unit", std::to_string(unit));
        form.emplace("point", std::to_string(point));
        form.emplace("getStar", std::to_string(stars));
        // The three numbers are joined without a separator, for example "11003" for unit 1, 100
        // points and 3 stars.
        form.emplace("key", sha256Hex(std::to_string(unit) + std::to_string(point) + std::to_string(stars), hc));
        return form;
    }
    std::unique_ptr<Replied> end(const httplib::Params& form) {
        return post("/app/t9d/vocaStudy/vocastudy_end.html", form);
    }
    int64_t coins(const Member& m) { return svc_->store().userByIdx(m.uidx)->coin; }
    int64_t rubies(const Member& m) {
        return svc_->store().db().scalar(-1, "SELECT ruby FROM users WHERE uidx = ?", m.uidx);
    }
    // Sums of a reward list of a start reply by kind.
    static std::pair<int64_t, int64_t> sums(const Replied& r, const char* list) {
        int64_t c = 0, rb = 0;
        // Returns coins first and rubies second: KIND 1 goes into the coins and whatever else is
        // listed into the rubies.
        for (auto e : r.root().child(list).children("REWARD")) {
            (num(e, "KIND") == 1 ? c : rb) += num(e, "NUM");
        }
        return {c, rb};
    }
};

TEST_F(VocaStudyTest, StartGivesTheUnitAndRewardsOnlyForTodaysUnits) {
    const Member fresh = member("fresh", "fresh1234");
    auto r = start(fresh, 1, 1);
    ASSERT_TRUE(r->xml) << r->body;
    EXPECT_EQ(r->text("RS"), "true");
    EXPECT_EQ(num(r->root().child("head"), "uIdx"), fresh.uidx);
    auto words = r->root().child("wordList").children("wordInfo");
    EXPECT_EQ(std::distance(words.begin(), words.end()), 10);
    for (auto w : words) {
        const std::string sentence = w.child("sentence").text().get();
        // The '$' has to come before the '^' in each sentence. A missing '$' fails too, as find
        // then gives npos, the largest value.
        EXPECT_LT(sentence.find('$'), sentence.find('^')) << sentence;
        EXPECT_FALSE(std::string(w.child("mean").text().get()).empty());
    }
    auto success = r->root().child("SuccessRewardList").children("REWARD");
    const auto n = std::distance(success.begin(), success.end());
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 5);
    auto fail = r->root().child("FailRewardList").children("REWARD");
    EXPECT_EQ(std::distance(fail.begin(), fail.end()), 1);

    // Unit 2 is not the first without a record: no rewards. The demo member's unit 2 is a
    // review due today: rewards; unit 4, studied today, has none.
    auto later = start(fresh, 1, 2);
    EXPECT_EQ(later->text("RS"), "true");
    EXPECT_FALSE(later->root().child("SuccessRewardList").child("REWARD"));
    EXPECT_FALSE(later->root().child("FailRewardList").child("REWARD"));
    const Member demo = member("demo", "demo1234");
    EXPECT_TRUE(start(demo, 1, 2)->root().child("SuccessRewardList").child("REWARD"));
    EXPECT_FALSE(start(demo, 1, 4)->root().child("SuccessRewardList").child("REWARD"));

    struct Case {
        const char* what;
        httplib::Params form;
    } refused[] = {
        {"another member's index",
         {{"uIdx", std::to_string(demo.uidx)}, {"uid", "fresh"}, {"level", "1"}, {"unit", "1"}}},
        {"level 4", {{"uIdx", std::to_string(fresh.uidx)}, {"uid", "fresh"}, {"level", "4"}, {"unit", "1"}}},
        {"a unit without words",
         {{"uIdx", std::to_string(fresh.uidx)}, {"uid", "fresh"}, {"level", "1"}, {"unit", "7"}}},
        {"no unit", {{"uIdx", std::to_string(fresh.uidx)}, {"uid", "fresh"}, {"level", "1"}}},
    };
    for (const Case& c : refused) {
        // The forms are posted directly because start always fills in level and unit, and one case
        // needs the unit left out.
        auto rr = post("/app/t9d/vocaStudy/vocastudy_start.html", c.form);
        EXPECT_EQ(rr->text("RS"), "false") << c.what;
        EXPECT_FALSE(rr->text("MSG").empty()) << c.what;
    }
}

TEST_F(VocaStudyTest, AClearCreditsTheSuccessRewardsOnceAndStoresTheFirstStage) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 1);
    const auto [coinsWon, rubiesWon] = sums(*s, "SuccessRewardList");
    const int64_t coins0 = coins(fresh), rubies0 = rubies(fresh);

    // Refused ends change nothing and leave the run open.
    struct Case {
        const char* what;
        httplib::Params form;
    } refused[] = {
        {"key of other stars",
         [&] {
             auto f = endForm(fresh, 1, 1, 100, 3);
             // Edited after the key was made: it still hashes "11003" while the form now stands
             // for "11002".
             f.find("getStar")->second = "2";
             return f;
         }()},
        {"upper-case key", endForm(fresh, 1, 1, 100, 3, HexCase::Upper)},
        {"4 stars", endForm(fresh, 1, 1, 100, 4)},
        {"negative point", endForm(fresh, 1, 1, -5, 3)},
        {"a unit not started", endForm(fresh, 1, 3, 100, 3)},
    };
    for (const Case& c : refused) {
        auto r = end(c.form);
        EXPECT_EQ(r->text("RS"), "false") << c.what << r->body;
        EXPECT_FALSE(r->text("MSG").empty()) << c.what;
    }
    EXPECT_EQ(coins(fresh), coins0);

    // One const form serves both sends, so the second is the same request field by field and must
    // be taken as a resend.
    const auto form = endForm(fresh, 1, 1, 100, 3);
    auto first = end(form);
    ASSERT_EQ(first->text("RS"), "true") << first->body;
    EXPECT_EQ(num(first->root(), "getCoin"), coinsWon);
    EXPECT_EQ(num(first->root(), "getCookie"), 30);
    // The run lasts far less than a minute here, yet the reply has to state at least 1.
    EXPECT_GE(num(first->root(), "studyMin"), 1);
    EXPECT_EQ(first->text("endDate"), std::to_string(svc_->clock().todayYymmdd()));
    EXPECT_EQ(coins(fresh), coins0 + coinsWon);
    EXPECT_EQ(rubies(fresh), rubies0 + rubiesWon);

    // A resend after a cut reply: the same reply, nothing credited again.
    auto again = end(form);
    EXPECT_EQ(again->body, first->body);
    EXPECT_EQ(coins(fresh), coins0 + coinsWon);
    EXPECT_EQ(rubies(fresh), rubies0 + rubiesWon);
    // Another end of the ended run is refused.
    EXPECT_EQ(end(endForm(fresh, 1, 1, 90, 3))->text("RS"), "false");

    // The first clear creates the record: stage 1, one run, the stars earned and today as the day
    // of the stage.
    auto rec = svc_->store().progressOf(fresh.uidx, Module::Voca, 1, 1);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 1);
    EXPECT_EQ(rec->reNum, 1);
    EXPECT_EQ(rec->star, 3);
    EXPECT_EQ(rec->stageDay, svc_->clock().todayDays());
    bool listed = false;
    auto relogin = login("fresh", "fresh1234");
    for (auto u : relogin->root().child("STUDY").child("VOCASTUDY").children()) {
        // One matching line is enough: |= keeps an earlier true through the lines that follow.
        listed |= std::string(u.text().get()).rfind("1|1|100|3|", 0) == 0;
    }
    EXPECT_TRUE(listed);
}

TEST_F(VocaStudyTest, AFailCreditsTheFailRewardAndStoresNoProgress) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 1);
    const int64_t coins0 = coins(fresh);
    // Zero stars make the end a fail. It is still accepted and pays the one fail reward, but
    // without cookies and without a record, so the unit stays unstudied.
    auto r = end(endForm(fresh, 1, 1, 0, 0));
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), sums(*s, "FailRewardList").first);
    EXPECT_EQ(num(r->root(), "getCookie"), 0);
    EXPECT_EQ(coins(fresh), coins0 + sums(*s, "FailRewardList").first);
    EXPECT_FALSE(svc_->store().progressOf(fresh.uidx, Module::Voca, 1, 1));
}

TEST_F(VocaStudyTest, AReplayClearStepsTheStageAndKeepsTheFirstDate) {
    const Member demo = member("demo", "demo1234");
    // Copied before the run, because the clear changes the stored record and the checks below need
    // the old date, count and stars.
    const auto before = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 4);  // stage 1
    const int64_t coins0 = coins(demo);
    start(demo, 1, 4);  // studied today: no rewards
    // A weak clear, 70 points and 1 star, still counts: the stage goes from 1 to 2 even though no
    // review was due and no coins are paid.
    auto r = end(endForm(demo, 1, 4, 70, 1));
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), 0);
    EXPECT_EQ(coins(demo), coins0);
    EXPECT_EQ(num(r->root(), "endDate"), before.endDate);
    const auto after = *svc_->store().progressOf(demo.uidx, Module::Voca, 1, 4);
    EXPECT_EQ(after.kind, 2);
    EXPECT_EQ(after.reNum, before.reNum + 1);
    EXPECT_EQ(after.star, before.star);  // the best stars stay
}

TEST_F(VocaStudyTest, CourseChangeAnswersTheWholeProgress) {
    const Member demo = member("demo", "demo1234");
    // Sets another mode first, so that the "N" read back below has to come from the request.
    svc_->store().setCourseMode(demo.uidx, 2, "S");
    // The reply is not limited to the level asked for: level 2 is posted and units of all three
    // levels come back.
    auto r = post("/app/t9d/jindo_move.html", {{"uid", "demo"}, {"level", "2"}});
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(svc_->store().courseMode(demo.uidx, 2), "N");
    auto lines = r->root().child("VOCASTUDY").children("UNITINFO");
    // Every word-study record of the demo member: four at level 1, three at 2, two at 3.
    EXPECT_EQ(std::distance(lines.begin(), lines.end()), 9);
    EXPECT_EQ(std::string(lines.begin()->text().get()).rfind("1|1|", 0), 0u);
    // An unknown member and a level of 0 are both refused.
    EXPECT_EQ(post("/app/t9d/jindo_move.html", {{"uid", "nobody"}, {"level", "1"}})->text("RS"), "false");
    EXPECT_EQ(post("/app/t9d/jindo_move.html", {{"uid", "demo"}, {"level", "0"}})->text("RS"), "false");
}

}  // namespace
}  // namespace service::test
