/*
 * Merges study and game runs into per-unit slots and derives from them the units due today and the
 * rows of the choosers. A run enters through a setter, which checks its place, counts it in the
 * calendar and then fills or merges its slot. Word study leads: save_jindo counts the filled voca
 * slots and decides curStudyLevel, and a game unit comes due only after its word study. Row
 * builders lay a base from the slots and overlay today's units. Call getCurStudyLevel after
 * loading records, since saveInitStudyUnit and unset game levels take curStudyLevel as it stands.
 */
#include "Jindo.h"

#include <algorithm>
#include <charconv>

#include "AccountTrace.h"
#include "shell/Tamsel.h"

namespace {

template <class R>
void resetStore(Jindo::Store<R>& store) {
    // One slot more than the unit count lets units index directly from 1. An empty optional means
    // no record.
    for (std::uint32_t l = 0; l < Jindo::LEVEL_COUNT; ++l) store[l].assign(Jindo::unitCount(l) + 1, std::nullopt);
}

// The pointer leads into the store itself, so it goes stale when that store is reset. The size
// check covers a list made when the unit count was smaller.
template <class R>
const R* recordOf(const Jindo::Store<R>& store, std::uint32_t level, std::uint32_t unit) {
    if (!Jindo::validUnit(level, unit)) return nullptr;
    const auto& units = store[level];
    if (unit >= units.size() || !units[unit]) return nullptr;
    return &*units[unit];
}

// The levels a today list covers: the one asked for, or 1..3 for anything else.
std::pair<std::uint32_t, std::uint32_t> levelRange(std::int32_t level) {
    if (level >= static_cast<std::int32_t>(Jindo::MIN_LEVEL) && level <= static_cast<std::int32_t>(Jindo::MAX_LEVEL))
        return {static_cast<std::uint32_t>(level), static_cast<std::uint32_t>(level)};
    // Level 0 ends here too, so the today lists leave out practice.
    return {Jindo::MIN_LEVEL, Jindo::MAX_LEVEL};
}

// An entry at level L lowers a current level that is above L or 0; -1 (unset) is not lowered.
void lowerTo(std::int32_t& cur, std::uint32_t level) {
    // Widened to a signed type so that -1 compares as below every level. With level 2, a current 3
    // or 0 becomes 2, while 1 and -1 stay.
    const auto l = static_cast<std::int64_t>(level);
    if (cur > l || cur == 0) cur = static_cast<std::int32_t>(level);
}

std::vector<std::string> texts(const std::vector<TodayUnit>& units) {
    std::vector<std::string> out;
    out.reserve(units.size());
    for (const auto& u : units) out.push_back(u.toString());
    return out;
}

std::string where(std::uint32_t level, std::uint32_t unit) {
    return "level " + std::to_string(level) + " unit " + std::to_string(unit);
}

}  // namespace

// Delegating sizes the stores first. The document is kept by address and not owned.
Jindo::Jindo(Tamsel& document) : Jindo() { document_ = &document; }

Jindo::Jindo() { initJindo(); }

// A level past the table counts 0 units, which makes validUnit refuse it and leaves loops over its
// units empty.
std::uint32_t Jindo::unitCount(std::uint32_t level) {
    return level < Tamsel::levelUnitNum_ar.size() ? Tamsel::levelUnitNum_ar[level] : 0;
}

bool Jindo::validUnit(std::uint32_t level, std::uint32_t unit) {
    return level < LEVEL_COUNT && unit >= 1 && unit <= unitCount(level);
}

std::uint32_t Jindo::nextVocaStage(std::uint32_t stage) {
    switch (stage) {
        case 1: return 2;
        case 2: return 7;
        case 7:
        case 30: return 30;
        // Stages outside the chain restart it: 5 gives 1, just as 0 does.
        default: return 1;
    }
}

// The setters index straight into the stores, so this must have sized them before any record
// arrives; the constructor sees to that.
void Jindo::initJindo() {
    resetStore(voca);
    resetStore(bean);
    resetStore(valley);
    resetStore(vocaFinal);
    save_jindo.fill(0);
    studyCalendar.clear();
}

