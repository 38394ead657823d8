/*
 * Turns the server's XML replies into plain structs and makes the key for a result. Both readers
 * test for a refusal first and take their numbers through counterNumber(), which turns malformed
 * text into 0 instead of failing. A start reply is taken whole or not at all: Accepted is set only
 * after the user, the word count and each word have passed.
 */
#include "Exchange.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Digest.h"

namespace vocaStudyPac {

namespace {

std::uint32_t unsignedNumber(std::string_view text) { return static_cast<std::uint32_t>(counterNumber(text)); }

// Kind and number are pushed together, so both lists keep the same length and one index serves
// both, as the result screen expects.
void readRewards(const platform::XmlNode& list, RewardTable& into) {
    for (const auto& r : list.children("REWARD")) {
        into.kind_ar.push_back(unsignedNumber(r.child("KIND").text()));
        into.num_ar.push_back(unsignedNumber(r.child("NUM").text()));
    }
}

}  // namespace

// Only the exact text "false" refuses; any other text lets the reply through.
bool isRefusal(const platform::XmlNode& root) { return root.child("RS").text() == "false"; }

// Spaces around the number and one sign are accepted: " +42 " gives 42, while "-5", "4x" and an
// empty text give 0.
std::int64_t counterNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t end = text.size();
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == end) return 0;
    std::int64_t v = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return 0;
        // Stops adding digits before the value could overflow. Later characters are still checked,
        // so a long number with a letter in it gives 0 too.
        if (v < std::numeric_limits<std::int64_t>::max() / 10) v = v * 10 + (c - '0');
    }
    return negative ? 0 : std::min(v, COUNTER_MAX);
}

// The "^" must come after the "$": "a $cat^ ran" passes, "a ^cat$ ran" does not.
bool hasMarkedWord(std::string_view sentence) {
    const auto d = sentence.find('$');
    return d != std::string_view::npos && sentence.find('^', d + 1) != std::string_view::npos;
}

bool isYymmdd(std::string_view text) {
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // "241301" fails on month 13. The day is held to 1-31 whatever the month.
    const int month = (text[2] - '0') * 10 + (text[3] - '0');
    const int day = (text[4] - '0') * 10 + (text[5] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

StartReply readStartReply(const platform::XmlNode& root, std::uint32_t uIdx) {
    StartReply r;
    if (isRefusal(root)) {
        r.outcome = StartReply::Outcome::Refused;
        r.msg = root.child("MSG").text();
        return r;
    }
    const auto head = root.child("head");
    // An empty uIdx reads as 0 and would match a user index of 0, hence the separate test for
    // empty text.
    if (!head || counterNumber(head.child("uIdx").text()) != static_cast<std::int64_t>(uIdx) ||
        head.child("uIdx").text().empty()) {
        r.outcome = StartReply::Outcome::Ignored;
        return r;
    }
    const auto infos = root.child("wordList").children("wordInfo");
    if (infos.size() != WORDS_PER_UNIT) return r;
    for (const auto& w : infos) {
        const std::string word = w.child("word").text(), mean = w.child("mean").text();
        const std::string sentence = w.child("sentence").text();
        // Returns a fresh reply, so the words already read are dropped with the bad one.
        if (word.empty() || mean.empty() || !hasMarkedWord(sentence)) return StartReply{};
        r.words.word_ar.push_back(word);
        r.words.mean_ar.push_back(mean);
        r.words.sndStr_ar.push_back(w.child("snd").text());
        r.words.sentence_ar.push_back(sentence);
        r.words.sentenceMean_ar.push_back(w.child("sentenceMean").text());
    }
    readRewards(root.child("SuccessRewardList"), r.success);
    readRewards(root.child("FailRewardList"), r.fail);
    r.outcome = StartReply::Outcome::Accepted;
    return r;
}

EndReply readEndReply(const platform::XmlNode& root) {
    EndReply r;
    // Read before the refusal test, because a refused reply needs its text for the toast.
    r.msg = root.child("MSG").text();
    if (isRefusal(root)) return r;
    r.outcome = EndReply::Outcome::Accepted;
    r.studyMin = counterNumber(root.child("studyMin").text());
    r.getCookie = counterNumber(root.child("getCookie").text());
    r.getCoin = counterNumber(root.child("getCoin").text());
    const std::string date = root.child("endDate").text();
    r.hasEndDate = isYymmdd(date);
    r.endDate = r.hasEndDate ? static_cast<std::uint32_t>(counterNumber(date)) : 0;
    return r;
}

std::string resultKey(std::int64_t unit, std::int64_t point, std::int64_t stars, bool upperCase) {
    // The three numbers are joined without separators and in this order: unit 3, 120 points and 2
    // stars hash "31202".
    std::string hex = platform::sha256Hex(std::to_string(unit) + std::to_string(point) + std::to_string(stars));
    if (upperCase)
        for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

}  // namespace vocaStudyPac
