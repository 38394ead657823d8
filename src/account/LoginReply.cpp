#include "LoginReply.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "AccountUi.h"
#include "Cookie.h"
#include "Friend.h"
#include "Friend_info.h"
#include "Genie_info.h"
#include "Item_info.h"
#include "Jindo.h"
#include "LoginReplyModels.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/AppConfig.h"
#include "platform/DateTime.h"
#include "platform/Digest.h"
#include "platform/Runtime.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

using platform::XmlNode;

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> splitDots(std::string_view s) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t dot = s.find('.');
        parts.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos) break;
        s.remove_prefix(dot + 1);
    }
    return parts;
}

// -1, 0 or 1. Parts of digits compare as numbers of any length; other parts as texts.
int comparePart(std::string_view a, std::string_view b) {
    if (allDigits(a) && allDigits(b)) {
        auto strip = [](std::string_view s) {
            const std::size_t first = s.find_first_not_of('0');
            return first == std::string_view::npos ? std::string_view{} : s.substr(first);
        };
        a = strip(a);
        b = strip(b);
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::uint32_t digitsAt(std::string_view s, std::size_t pos, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) v = v * 10 + static_cast<std::uint32_t>(s[i] - '0');
    return v;
}

// Remember-login: the id and the password digest into the settings line. An id that would
// break the line's fields is never written.
void saveStoredLogin() {
    if (!LoginReply::storableId(Tamsel::uid) || !LoginReply::storableId(Tamsel::pass)) {
        platform::trace("login: this id cannot be kept in the settings line; not stored");
        return;
    }
    auto files = std::make_shared<FileManage>();
    files->saveSetFile("./", "set.dat", "uid|pass", Tamsel::uid + "|" + Tamsel::pass);
    platform::releaseLater(files);
}

}  // namespace