void Jindo::clearVocaStudy() {
    resetStore(voca);
    // The counts must fall with the slots they count, or the current level would be worked out
    // from records that are gone.
    save_jindo.fill(0);
}

void Jindo::addCalendar(std::uint32_t endDate, std::uint32_t studyMin) {
    StudyDay& day = studyCalendar[endDate];
    if (day.studyNum < UINT32_MAX) ++day.studyNum;
    day.studyMin += studyMin;
}

void Jindo::setVocaStudy(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                         std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reStatus,
                         std::uint32_t reNum) {
    if (!validUnit(level, unit)) {
        accountTrace("Jindo: word study record for " + where(level, unit) + " ignored");
        return;
    }
    // Counted before the kind check and the merge, so repeated runs of a unit add up in the
    // calendar though they share one slot.
    addCalendar(endDate, studyMin);
    if (kind == 0) return;
    auto& slot = voca[level][unit];
    if (!slot) {
        slot = VocaRecord{getStar, endDate, studyMin, seq, kind, reStatus, reNum};
        // Only a newly filled slot counts; a merge must not, or studiedCount would exceed the
        // number of units with records.
        ++save_jindo[level];
        return;
    }
    // The merge keeps the best result and the earliest date, but reStatus follows the latest call,
    // so call order matters. Stars 3, kind 2, reStatus 7 merged with stars 2, kind 7, reStatus 30
    // gives 3, 7, 30. The slot's studyMin stays that of the first run.
    VocaRecord& r = *slot;
    r.getStar = std::max(r.getStar, getStar);
    r.endDate = std::min(r.endDate, endDate);
    r.seq = std::max(r.seq, seq);
    r.kind = std::max(r.kind, kind);
    r.reStatus = reStatus;
    r.reNum = std::max(r.reNum, reNum);
}

// Shared by the word games; what only names the game in the trace. save_jindo is left alone
// because it counts word study only.
void Jindo::setGame(Store<GameRecord>& store, const char* what, std::uint32_t level, std::uint32_t unit,
                    std::uint32_t getStar, std::uint32_t endDate, std::uint32_t studyMin, std::uint32_t seq,
                    std::uint32_t kind, std::uint32_t reNum) {
    if (!validUnit(level, unit)) {
        accountTrace(std::string("Jindo: ") + what + " record for " + where(level, unit) + " ignored");
        return;
    }
    addCalendar(endDate, studyMin);
    if (kind == 0) return;
    auto& slot = store[level][unit];
    if (!slot) {
        slot = GameRecord{getStar, endDate, studyMin, seq, kind, reNum};
        return;
    }
    // Unlike word study, a merge leaves kind as first stored.
    GameRecord& r = *slot;
    r.getStar = std::max(r.getStar, getStar);
    r.endDate = std::min(r.endDate, endDate);
    r.seq = std::max(r.seq, seq);
    r.reNum = std::max(r.reNum, reNum);
}

void Jindo::setBeanGame(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                        std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reNum) {
    setGame(bean, "beanstalk", level, unit, getStar, endDate, studyMin, seq, kind, reNum);
}

void Jindo::setValleyGame(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                          std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reNum) {
    setGame(valley, "valley", level, unit, getStar, endDate, studyMin, seq, kind, reNum);
}

const VocaRecord* Jindo::getVocaRecord(std::uint32_t level, std::uint32_t unit) const {
    return recordOf(voca, level, unit);
}
const GameRecord* Jindo::getBeanRecord(std::uint32_t level, std::uint32_t unit) const {
    return recordOf(bean, level, unit);
}
const GameRecord* Jindo::getValleyRecord(std::uint32_t level, std::uint32_t unit) const {
    return recordOf(valley, level, unit);
}
const GameRecord* Jindo::getVocaFinalRecord(std::uint32_t level, std::uint32_t unit) const {
    return recordOf(vocaFinal, level, unit);
}

std::uint32_t Jindo::studiedCount(std::uint32_t level) const { return level < LEVEL_COUNT ? save_jindo[level] : 0; }

