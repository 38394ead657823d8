#pragma once
// Fills the player's models from the elements of the login reply, and the friend store from
// the friend-data reply. The login pages call these in the order of their reading (progress,
// genies, friends, items, ..., points); each returns false, changing nothing, when the
// element it needs is missing. Entries whose ids have no place in the app's tables are left
// out with a debug line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

class Jindo;
class Genie_info;
class Item_info;
class Cookie;
class Friend;
class Friend_info;
class Note;

class LoginReplyModels {
public:
    // The picture of another user's genie whose character or face the art does not have.
    static constexpr std::uint32_t FALLBACK_CHAR_ID = 1;
    static constexpr std::uint32_t FALLBACK_FACE = 3;

    // Number texts of a reply: the fraction is cut and the value held within the type's range
    // (a negative unsigned value is 0; nothing wraps round); an empty or non-numeric text is
    // 0. Genie levels and level limits are held within 1..Genie::MAX_LIMIT_LEVEL.
    static std::uint32_t toUint(std::string_view text);
    static std::uint32_t toUint(const platform::XmlNode& node);
    static std::int32_t toInt(const platform::XmlNode& node);
    static double toReal(const platform::XmlNode& node);
    // The first `count` fields of a UNITINFO line ("|"-joined); missing ones are 0.
    static std::vector<std::uint32_t> unitInfoFields(std::string_view line, std::size_t count);

    // Required elements that a reply lacks (empty when it is complete).
    static std::vector<std::string> missingLoginElements(const platform::XmlNode& root);
    static std::vector<std::string> missingFriendDataElements(const platform::XmlNode& root);

    // STUDY: the word-study lines, then the current study level, then the beanstalk and
    // valley lines; the review-test lines are passed over. The model is not emptied first.
    static bool readProgress(const platform::XmlNode& study, Jindo& jindo);
    // A VOCASTUDY element (the login's and the course change's): its UNITINFO lines, then,
    // when the element is there, the current study level and the units to study.
    static void readVocaStudy(const platform::XmlNode& vocaStudy, Jindo& jindo);

    // GENIE: replaces the owned genies; the last GENIECHAR with BOSS "1" leads.
    static bool readGenies(const platform::XmlNode& genie, Genie_info& info);

    // FRIEND_LIST with FRIEND_STUDY into Tamsel::friend_ar, and, when FRIEND_RECOM_LIST holds
    // an entry, FRIEND_RECOM_LIST with FRIEND_RECOM_STUDY into Tamsel::friendRecom_ar.
    static bool readFriends(const platform::XmlNode& root);

    enum class FriendKind {
        Friend,  // FRIEND_LIST: friendship and ban, genie under GENIE_*
        Recommended,  // FRIEND_RECOM_LIST: friendship 0, not blocked, genie under GENIE_*
        Requester,  // ALLOWFRIEND_LIST: friendship 0, not blocked, genie under CHARID etc.
    };
    // One list's FRIEND entries, each with its study level and unit from `study` (the entry
    // with the same UIDX text, the last when several; 1 and 1 when none).
    static std::vector<std::shared_ptr<Friend>> readFriendList(const platform::XmlNode& list,
                                                               const platform::XmlNode& study, FriendKind kind);

    // ITEM_LIST: replaces the owned items.
    static bool readItems(const platform::XmlNode& itemList, Item_info& info);

    // POINT: sets the cookie counter from COOKIE and gives COIN for Tamsel::setCoin; null
    // (the counter untouched) when POINT is missing.
    static std::optional<std::int32_t> readPoints(const platform::XmlNode& point, Cookie& cookie);

    // The friend-data reply (its RS already checked): friends, recommendations when given,
    // requests, notes and today's presents.
    static bool readFriendData(const platform::XmlNode& root, Friend_info& info);
    static std::vector<std::shared_ptr<Note>> readNotes(const platform::XmlNode& noteList);
};
