/*
 * Turns the XML of login and friend replies into the app's model objects: study progress, genies,
 * friends, items, points and notes. The two missing-element checks name the holders a reply lacks,
 * so that a caller can give up before anything is written. The list readers build a local vector,
 * drop or repair odd entries with a trace line, and hand over the finished vector at the end.
 * Progress, points and friend data go straight into the Jindo, Cookie and Friend_info passed in,
 * while friends and recommended users land in static lists of Tamsel. A reader that returns false
 * or nullopt has changed none of them.
 */
#include "LoginReplyModels.h"

#include <algorithm>
#include <cstdint>

#include "AccountTrace.h"
#include "Cookie.h"
#include "Friend.h"
#include "Friend_info.h"
#include "Genie.h"
#include "Genie_info.h"
#include "Item_info.h"
#include "Jindo.h"
#include "Note.h"
#include "shell/Tamsel.h"

namespace {

using platform::XmlNode;

// A genie level or level limit as the model holds it.
std::uint32_t levelOf(const XmlNode& node) {
    // The clamp runs on the 64-bit number before the cast, because a negative level would turn
    // into a huge one when narrowed: -1 becomes 1, and anything above Genie::MAX_LIMIT_LEVEL
    // becomes that limit.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(node.toInt64(), 1, Genie::MAX_LIMIT_LEVEL));
}

// An empty list counts as having no entry, which is why a list without people needs no study list
// beside it.
bool hasEntry(const XmlNode& list, std::string_view name) { return list.exists() && list.child(name).exists(); }

// Study level and unit of the user with this UIDX text.
std::pair<std::uint32_t, std::uint32_t> studyOf(const XmlNode& study, const std::string& uIdxText) {
    // Level 1, unit 1 is the answer for a user whom the study list does not mention or mentions
    // only with invalid positions.
    std::pair<std::uint32_t, std::uint32_t> found{1, 1};
    for (const XmlNode& entry : study.children("FRIEND")) {
        // The indexes are compared as text, so "07" does not find the entry of "7".
        if (entry.child("UIDX").text() != uIdxText) continue;
        const std::uint32_t level = LoginReplyModels::toUint(entry.child("STUDY_LEVEL"));
        const std::uint32_t unit = LoginReplyModels::toUint(entry.child("STUDY_UNIT"));
        if (!Jindo::validUnit(level, unit)) {
            accountTrace("study position " + std::to_string(level) + "/" + std::to_string(unit) + " of user " +
                         uIdxText + " ignored");
            continue;
        }
        // The loop goes on after a match, so with several valid entries for one user the last one
        // counts; an invalid later entry does not undo an earlier valid one.
        found = {level, unit};
    }
    return found;
}

}  // namespace

std::uint32_t LoginReplyModels::toUint(std::string_view text) {
    return static_cast<std::uint32_t>(platform::parseWhole(text, 0, UINT32_MAX));
}
std::uint32_t LoginReplyModels::toUint(const XmlNode& node) { return toUint(node.text()); }
std::int32_t LoginReplyModels::toInt(const XmlNode& node) { return node.toInt(); }
double LoginReplyModels::toReal(const XmlNode& node) { return node.number(); }