// Sets the field and returns nothing. The lowest level that is begun but not complete wins; with
// level 1 complete and the others untouched, none qualifies and the result is 1.
void Jindo::getCurStudyLevel() {
    curStudyLevel = 1;
    for (std::uint32_t l = MIN_LEVEL; l <= MAX_LEVEL; ++l) {
        if (save_jindo[l] > 0 && save_jindo[l] < unitCount(l)) {
            curStudyLevel = l;
            return;
        }
    }
}

// With 12 records this gives 13. For a complete level it is one past the last unit.
void Jindo::saveInitStudyUnit() { initStudyUnit = studiedCount(curStudyLevel) + 1; }

std::uint32_t Jindo::todayDate() const {
    const std::string ymd = dateUtil_.getBeforeDate(0, Tamsel::gapTime);
    // Keeps the last six characters, which drops the century from a yyyymmdd text. The view points
    // into ymd, so ymd must stay a named local.
    const std::string_view tail = std::string_view(ymd).substr(ymd.size() > 6 ? ymd.size() - 6 : 0);
    std::uint32_t value = 0;
    // Text that does not start with a digit leaves 0, and then no unit with a later endDate counts
    // as studied by today.
    std::from_chars(tail.data(), tail.data() + tail.size(), value);
    return value;
}

std::vector<TodayUnit> Jindo::getTodayVocaUnits(std::int32_t level) const {
    // While the stage is below `limit`, a due review is offered as review `kind`.
    struct Due {
        std::uint32_t reStatus, limit, kind;
    };
    // At most one row fits a record, since the reStatus values differ. With reStatus 7, a record
    // at stage 2 is offered as review 2, and at stage 7 no longer.
    static constexpr Due kDue[] = {{1, 2, 1}, {7, 3, 2}, {30, 8, 7}};

    std::vector<TodayUnit> out;
    const auto [from, to] = levelRange(level);
    for (std::uint32_t l = from; l <= to; ++l) {
        if (levelModes[l] == "S") continue;
        for (std::uint32_t k = 1; k <= unitCount(l); ++k) {
            const auto& slot = voca[l][k];
            if (!slot) {
                // The first unit without a record is the new one to study, offered as kind 0. The
                // walk ends there, so reviews come only from units before it.
                out.push_back({l, k, 0, 0, 0});
                break;
            }
            for (const Due& d : kDue)
                if (slot->reStatus == d.reStatus && slot->kind < d.limit)
                    out.push_back({l, k, 0, d.kind, slot->getStar});
        }
    }
    return out;
}

std::vector<TodayUnit> Jindo::todayUnplayed(const Store<GameRecord>& store, std::int32_t level,
                                            std::int32_t& curLevel) {
    const std::uint32_t today = todayDate();
    std::vector<TodayUnit> out;
    const auto [from, to] = levelRange(level);
    for (std::uint32_t l = from; l <= to; ++l) {
        for (std::uint32_t k = 1; k <= unitCount(l); ++k) {
            const auto& studied = voca[l][k];
            // Due means word study finished by today and no record in this game yet. A unit that
            // fails is passed over without ending the walk, so gaps do not hide later units.
            if (!studied || studied->endDate > today || store[l][k]) continue;
            out.push_back({l, k, 0, 1, 0});
            lowerTo(curLevel, l);
        }
    }
    // An unset level takes the study level only after the walk. From -1 with curStudyLevel 2 and a
    // due unit at level 1, the first call gives 2 and the next lowers it to 1.
    if (curLevel == -1) curLevel = static_cast<std::int32_t>(curStudyLevel);
    return out;
}

std::vector<TodayUnit> Jindo::getTodayBeanUnits(std::int32_t level) { return todayUnplayed(bean, level, curBeanLevel); }
std::vector<TodayUnit> Jindo::getTodayValleyUnits(std::int32_t level) {
    return todayUnplayed(valley, level, curValleyLevel);
}
std::vector<TodayUnit> Jindo::getTodayVocaFinalUnits(std::int32_t level) {
    return todayUnplayed(vocaFinal, level, curFinalLevel);
}

