// The review test: a unit already studied is tested again. Its start and end are those of a
// word-study run (one open run of its own module, the key, one credit per run); a cleared
// review steps the unit's word-study record and writes a review-test row of its own.
#include <algorithm>

#include "Reply.h"
#include "Routes.h"
#include "Rules.h"
#include "RunRewards.h"
#include "VocaRoutes.h"

namespace service {

namespace {

// The review-test row of a unit: the last review's point and stage reached, the best stars,
// the first review's date, the minutes of the last one and how many reviews were cleared.
void writeReviewRow(Store& store, int64_t uidx, const Run& run, int64_t stars, int64_t point, int64_t studyMin,
                    int64_t today, int64_t endDate) {
  ProgressRow row;
  if (auto rec = store.progressOf(uidx, Module::VocaFinal, run.level, run.unit)) row = *rec;
  row.level = run.level;
  row.unit = run.unit;
  row.point = point;
  row.star = std::max(row.star, stars);
  if (row.endDate == 0) row.endDate = endDate;
  row.studyMin = studyMin;
  if (auto voca = store.progressOf(uidx, Module::Voca, run.level, run.unit)) row.kind = voca->kind;
  row.reNum += 1;
  row.stageDay = today;
  store.saveProgress(uidx, Module::VocaFinal, row);
}

// "/app/t9d/vocaFinalStudy/vocaFinalStudy_start.html": uIdx, level, unit, uid.
// Answered as the word-study start. Only a unit with a word-study record can be reviewed;
// the rewards go with a review due today.
std::string finalStart(Context& c, const Form& f) {
  return startVocaRun(
      c, f, Module::VocaFinal,
      [](const std::optional<ProgressRow>& rec) -> const char* {
        return rec ? nullptr : "아직 학습하지 않은 단원이라 복습할 수 없어요.";
      },
      [&](int64_t uidx, int64_t level, int64_t unit) {
        const auto rec = c.store.progressOf(uidx, Module::Voca, level, unit);
        return rec && rules::dueReview(rec->kind, rec->stageDay, c.clock.todayDays()) > 0;
      });
}

// "/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html": uIdx, level, unit, uid, point, getStar,
// key. Answered as the word-study end; a clear (a star or more) steps the unit's word-study
// stage and writes the review-test row the login lists under VOCAFINALSTUDY.
std::string finalEnd(Context& c, const Form& f) {
  return endVocaRun(c, f, Module::VocaFinal,
                    [&](const User& u, const Run& run, int64_t stars, int64_t point, int64_t& endDate) {
                      const int64_t today = c.clock.todayDays();
                      const int64_t studyMin = std::max<int64_t>(1, (c.clock.nowMs() - run.startedMs) / 60000);
                      stepVocaRecord(c.store, u.uidx, run.level, run.unit, stars, point, today, endDate);
                      writeReviewRow(c.store, u.uidx, run, stars, point, studyMin, today, c.clock.todayYymmdd());
                    });
}

}  // namespace

void registerVocaFinalRoutes(Routes& r) {
  r.add("/app/t9d/vocaFinalStudy/vocaFinalStudy_start.html", finalStart);
  r.add("/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html", finalEnd);
}

}  // namespace service
