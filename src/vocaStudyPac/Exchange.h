#pragma once
// Reading the replies of a study run's start and end requests, and the end request's result
// digest. Everything a reply says is checked before the run uses it: a start reply must carry
// ten complete words, numbers are read within the counters' range, a date must be a date.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

namespace vocaStudyPac {

// The unit's ten words, parallel by word index 0-9, in reply order.
struct WordRecord {
    std::vector<std::string> word_ar, mean_ar, sndStr_ar, sentence_ar, sentenceMean_ar;
    std::size_t size() const { return word_ar.size(); }
};

// A reward list of a start reply: kind (1 coins, 2 rubies) and amount per entry.
struct RewardTable {
    std::vector<std::uint32_t> kind_ar, num_ar;
    std::size_t size() const { return kind_ar.size(); }
};

struct StartReply {
    enum class Outcome {
        Accepted,
        Refused,  // RS "false": show MSG
        Ignored,  // for another member (or no head): nothing to show
        Malformed,  // not ten complete words: a failed start
    };
    Outcome outcome = Outcome::Malformed;
    std::string msg;
    WordRecord words;
    RewardTable success, fail;
};

struct EndReply {
    enum class Outcome { Accepted, Refused };
    Outcome outcome = Outcome::Refused;
    std::string msg;
    std::int64_t studyMin = 0, getCookie = 0, getCoin = 0;
    std::uint32_t endDate = 0;
    bool hasEndDate = false;  // a yymmdd date: only then is progress stored
};

inline constexpr std::size_t WORDS_PER_UNIT = 10;
inline constexpr std::int64_t COUNTER_MAX = 9999999;

// The start reply for the member `uIdx`.
StartReply readStartReply(const platform::XmlNode& root, std::uint32_t uIdx);
EndReply readEndReply(const platform::XmlNode& root);

// A reply's "false" flag.
bool isRefusal(const platform::XmlNode& root);
// A whole number of a reply within 0..COUNTER_MAX: an optional sign and digits (64-bit,
// saturating); anything else is 0.
std::int64_t counterNumber(std::string_view text);
// A sentence the pages can lay out: a "$" and, after it, a "^".
bool hasMarkedWord(std::string_view sentence);
// A yymmdd date (month 1-12, day 1-31) as six digits.
bool isYymmdd(std::string_view text);

// The end request's `key`: hex SHA-256 of the decimal unit, points and stars joined.
std::string resultKey(std::int64_t unit, std::int64_t point, std::int64_t stars, bool upperCase);

}  // namespace vocaStudyPac