// The row builders read the unit lists directly, so overriding these text forms does not change
// the rows.
std::vector<std::string> Jindo::getTodayVoca(std::int32_t level) { return texts(getTodayVocaUnits(level)); }
std::vector<std::string> Jindo::getTodayBean(std::int32_t level) { return texts(getTodayBeanUnits(level)); }
std::vector<std::string> Jindo::getTodayValley(std::int32_t level) { return texts(getTodayValleyUnits(level)); }
std::vector<std::string> Jindo::getTodayVocaFinal(std::int32_t level) { return texts(getTodayVocaFinalUnits(level)); }

std::vector<Jindo::VocaRow> Jindo::getVocaJindo(std::uint32_t level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::vector<VocaRow>(1);
    std::vector<VocaRow> rows(unitCount(level) + 1);
    for (std::uint32_t k = 1; k < rows.size(); ++k) {
        const auto& r = voca[level][k];
        // A unit without a record starts closed with reNum 1; the overlay below may reopen it.
        rows[k] =
            r ? VocaRow{STATE_DONE, r->getStar, r->kind, r->reStatus, r->reNum} : VocaRow{STATE_CLOSED, 0, 0, 0, 1};
    }
    for (const TodayUnit& t : getTodayVocaUnits(static_cast<std::int32_t>(level))) {
        if (t.level != level || t.unit >= rows.size()) continue;
        VocaRow& row = rows[t.unit];
        if (t.kind == 0) {
            row[2] = 0;
        } else {
            // The review offered replaces the stored reStatus. A record with 3 stars, stage 2,
            // reStatus 7 and reNum 1 goes from {1, 3, 2, 7, 1} to {2, 3, 2, 2, 1}.
            row[3] = t.kind;
            if (row[2] == 0) row[2] = t.kind;
        }
        row[0] = t.flag == 0 ? STATE_TODAY : STATE_TODAY_PRESENT;
    }
    return rows;
}

std::vector<Jindo::GameRow> Jindo::gameRows(const Store<GameRecord>& store, const std::vector<TodayUnit>& today,
                                            std::uint32_t level) const {
    std::vector<GameRow> rows(unitCount(level) + 1);
    for (std::uint32_t k = 1; k < rows.size(); ++k) {
        const auto& r = store[level][k];
        rows[k] = r ? GameRow{STATE_DONE, r->getStar, r->kind, r->reNum} : GameRow{STATE_CLOSED, 0, 0, 1};
    }
    // Only the state changes. Due units have no game record, so a closed {4, 0, 0, 1} becomes {2,
    // 0, 0, 1}.
    for (const TodayUnit& t : today)
        if (t.level == level && t.unit < rows.size()) rows[t.unit][0] = t.flag == 0 ? STATE_TODAY : STATE_TODAY_PRESENT;
    return rows;
}

std::vector<Jindo::GameRow> Jindo::getBeanJindo(std::uint32_t level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::vector<GameRow>(1);
    // Building the today list may also move curBeanLevel, so this read is not free of effects.
    return gameRows(bean, getTodayBeanUnits(static_cast<std::int32_t>(level)), level);
}

std::vector<Jindo::GameRow> Jindo::getValleyJindo(std::uint32_t level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::vector<GameRow>(1);
    return gameRows(valley, getTodayValleyUnits(static_cast<std::int32_t>(level)), level);
}

std::vector<Jindo::FinalRow> Jindo::getVocaFinalJindo(std::uint32_t level) {
    if (level < MIN_LEVEL || level > MAX_LEVEL) return std::vector<FinalRow>(1);
    std::vector<FinalRow> rows(unitCount(level) + 1);
    for (std::uint32_t k = 1; k < rows.size(); ++k) {
        const auto& r = vocaFinal[level][k];
        rows[k] = r ? FinalRow{STATE_DONE, r->getStar, 0} : FinalRow{STATE_CLOSED, 0, 0};
    }
    for (const TodayUnit& t : getTodayVocaFinalUnits(static_cast<std::int32_t>(level))) {
        if (t.level != level || t.unit >= rows.size()) continue;
        // The third cell marks a due review: a closed {4, 0, 0} becomes {2, 0, 1}.
        if (t.kind == 1) rows[t.unit][2] = 1;
        rows[t.unit][0] = t.flag == 0 ? STATE_TODAY : STATE_TODAY_PRESENT;
    }
    return rows;
}