std::string LoginReply::digest(std::string_view text) {
    std::string hex = platform::sha256Hex(text);
    if (platform::appConfig().upperCaseDigests) {
        for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hex;
}

std::string LoginReply::userKey(std::string_view uid, std::uint32_t uIdx) {
    std::string input(uid);
    input += platform::appConfig().userKeySeparator;
    input += std::to_string(uIdx);
    return digest(input);
}

com::tavrin::SendPost::Fields LoginReply::loginFields() {
    return {{"uid", Tamsel::uid},
            {"uPass", digest(Tamsel::uid + Tamsel::pass)},
            {"version", Tamsel::version},
            {"chks", digest(Tamsel::uid)}};
}

bool LoginReply::isOlderVersion(std::string_view app, std::string_view server) {
    if (server.empty()) return false;
    const auto a = splitDots(app);
    const auto s = splitDots(server);
    const std::size_t n = std::max(a.size(), s.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A version with fewer parts reads its missing parts as 0 ("1.0" equals "1.0.0").
        const std::string_view pa = i < a.size() ? a[i] : std::string_view("0");
        const std::string_view ps = i < s.size() ? s[i] : std::string_view("0");
        const int c = comparePart(pa, ps);
        if (c != 0) return c < 0;
    }
    return false;
}

std::int32_t LoginReply::gapTimeOf(std::string_view serverTime, std::int64_t deviceWallMs) {
    if (serverTime.size() != 14 || !allDigits(serverTime)) {
        if (!serverTime.empty()) platform::trace("login: SERVERTIME is not 14 digits; the device clock is kept");
        return 0;
    }
    platform::LocalTime t;
    t.year = static_cast<int>(digitsAt(serverTime, 0, 4));
    t.month = static_cast<int>(digitsAt(serverTime, 4, 2));
    t.day = static_cast<int>(digitsAt(serverTime, 6, 2));
    t.hour = static_cast<int>(digitsAt(serverTime, 8, 2));
    t.minute = static_cast<int>(digitsAt(serverTime, 10, 2));
    t.second = static_cast<int>(digitsAt(serverTime, 12, 2));
    const std::int64_t server = platform::fromLocal(t);
    // Wide, then held to the field's range: a clock weeks off must not wrap around.
    std::int64_t gap = deviceWallMs - server;
    gap = std::clamp<std::int64_t>(gap, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    if (gap > -60000 && gap < 60000) return 0;
    return static_cast<std::int32_t>(gap);
}

bool LoginReply::storableId(std::string_view uid) { return uid.find_first_of("|\r\n") == std::string_view::npos; }

void LoginReply::resetSignedInState(Tamsel& tamsel) {
    Tamsel::startFriendIdx = -1;
    if (tamsel.jindo) tamsel.jindo->initJindo();
    if (tamsel.sideMenu) tamsel.sideMenu->initSideMenu();
    if (tamsel.popupManage) tamsel.popupManage->allClosePopup();
    if (tamsel.fileManage) {
        tamsel.fileManage->stopLoadStudyFile();
        platform::releaseLater(tamsel.fileManage);
    }
    // A new member never sees the last one's notes, requests or free presents.
    if (Tamsel::friend_info) Tamsel::friend_info->clear();
}

void LoginReply::goMain(Tamsel& tamsel) {
    tamsel.go(Tamsel::notice_ar.empty() ? Tamsel::MAIN_PAGE : Tamsel::NOTICEEVENT_PAGE);
}

std::vector<Notice> LoginReply::readNotices(const XmlNode& noticeList) {
    std::vector<Notice> out;
    for (const XmlNode& n : noticeList.children("NOTICE_POPUP")) {
        Notice notice;
        notice.title = n.child("TITLE").text();
        notice.image = n.child("IMAGE").text();
        notice.link = n.child("LINK").text();
        out.push_back(std::move(notice));
    }
    return out;
}

std::vector<PackVersion> LoginReply::readPacks(const XmlNode& fileVersion) {
    std::vector<PackVersion> out;
    for (const XmlNode& f : fileVersion.children("FILE"))
        out.push_back({f.child("FILENAME").text(), f.child("VERSION").text()});
    return out;
}

std::vector<PackVersion> LoginReply::readPacksByLevel(const XmlNode& fileVersion) {
    std::vector<PackVersion> out;
    for (const XmlNode& f : fileVersion.children("FILE")) {
        const std::uint32_t level = LoginReplyModels::toUint(f.child("LEVEL"));
        if (level >= Tamsel::fileByte_ar.size()) {
            platform::trace("guest reply: pack " + f.child("FILENAME").text() + " at position " +
                            std::to_string(level) + " left out");
            continue;
        }
        if (out.size() <= level) out.resize(level + 1);
        out[level] = {f.child("FILENAME").text(), f.child("VERSION").text()};
    }
    return out;
}

std::vector<std::optional<LoginItem>> LoginReply::readLoginItems(const XmlNode& root) {
    std::vector<std::optional<LoginItem>> out;
    for (const XmlNode& item : root.children("LOGIN_ITEM")) {
        // A reward without a count keeps its position, empty.
        if (item.child("ITEMNUM").toInt() > 0)
            out.push_back(
                LoginItem{item.child("KIND").text(), item.child("ITEMID").text(), item.child("ITEMNUM").text()});
        else
            out.push_back(std::nullopt);
    }
    return out;
}

void LoginReply::readRecommended(const XmlNode& root) {
    const XmlNode recom = root.child("FRIEND_RECOM_LIST");
    if (!recom.child("FRIEND").exists()) return;
    const XmlNode study = root.child("FRIEND_RECOM_STUDY");
    if (!study.exists()) {
        platform::trace("reply: recommended users without FRIEND_RECOM_STUDY; the earlier ones stay");
        return;
    }
    Tamsel::friendRecom_ar = LoginReplyModels::readFriendList(recom, study, LoginReplyModels::FriendKind::Recommended);
}

LoginReply::Result LoginReply::read(const XmlNode& root, Tamsel& tamsel, const Options& options) {
    const bool loginPage = options.reader == Reader::LoginPage;
    // Refusal, and the genie choice that a member without a genie must make first.
    const std::string login = root.child("LOGIN").text();
    if (login == "false") return {Outcome::Refused, root.child("MSG").text()};
    if (loginPage && login == "selgenie") return {Outcome::SelGenie, {}};
    // The member's index.
    Tamsel::uIdx = LoginReplyModels::toUint(root.child("UIDX"));
    // The app's version against the newest one.
    if (isOlderVersion(Tamsel::version, root.child("VERSION").text())) return {Outcome::NewVersion, {}};
    // The user key: a consistency check of id and index (anyone can compute it; TLS is what
    // vouches for the reply). A missing key fails it.
    if (root.child("USERKEY").text() != userKey(Tamsel::uid, Tamsel::uIdx)) return {Outcome::KeyFailure, {}};
    // A reply that lacks a holder the reading descends into is not read at all, so it cannot
    // leave a half-filled profile (or a stored login) behind.
    const auto missing = LoginReplyModels::missingLoginElements(root);
    if (!missing.empty()) {
        platform::trace("login reply without " + missing.front() + "; not read");
        return {Outcome::Damaged, {}};
    }
    if (loginPage && options.saveLogin) saveStoredLogin();
    Tamsel::gapTime = gapTimeOf(root.child("SERVERTIME").text(), platform::Runtime::current().wallNow());
    // Progress: the tables are merged into, so they start empty, whatever an earlier guest
    // entry or attempt left in them.
    if (tamsel.jindo) {
        tamsel.jindo->initJindo();
        LoginReplyModels::readProgress(root.child("STUDY"), *tamsel.jindo);
    }
    if (Tamsel::genie_info) LoginReplyModels::readGenies(root.child("GENIE"), *Tamsel::genie_info);
    LoginReplyModels::readFriends(root);  // friends, and recommended users when given
    if (Tamsel::item_info) LoginReplyModels::readItems(root.child("ITEM_LIST"), *Tamsel::item_info);
    Tamsel::loginItem_ar = readLoginItems(root);
    Tamsel::notice_ar = readNotices(root.child("NOTICE_LIST"));
    Tamsel::fileVersion_ar = readPacks(root.child("FILE_VERSION"));
    if (tamsel.cookie) {
        if (auto coin = LoginReplyModels::readPoints(root.child("POINT"), *tamsel.cookie)) Tamsel::setCoin(*coin);
    }
    if (loginPage) Tamsel::isLogout = false;
    return {Outcome::Success, {}};
}
