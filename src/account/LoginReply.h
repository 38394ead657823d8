#pragma once
// The member login as the start-up page and the login page both make it: the request's
// fields, and the reading of its reply in one fixed order (refusal, index, version, user
// key, stored login, server time, progress, genies, friends, recommended users, items,
// login rewards, notices, study packs, points). A step that ends the reading leaves what the
// steps before it wrote. Both pages call the same reader so that they leave the same state
// behind; where they differ, Options says which page reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tavrin/SendPost.h"
#include "platform/Xml.h"
#include "shell/PageKit.h"

class Tamsel;
struct LoginItem;
struct Notice;
struct PackVersion;

class LoginReply {
public:
    enum class Reader { StartUp, LoginPage };
    enum class Outcome {
        Success,  // the profile is read; the page goes on with goMain()
        Refused,  // LOGIN "false"; msg holds MSG
        SelGenie,  // LOGIN "selgenie" (login page only): nothing else was read
        NewVersion,  // the server has a newer app; index already set
        KeyFailure,  // USERKEY does not match; index already set
        Damaged,  // a holder the reading needs is missing; nothing past the key was written
    };
    struct Options {
        Reader reader = Reader::StartUp;
        // The login page's remember-login: the id and the digest go into the settings line.
        bool saveLogin = false;
    };
    struct Result {
        Outcome outcome = Outcome::Success;
        std::string msg;
    };

    // Fixed texts of the two login pages.
    static constexpr const char* NEW_VERSION_TEXT = "새로운 버전의 앱이 나왔습니다. 업데이트해 주세요.";
    static constexpr const char* KEY_FAILURE_TEXT = "로그인 검증 실패 관리자에게 문의해 주세요.";
    static constexpr const char* TRANSPORT_ERROR_TEXT = PageKit::TRANSPORT_TEXT;

    static Result read(const platform::XmlNode& root, Tamsel& tamsel, const Options& options);

    // The form of the login request, from Tamsel::uid and the digest in Tamsel::pass.
    static com::tavrin::SendPost::Fields loginFields();

    // Hex SHA-256 of the UTF-8 bytes of `text`, in the letter case the server uses.
    static std::string digest(std::string_view text);
    // What USERKEY must be for this id and index.
    static std::string userKey(std::string_view uid, std::uint32_t uIdx);
    // True when the server's version is newer than the app's, comparing the dotted parts as
    // numbers ("0.0.14" is newer than "0.0.9"); an empty server version is never newer.
    static bool isOlderVersion(std::string_view app, std::string_view server);
    // Device clock minus the server's clock (yyyyMMddHHmmss in the device's time zone), in
    // ms: computed wide and held within the signed 32-bit range, 0 when under a minute
    // either way, and 0 when the text is not 14 digits.
    static std::int32_t gapTimeOf(std::string_view serverTime, std::int64_t deviceWallMs);
    // An id the settings line can hold: no "|" and no line break.
    static bool storableId(std::string_view uid);

    // The resets both pages make when they start: the valley friend choice, the progress
    // tables, the side menu, the popups, a study-pack check under way, the friend store.
    static void resetSignedInState(Tamsel& tamsel);
    // NOTICEEVENT_PAGE when notices came, else MAIN_PAGE; asks the page machine for it.
    static void goMain(Tamsel& tamsel);

    // Readers shared with the guest entry.
    static std::vector<Notice> readNotices(const platform::XmlNode& noticeList);
    // FILE entries in order (member reply).
    static std::vector<PackVersion> readPacks(const platform::XmlNode& fileVersion);
    // FILE entries at the position of their LEVEL (guest reply); a LEVEL past the pack
    // table is left out.
    static std::vector<PackVersion> readPacksByLevel(const platform::XmlNode& fileVersion);
    // LOGIN_ITEM entries at their own position when their count is above 0; the others
    // leave an empty entry (count 0, no kind).
    static std::vector<std::optional<LoginItem>> readLoginItems(const platform::XmlNode& root);
    // Recommended users, only when FRIEND_RECOM_LIST holds an entry (and its study list is
    // there); otherwise Tamsel::friendRecom_ar keeps what it held.
    static void readRecommended(const platform::XmlNode& root);
};
