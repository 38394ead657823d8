// Word study: the start and end of a run, and the change of a level's course.
#include <algorithm>
#include <cstdio>

#include "Profile.h"
#include "Reply.h"
#include "Routes.h"
#include "Rules.h"
#include "RunRewards.h"
#include "VocaRoutes.h"

namespace service {

namespace {

constexpr int64_t kUnitsPerLevel = 200;
constexpr size_t kWordsPerUnit = 10;

bool validLevel(std::optional<int64_t> level) { return level && *level >= 1 && *level <= 3; }

std::string sixDigits(int64_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(v));
  return buf;
}

}  // namespace

bool isTodaysVocaUnit(Store& store, int64_t uidx, int64_t level, int64_t unit, int64_t today) {
  const auto rows = store.progress(uidx, Module::Voca);
  int64_t firstNew = 1;
  for (const ProgressRow& r : rows) {
    if (r.level != level) continue;
    if (r.unit == unit) return rules::dueReview(r.kind, r.stageDay, today) > 0;
  }
  while (firstNew < kUnitsPerLevel && std::any_of(rows.begin(), rows.end(), [&](const ProgressRow& r) {
           return r.level == level && r.unit == firstNew;
         })) {
    ++firstNew;
  }
  return unit == firstNew;
}

std::string startVocaRun(Context& c, const Form& f, Module m,
                         const std::function<const char*(const std::optional<ProgressRow>&)>& refuse,
                         const std::function<bool(int64_t uidx, int64_t level, int64_t unit)>& today) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto level = f.integer("level");
  const auto unit = f.integer("unit");
  if (!validLevel(level) || !unit) return refusal("RS", kBadRequest);
  const auto words = c.content.unitWords(static_cast<int>(*level), static_cast<int>(*unit));
  if (words.size() != kWordsPerUnit) return refusal("RS", "아직 준비되지 않은 단원이에요.");
  if (const char* why = refuse(c.store.progressOf(user->uidx, Module::Voca, *level, *unit))) {
    return refusal("RS", why);
  }

  Run run;
  run.level = *level;
  run.unit = *unit;
  run.startedMs = c.clock.nowMs();
  run.rewarded = today(user->uidx, *level, *unit);
  if (run.rewarded) RunRewards::draw(c.rng, run);
  c.store.db().transaction([&] { RunRewards::open(c.store, user->uidx, m, run); });

  Reply r;
  auto root = r.root();
  add(root, "RS", "true");
  add(root, "MSG", "");
  add(list(root, "head"), "uIdx", user->uidx);
  addWordList(root, words);
  RunRewards::addLists(root, run);
  return r.str();
}

std::string endVocaRun(
    Context& c, const Form& f, Module m,
    const std::function<void(const User&, const Run&, int64_t stars, int64_t point, int64_t& endDate)>& store) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto level = f.integer("level");
  const auto unit = f.integer("unit");
  const auto point = f.integer("point");
  const auto stars = f.integer("getStar");
  if (!validLevel(level) || !unit || !point || *point < 0 || !stars || *stars < 0 || *stars > 3) {
    return refusal("RS", kBadRequest);
  }
  const std::string digest =
      sha256Hex(std::to_string(*unit) + std::to_string(*point) + std::to_string(*stars), c.settings.hexCase);
  if (f.text("key") != digest) return refusal("RS", "결과를 확인할 수 없어요. 다시 시도해 주세요.");

  auto reply = RunRewards::end(c.store, user->uidx, m, *level, *unit, f, [&](const Run& run) {
    const bool cleared = *stars > 0;
    Credit credit;
    int64_t cookies = 0;
    if (run.rewarded) {
      credit = RunRewards::credit(c.store, user->uidx, cleared ? run.success : run.fail);
      // Cookie points go with a cleared one of today's units, ten a star.
      if (cleared) cookies = *stars * 10;
      if (cookies > 0) c.store.addCookie(user->uidx, cookies);
    }
    const int64_t studyMin = std::max<int64_t>(1, (c.clock.nowMs() - run.startedMs) / 60000);
    int64_t endDate = c.clock.todayYymmdd();
    if (cleared) store(*user, run, *stars, *point, endDate);
    Reply r;
    auto root = r.root();
    add(root, "RS", "true");
    add(root, "MSG", "");
    add(root, "studyMin", studyMin);
    add(root, "getCookie", cookies);
    add(root, "endDate", sixDigits(endDate));
    add(root, "getCoin", credit.coins);
    return r.str();
  });
  if (!reply) return refusal("RS", "시작한 학습이 없어요. 처음부터 다시 해 주세요.");
  return *reply;
}

