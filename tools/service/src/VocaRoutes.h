#pragma once
// The start and end of a word-study run, in the parts the review test shares: the review's
// handlers give their own module, refusal and "today's unit" rule, and their own record step.
#include <functional>
#include <optional>
#include <string>

#include "Routes.h"
#include "RunRewards.h"

namespace service {

// One of today's word-study units: the level's first unit without a record, or a unit whose
// review is due.
bool isTodaysVocaUnit(Store& store, int64_t uidx, int64_t level, int64_t unit, int64_t today);

// A start: member check, a unit with ten words, `refuse` (a Korean reason, or null) given the
// unit's word-study record, then a run opened with rewards when `today` says so. Answers RS,
// MSG, head/uIdx, wordList and the two reward lists.
std::string startVocaRun(Context& c, const Form& f, Module m,
                         const std::function<const char*(const std::optional<ProgressRow>&)>& refuse,
                         const std::function<bool(int64_t uidx, int64_t level, int64_t unit)>& today);

// An end: member, fields and `key` checks, then once per run the credit of its rewards and, for
// a cleared run (stars above 0), `store`, which may replace the endDate answered. Answers RS,
// MSG, studyMin, getCookie, endDate, getCoin.
std::string endVocaRun(
    Context& c, const Form& f, Module m,
    const std::function<void(const User&, const Run&, int64_t stars, int64_t point, int64_t& endDate)>& store);

// A clear of a word-study unit: its stage steps (a first clear gives stage 1), reNum + 1, the
// best stars, the first clear's endDate (given back through `endDate`), stage day today.
void stepVocaRecord(Store& store, int64_t uidx, int64_t level, int64_t unit, int64_t stars, int64_t point,
                    int64_t today, int64_t& endDate);

}  // namespace service