// Splits a line at its bars into exactly count numbers. "2|5|1" with count 9 gives 2, 5, 1 and six
// zeros, so callers may index up to count - 1 without checking; fields beyond count are ignored.
std::vector<std::uint32_t> LoginReplyModels::unitInfoFields(std::string_view line, std::size_t count) {
    std::vector<std::uint32_t> out(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bar = line.find('|');
        out[i] = toUint(line.substr(0, bar));
        // Leaving here matters: npos + 1 wraps to 0, so remove_prefix would cut nothing and the
        // last field would be copied into all remaining slots.
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return out;
}

// LoginReply::read calls this before it stores the login or fills the profile, and traces the
// first name returned. An empty result means that the reading can go ahead.
std::vector<std::string> LoginReplyModels::missingLoginElements(const XmlNode& root) {
    std::vector<std::string> missing;
    for (const char* name :
         {"USERKEY", "STUDY", "GENIE", "FRIEND_LIST", "ITEM_LIST", "NOTICE_LIST", "FILE_VERSION", "POINT"})
        if (!root.child(name).exists()) missing.emplace_back(name);
    // A study list is demanded only when its friend list has an entry, so a member without friends
    // still gets a complete reply.
    if (hasEntry(root.child("FRIEND_LIST"), "FRIEND") && !root.child("FRIEND_STUDY").exists())
        missing.emplace_back("FRIEND_STUDY");
    if (hasEntry(root.child("FRIEND_RECOM_LIST"), "FRIEND") && !root.child("FRIEND_RECOM_STUDY").exists())
        missing.emplace_back("FRIEND_RECOM_STUDY");
    return missing;
}

// FRIEND_RECOM_LIST is not among the required names, since recommended users are optional; it is
// checked below only for its study list when it holds someone.
std::vector<std::string> LoginReplyModels::missingFriendDataElements(const XmlNode& root) {
    std::vector<std::string> missing;
    for (const char* name : {"FRIEND_LIST", "ALLOWFRIEND_LIST", "NOTE_LIST", "TODAYPRESENT_LIST"})
        if (!root.child(name).exists()) missing.emplace_back(name);
    const std::pair<const char*, const char*> studies[] = {{"FRIEND_LIST", "FRIEND_STUDY"},
                                                           {"FRIEND_RECOM_LIST", "FRIEND_RECOM_STUDY"},
                                                           {"ALLOWFRIEND_LIST", "ALLOWFRIEND_STUDY"}};
    for (const auto& [list, study] : studies)
        if (hasEntry(root.child(list), "FRIEND") && !root.child(study).exists()) missing.emplace_back(study);
    return missing;
}

void LoginReplyModels::readVocaStudy(const XmlNode& vocaStudy, Jindo& jindo) {
    for (const XmlNode& line : vocaStudy.children("UNITINFO")) {
        // Nine fields are split, but the one at index 2 is not passed on, and the sixth argument
        // is a fixed 0 rather than a field of the line.
        const auto f = unitInfoFields(line.text(), 9);
        jindo.setVocaStudy(f[0], f[1], f[3], f[4], f[5], 0, f[6], f[7], f[8]);
    }
    // These calls come after the loop so that they work on the units just stored. They also run
    // for a VOCASTUDY without lines, but not when the element is absent.
    if (vocaStudy.exists()) {
        jindo.getCurStudyLevel();
        jindo.saveInitStudyUnit();
    }
}

// Stores through the setters of Jindo and clears nothing itself, so the caller empties the tables
// first. Only a missing STUDY gives false; a missing table inside it just adds no records.
bool LoginReplyModels::readProgress(const XmlNode& study, Jindo& jindo) {
    if (!study.exists()) {
        accountTrace("login reply: no STUDY");
        return false;
    }
    readVocaStudy(study.child("VOCASTUDY"), jindo);
    for (const XmlNode& line : study.child("BEANGAME").children("UNITINFO")) {
        // Game lines have one field fewer than word study lines, as a GameRecord has no reStatus.
        // Index 2 is skipped here too.
        const auto f = unitInfoFields(line.text(), 8);
        jindo.setBeanGame(f[0], f[1], f[3], f[4], f[5], 0, f[6], f[7]);
    }
    for (const XmlNode& line : study.child("VALLEYGAME").children("UNITINFO")) {
        const auto f = unitInfoFields(line.text(), 8);
        jindo.setValleyGame(f[0], f[1], f[3], f[4], f[5], 0, f[6], f[7]);
    }
    return true;
}

bool LoginReplyModels::readGenies(const XmlNode& genie, Genie_info& info) {
    if (!genie.exists()) {
        accountTrace("login reply: no GENIE");
        return false;
    }
    std::vector<std::shared_ptr<Genie>> genies;
    for (const XmlNode& g : genie.children("GENIECHAR")) {
        const std::uint32_t charID = toUint(g.child("CHARID"));
        const std::uint32_t face = toUint(g.child("BASICFACE"));
        // A genie with an unknown character or face is dropped, whereas readFriendList keeps the
        // person and swaps in a fallback picture.
        if (!Genie::validCharID(charID) || !Genie::validFace(face)) {
            accountTrace("login reply: genie " + g.child("SEQ").text() + " with character " + std::to_string(charID) +
                         " face " + std::to_string(face) + " left out");
            continue;
        }
        auto made =
            std::make_shared<Genie>(toUint(g.child("SEQ")), charID, toUint(g.child("BOSS")), face,
                                    levelOf(g.child("LEVEL")), toUint(g.child("EXP")), toReal(g.child("PHY")),
                                    toReal(g.child("MANA")), toReal(g.child("DEX")), levelOf(g.child("LIMITLEVEL")));
        // The leader is the genie whose BOSS text is "1".
        made->boss = g.child("BOSS").text() == "1" ? 1 : 0;
        genies.push_back(std::move(made));
    }
    // The whole list is replaced, so a GENIE element without usable entries leaves the member with
    // no genies.
    info.setGenies(std::move(genies));
    return true;
}

std::vector<std::shared_ptr<Friend>> LoginReplyModels::readFriendList(const XmlNode& list, const XmlNode& study,
                                                                      FriendKind kind) {
    // Requesters carry their genie's values under plain tags such as LEVEL, while friends and
    // recommended users have them under GENIE_ tags. The wrong kind would look up tags that the
    // entry does not use.
    const bool requester = kind == FriendKind::Requester;
    const char* charTag = requester ? "CHARID" : "GENIE_CHARID";
    const char* faceTag = requester ? "BASICFACE" : "GENIE_BASICFACE";
    const char* levelTag = requester ? "LEVEL" : "GENIE_LEVEL";
    const char* dexTag = requester ? "DEX" : "GENIE_DEX";
    const char* manaTag = requester ? "MANA" : "GENIE_MANA";
    const char* phyTag = requester ? "PHY" : "GENIE_PHY";

    std::vector<std::shared_ptr<Friend>> out;
    for (const XmlNode& f : list.children("FRIEND")) {
        const std::string uIdxText = f.child("UIDX").text();
        // The person stays whatever their genie: a character or face no art shows is drawn
        // with the nearest picture the art has, and the odd value is noted.
        std::uint32_t charID = toUint(f.child(charTag));
        std::uint32_t face = toUint(f.child(faceTag));
        if (!Genie::validCharID(charID)) {
            accountTrace("user " + uIdxText + ": genie character " + std::to_string(charID) + " shown as " +
                         std::to_string(FALLBACK_CHAR_ID));
            charID = FALLBACK_CHAR_ID;
        }
        if (!Genie::validFace(face)) {
            accountTrace("user " + uIdxText + ": genie face " + std::to_string(face) + " shown as " +
                         std::to_string(FALLBACK_FACE));
            face = FALLBACK_FACE;
        }
        const auto [studyLevel, studyUnit] = studyOf(study, uIdxText);
        const bool isFriend = kind == FriendKind::Friend;
        // FRIENDSHIP and BAN are read for friends alone; recommended users and requesters get 0
        // for both.
        out.push_back(std::make_shared<Friend>(
            toUint(f.child("UIDX")), isFriend ? toUint(f.child("FRIENDSHIP")) : 0, f.child("NICKNAME").text(), charID,
            face, levelOf(f.child(levelTag)), toReal(f.child(dexTag)), toReal(f.child(manaTag)),
            toReal(f.child(phyTag)), studyLevel, studyUnit, toUint(f.child("HERONUM")),
            isFriend ? static_cast<std::int32_t>(toUint(f.child("BAN"))) : 0));
    }
    return out;
}

bool LoginReplyModels::readFriends(const XmlNode& root) {
    const XmlNode list = root.child("FRIEND_LIST");
    const XmlNode recom = root.child("FRIEND_RECOM_LIST");
    const bool hasRecom = hasEntry(recom, "FRIEND");
    // All conditions are tested before the first assignment, so friends and recommended users are
    // never updated halfway. Without recommended entries the earlier ones stay.
    if (!list.exists() || (hasEntry(list, "FRIEND") && !root.child("FRIEND_STUDY").exists()) ||
        (hasRecom && !root.child("FRIEND_RECOM_STUDY").exists())) {
        accountTrace("login reply: friend lists incomplete");
        return false;
    }
    Tamsel::friend_ar = readFriendList(list, root.child("FRIEND_STUDY"), FriendKind::Friend);
    if (hasRecom)
        Tamsel::friendRecom_ar = readFriendList(recom, root.child("FRIEND_RECOM_STUDY"), FriendKind::Recommended);
    return true;
}

bool LoginReplyModels::readItems(const XmlNode& itemList, Item_info& info) {
    if (!itemList.exists()) {
        accountTrace("login reply: no ITEM_LIST");
        return false;
    }
    std::vector<std::shared_ptr<Item>> items;
    for (const XmlNode& item : itemList.children("ITEM")) {
        const std::uint32_t id = toUint(item.child("ITEMID"));
        if (!Item_info::validItemID(id)) {
            accountTrace("login reply: item " + std::to_string(id) + " left out");
            continue;
        }
        // Entries are not merged: two ITEM elements with the same id become two items in the list.
        items.push_back(std::make_shared<Item>(id, toUint(item.child("ITEMNUM"))));
    }
    info.item_ar = std::move(items);
    return true;
}

// Cookies are written here, but the coin count is only returned, and LoginReply::read passes it to
// Tamsel::setCoin. On nullopt the cookie and the coins both keep their values.
std::optional<std::int32_t> LoginReplyModels::readPoints(const XmlNode& point, Cookie& cookie) {
    if (!point.exists()) {
        accountTrace("login reply: no POINT");
        return std::nullopt;
    }
    cookie.init();
    cookie.setCookie(toInt(point.child("COOKIE")), 0);
    return toInt(point.child("COIN"));
}

std::vector<std::shared_ptr<Note>> LoginReplyModels::readNotes(const XmlNode& noteList) {
    std::vector<std::shared_ptr<Note>> out;
    for (const XmlNode& n : noteList.children("NOTE")) {
        const std::int32_t itemID = toInt(n.child("ITEMID"));
        const std::int32_t genieID = toInt(n.child("MYGENIEID"));
        const std::int32_t face = toInt(n.child("MYGENIEFACE"));
        // Item 0 is accepted without asking validItemID. The sign is tested before the cast,
        // because -1 would otherwise be checked as 4294967295.
        const bool itemOk = itemID == 0 || (itemID > 0 && Item_info::validItemID(static_cast<std::uint32_t>(itemID)));
        // Character and face must both be above 0 and valid, else the note is left out; no
        // fallback picture is used for notes.
        const bool genieOk = genieID > 0 && Genie::validCharID(static_cast<std::uint32_t>(genieID)) && face > 0 &&
            Genie::validFace(static_cast<std::uint32_t>(face));
        if (!itemOk || !genieOk) {
            accountTrace("note " + n.child("SEQ").text() + " with item " + std::to_string(itemID) + ", genie " +
                         std::to_string(genieID) + " face " + std::to_string(face) + " left out");
            continue;
        }
        out.push_back(std::make_shared<Note>(toInt(n.child("SEQ")), toInt(n.child("UIDX")), n.child("CONTENT").text(),
                                             itemID, toInt(n.child("ITEMNUM")), genieID, face, toInt(n.child("ISGET")),
                                             n.child("WDATE").text()));
    }
    return out;
}

bool LoginReplyModels::readFriendData(const XmlNode& root, Friend_info& info) {
    // The check comes before any write, so a reply that lacks a holder leaves the friends,
    // requests, notes and presents as they were.
    const auto missing = missingFriendDataElements(root);
    if (!missing.empty()) {
        accountTrace("friend data reply: no " + missing.front());
        return false;
    }
    Tamsel::friend_ar = readFriendList(root.child("FRIEND_LIST"), root.child("FRIEND_STUDY"), FriendKind::Friend);
    const XmlNode recom = root.child("FRIEND_RECOM_LIST");
    if (hasEntry(recom, "FRIEND"))
        Tamsel::friendRecom_ar = readFriendList(recom, root.child("FRIEND_RECOM_STUDY"), FriendKind::Recommended);
    // The three stores in info are emptied before being refilled, so a repeated reply replaces
    // their entries instead of doubling them, and an empty list in the reply clears its store.
    info.allowFriend_ar.clear();
    for (auto& f :
         readFriendList(root.child("ALLOWFRIEND_LIST"), root.child("ALLOWFRIEND_STUDY"), FriendKind::Requester))
        info.allowFriend_ar.push_back(std::move(f));
    info.note_ar.clear();
    for (auto& n : readNotes(root.child("NOTE_LIST"))) info.note_ar.push_back(std::move(n));
    info.todayPresent_ar.clear();
    for (const XmlNode& u : root.child("TODAYPRESENT_LIST").children("UIDX")) info.todayPresent_ar.push_back(toInt(u));
    return true;
}