void stepVocaRecord(Store& store, int64_t uidx, int64_t level, int64_t unit, int64_t stars, int64_t point,
                    int64_t today, int64_t& endDate) {
  auto rec = store.progressOf(uidx, Module::Voca, level, unit);
  ProgressRow row;
  if (rec) {
    row = *rec;
    row.kind = rules::nextVocaStage(rec->kind);
    row.reNum = rec->reNum + 1;
    row.star = std::max(rec->star, stars);
    if (rec->endDate != 0) endDate = rec->endDate;  // the first clear's date stays
  } else {
    row.level = level;
    row.unit = unit;
    row.star = stars;
    row.kind = 1;
    row.reNum = 1;
  }
  row.point = point;
  row.endDate = endDate;
  row.stageDay = today;
  store.saveProgress(uidx, Module::Voca, row);
}

namespace {

// "/app/t9d/vocaStudy/vocastudy_start.html": uIdx, level, unit, uid.
// The app reads RS ("false" refused, with MSG), head/uIdx (must be the member's), wordList
// (10 wordInfo: word, mean, snd, sentence, sentenceMean), SuccessRewardList and FailRewardList
// (REWARD: KIND 1 coins, 2 rubies; NUM). Only one of today's units (the level's first unit
// without a record, or a due review) has rewards.
std::string vocaStart(Context& c, const Form& f) {
  return startVocaRun(
      c, f, Module::Voca, [](const std::optional<ProgressRow>&) { return nullptr; },
      [&](int64_t uidx, int64_t level, int64_t unit) {
        return isTodaysVocaUnit(c.store, uidx, level, unit, c.clock.todayDays());
      });
}

// "/app/t9d/vocaStudy/vocastudy_end.html": uIdx, level, unit, uid, point, getStar, key.
// key = hex SHA-256 of unit, point and stars in decimal, joined. The app reads RS, MSG,
// studyMin, getCookie, endDate (yymmdd), getCoin. A cleared run (a star or more) steps the
// unit's review stage.
std::string vocaEnd(Context& c, const Form& f) {
  return endVocaRun(c, f, Module::Voca,
                    [&](const User& u, const Run& run, int64_t stars, int64_t point, int64_t& endDate) {
                      stepVocaRecord(c.store, u.uidx, run.level, run.unit, stars, point, c.clock.todayDays(), endDate);
                    });
}

// "/app/t9d/jindo_move.html": uid, level. Moves the level to the normal course ("N").
// The app reads RS ("false" refused, with MSG) and VOCASTUDY's UNITINFO lines (as the login's),
// from which it rebuilds the whole word-study progress.
std::string changeCourse(Context& c, const Form& f) {
  auto user = c.store.userByUid(f.text("uid"));
  if (!user) return refusal("RS", kNotMember);
  const auto level = f.integer("level");
  if (!validLevel(level)) return refusal("RS", kBadRequest);
  c.store.setCourseMode(user->uidx, *level, "N");
  Reply r;
  auto root = r.root();
  add(root, "RS", "true");
  add(root, "MSG", "");
  auto l = list(root, "VOCASTUDY");
  const int64_t today = c.clock.todayDays();
  for (const ProgressRow& p : c.store.progress(user->uidx, Module::Voca)) {
    add(l, "UNITINFO", unitInfo(p, true, today));
  }
  return r.str();
}

}  // namespace

void registerVocaRoutes(Routes& r) {
  r.add("/app/t9d/vocaStudy/vocastudy_start.html", vocaStart);
  r.add("/app/t9d/vocaStudy/vocastudy_end.html", vocaEnd);
  r.add("/app/t9d/jindo_move.html", changeCourse);
}

}  // namespace service
