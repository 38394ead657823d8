#pragma once
// The progress model: per level and unit the record of word study and of each word game,
// the study calendar, the current levels, and what follows from them: today's units and the
// unit rows of the choosers. Records arrive from the login reply and from each run's end.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "JindoRecord.h"
#include "TodayUnit.h"
#include "com/tavrin/DateUtil.h"

class Tamsel;

class Jindo {
public:
    static constexpr std::uint32_t LEVEL_COUNT = 4;  // 0 (practice) to 3
    static constexpr std::uint32_t MIN_LEVEL = 1;
    static constexpr std::uint32_t MAX_LEVEL = 3;

    // Unit rows of the choosers, indexed by unit (index 0 unused).
    using VocaRow = std::array<std::uint32_t, 5>;  // state, stars, stage, review, reNum
    using GameRow = std::array<std::uint32_t, 4>;  // state, stars, kind, reNum
    using FinalRow = std::array<std::uint32_t, 3>;  // state, stars, due
    // Row states.
    static constexpr std::uint32_t STATE_DONE = 1;
    static constexpr std::uint32_t STATE_TODAY = 2;
    static constexpr std::uint32_t STATE_TODAY_PRESENT = 3;
    static constexpr std::uint32_t STATE_CLOSED = 4;

    explicit Jindo(Tamsel& document);
    Jindo();  // without a document (all it reads of the document is class-level)
    virtual ~Jindo() = default;

    template <class R>
    using Store = std::array<std::vector<std::optional<R>>, LEVEL_COUNT>;
    // Indexed [level][unit]; a level's list holds units 0..unit count (0 unused).
    Store<VocaRecord> voca;
    Store<GameRecord> bean;
    Store<GameRecord> valley;
    Store<GameRecord> vocaFinal;  // review-test records (the login reply's are not kept)

    // Runs and minutes per day (yymmdd), from every setter call, stored or not.
    std::map<std::uint32_t, StudyDay> studyCalendar;

    std::uint32_t curStudyLevel = 1;
    std::int32_t curBeanLevel = -1;
    std::int32_t curValleyLevel = -1;
    std::int32_t curFinalLevel = -1;
    // The member signed in when a game's chooser last read its level: the levels outlive a
    // sign-in, so the next member's chooser computes its own.
    std::optional<std::uint32_t> valleyLevelMember, beanLevelMember;
    // Record count of curStudyLevel plus 1, taken by saveInitStudyUnit().
    std::uint32_t initStudyUnit = 0;
    // Course mode per level: "S" levels offer no today's word-study units.
    std::array<std::string, LEVEL_COUNT> levelModes{"", "N", "N", "N"};

    // Units of a level (0 for level 0 and for levels past 3).
    static std::uint32_t unitCount(std::uint32_t level);
    static bool validUnit(std::uint32_t level, std::uint32_t unit);
    // Word-study stage after a clear: 1 from none or 0, 2 after 1, 7 after 2, 30 after 7 and 30.
    static std::uint32_t nextVocaStage(std::uint32_t stage);

    // Empties the stores, the counts and the calendar; the current levels stay.
    void initJindo();
    // Empties the word-study records and their counts (a course change rebuilds them).
    void clearVocaStudy();

    // Store or merge one record; kind 0 stores nothing (the calendar still counts the run).
    // A level or unit outside the tables is refused with a debug line.
    void setVocaStudy(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                      std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reStatus,
                      std::uint32_t reNum);
    void setBeanGame(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                     std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reNum);
    void setValleyGame(std::uint32_t level, std::uint32_t unit, std::uint32_t getStar, std::uint32_t endDate,
                       std::uint32_t studyMin, std::uint32_t seq, std::uint32_t kind, std::uint32_t reNum);

    // The record of a unit, null when there is none (or the unit is outside the tables).
    const VocaRecord* getVocaRecord(std::uint32_t level, std::uint32_t unit) const;
    const GameRecord* getBeanRecord(std::uint32_t level, std::uint32_t unit) const;
    const GameRecord* getValleyRecord(std::uint32_t level, std::uint32_t unit) const;
    const GameRecord* getVocaFinalRecord(std::uint32_t level, std::uint32_t unit) const;

    // Word-study records of a level.
    std::uint32_t studiedCount(std::uint32_t level) const;
    void getCurStudyLevel();
    void saveInitStudyUnit();

    // Today's units as "level|unit|flag|kind|stars" texts. A level of 1..3 builds that level,
    // anything else levels 1..3. The game and review lists move their current levels. The
    // lists built here always carry flag 0; their readers take any other flag as a unit with
    // the present box, so a stand-in model may offer such lists (virtual for that).
    virtual std::vector<std::string> getTodayVoca(std::int32_t level);
    virtual std::vector<std::string> getTodayBean(std::int32_t level);
    virtual std::vector<std::string> getTodayValley(std::int32_t level);
    std::vector<std::string> getTodayVocaFinal(std::int32_t level);
    // The same entries, read.
    std::vector<TodayUnit> getTodayVocaUnits(std::int32_t level) const;
    std::vector<TodayUnit> getTodayBeanUnits(std::int32_t level);
    std::vector<TodayUnit> getTodayValleyUnits(std::int32_t level);
    std::vector<TodayUnit> getTodayVocaFinalUnits(std::int32_t level);

    // Rows of one level, indexed by unit 1..unit count; a level outside 1..3 gives only the
    // unused index 0.
    std::vector<VocaRow> getVocaJindo(std::uint32_t level);
    std::vector<GameRow> getBeanJindo(std::uint32_t level);
    std::vector<GameRow> getValleyJindo(std::uint32_t level);
    std::vector<FinalRow> getVocaFinalJindo(std::uint32_t level);

    // Today on the server's calendar as yymmdd.
    std::uint32_t todayDate() const;

private:
    void addCalendar(std::uint32_t endDate, std::uint32_t studyMin);
    void setGame(Store<GameRecord>& store, const char* what, std::uint32_t level, std::uint32_t unit,
                 std::uint32_t getStar, std::uint32_t endDate, std::uint32_t studyMin, std::uint32_t seq,
                 std::uint32_t kind, std::uint32_t reNum);
    std::vector<TodayUnit> todayUnplayed(const Store<GameRecord>& store, std::int32_t level, std::int32_t& curLevel);
    std::vector<GameRow> gameRows(const Store<GameRecord>& store, const std::vector<TodayUnit>& today,
                                  std::uint32_t level) const;

    Tamsel* document_ = nullptr;
    com::tavrin::DateUtil dateUtil_;
    std::array<std::uint32_t, LEVEL_COUNT> save_jindo{};
};
