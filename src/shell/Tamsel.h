#pragma once
// The document class: the one root clip of the app. Class-level (static) fields hold the
// signed-in user, navigation, the shared models, the tables and the coin counter; instance
// members hold the layers, the popup registry, the progress model, the cookie counter, the
// side menu, the main music and the overlays.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Page.h"
#include "platform/MovieClip.h"

namespace platform {
class Sound;
class SoundChannel;
class TextField;
}  // namespace platform

class Genie_info;
class Item_info;
class Friend_info;
class Friend;
class Jindo;
class Cookie;
class PopupManage;
class PopupEnd;
class FileManage;
class SideMenuBase;

// A login reward entry of the login reply: the texts of KIND ("1" a present, "2" an
// attendance reward), ITEMID and ITEMNUM. A reward without a count leaves its position empty.
struct LoginItem {
    std::string kind;
    std::string itemId;
    std::string itemNum;
};

// A notice popup of the login reply: an image file name and a link.
struct Notice {
    std::string title;  // not shown
    std::string image;
    std::string link;
};

// A study pack of the login reply.
struct PackVersion {
    std::string filename;
    std::string version;
};

// The side menu as the shell sees it (made by the home page's builder, kept for the life of
// the app).
class SideMenuBase : public platform::EventDispatcher {
public:
    virtual void open() = 0;
    virtual void initSideMenu() = 0;
    virtual void end() {}
};

class Tamsel : public platform::MovieClip {
public:
    // Constants.
    static inline const std::string version = "0.0.14";
    static constexpr std::uint32_t STAGEWIDTH = 1080;
    static constexpr std::uint32_t STAGEHEIGHT = 1920;

    // Server paths (under the configured server base).
    static constexpr const char* LOGIN_URL = "/app/t9d/login.html";
    static constexpr const char* LOGIN_TRIAL_URL = "/app/t9d/login_trial.html";
    static constexpr const char* UID_EXIST_URL = "/app/prep_chkID.html";
    static constexpr const char* NICKNAME_EXIST_URL = "/app/prep_chkNick.html";
    static constexpr const char* MEMBER_REG_URL = "/app/t9d/member_reg.html";
    static constexpr const char* SELGENIE_SAVE_URL = "/app/t9d/selGenieSave.html";
    static constexpr const char* GACHA_URL = "/app/t9d/gacha.html";
    static constexpr const char* CS_SAVEGENIE_URL = "/app/t9d/saveGenie.html";
    static constexpr const char* CS_SAVEGENIE_USEITEM_URL = "/app/t9d/saveGenie_useItem.html";
    static constexpr const char* FRIEND_URL = "/app/t9d/friendPage.html";
    static constexpr const char* FRIENDALLOW_URL = "/app/t9d/friend_allow.html";
    static constexpr const char* FRIENDBAN_URL = "/app/t9d/friend_ban.html";
    static constexpr const char* FRIENDAPPLY_URL = "/app/t9d/friend_apply.html";
    static constexpr const char* FRIENDSEARCH_URL = "/app/t9d/friend_searchFriend.html";
    static constexpr const char* FRIENDNOTEWRITE_URL = "/app/t9d/friend_writenote.html";
    static constexpr const char* FRIENDNOTEREAD_URL = "/app/t9d/friend_readnote.html";
    static constexpr const char* STUDY_FILE_URL = "/app/t9d/down/";
    static constexpr const char* POPUP_IMAGE_DOWN_URL = "/app/t9d/down/";
    // The word-study chooser's course change.
    static constexpr const char* CHANGE_STUDY_URL = "/app/t9d/jindo_move.html";

    // Page ids.
    static constexpr std::uint32_t VOCA_RUNNING = 1;
    static constexpr std::uint32_t BEAN_RUNNING = 2;
    static constexpr std::uint32_t VALLEY_RUNNING = 3;
    static constexpr std::uint32_t SELGENIE_PAGE = 4;
    static constexpr std::uint32_t INIT_PAGE = 5;
    static constexpr std::uint32_t SERVICE_INTRO_PAGE = 6;
    static constexpr std::uint32_t LOGIN_PAGE = 8;
    static constexpr std::uint32_t MEMBER_AGREE_PAGE = 9;
    static constexpr std::uint32_t MEMBER_REG_PAGE = 10;
    static constexpr std::uint32_t MAIN_PAGE = 11;
    static constexpr std::uint32_t NOTICEEVENT_PAGE = 12;
    static constexpr std::uint32_t VOCASTUDY_PAGE = 14;
    static constexpr std::uint32_t VALLEY_PAGE = 15;
    static constexpr std::uint32_t BEANSTALK_PAGE = 16;
    static constexpr std::uint32_t GAMBLE_PAGE = 19;
    static constexpr std::uint32_t FRIEND_PAGE = 20;
    static constexpr std::uint32_t FRIEND_ALLOW_PAGE = 21;
    static constexpr std::uint32_t FRIEND_FIND_PAGE = 22;
    static constexpr std::uint32_t FRIEND_BAN_PAGE = 23;
    static constexpr std::uint32_t FRIEND_NOTE_PAGE = 24;
    static constexpr std::uint32_t FRIEND_SEND_PAGE = 25;
    static constexpr std::uint32_t CS_SELGENIE_PAGE = 32;
    static constexpr std::uint32_t CS_CONTACTUS_PAGE = 37;
    static constexpr std::uint32_t VALLEY_FILECHECK = 38;
    static constexpr std::uint32_t VOCASTUDY_FILECHECK = 39;
    static constexpr std::uint32_t BEANSTALK_FILECHECK = 40;
    static constexpr std::uint32_t VOCAFINALSTUDY_PAGE = 41;
    static constexpr std::uint32_t VOCAFINALSTUDY_FILECHECK = 42;
    static constexpr std::uint32_t VOCAFINAL_RUNNING = 43;

    // The home page's tab after the page `beforePage`, as that page's descriptor says:
    // valley 1, beanstalk 2, gacha 3, friends 4, word study (and everything else) 0.
    static std::uint32_t homeTab(std::uint32_t beforePage);

    // Module roots and study-pack checks, by their descriptors.
    static bool isRunPage(std::uint32_t id);
    static bool isCheckPage(std::uint32_t id);

    // Per-level tables (index 0 is practice).
    static inline const std::array<std::uint32_t, 4> levelUnitNum_ar{0, 200, 200, 200};
    static inline const std::array<double, 4> levelAddScore_ar{0.5, 1.2, 2, 2.6};
    static inline const std::array<std::string, 4> levelName_ar{"", "Basic", "Intermediate", "Advanced"};
    // Approximate size in MB of each study pack, by its place in fileVersion_ar.
    static inline const std::array<std::int32_t, 26> fileByte_ar{8, 6, 12, 7, 6, 5,  3, 4, 5, 1, 1, 4, 6,
                                                                 2, 3, 10, 1, 6, 16, 6, 2, 1, 3, 1, 1, 1};

    // The signed-in user.
    static inline std::string uid;
    static inline std::string pass;  // hex SHA-256 of the password, never the password
    static inline std::uint32_t uIdx = 0;
    static inline bool isLogout = false;
    static inline bool isFirst = false;
    static inline bool isTutorial = false;
    static inline bool isTutorial_bean = false;
    static inline bool isTutorial_valley = false;
    static inline std::int32_t gapTime = 0;
    static inline bool isBgmSnd = true;
    static inline bool isEffectSnd = true;
    static inline std::int32_t disableTime = 0;

    // Navigation and the hand-over to a run.
    static inline std::uint32_t cur_page = 0;
    static inline std::uint32_t next_page = 0;
    static inline std::uint32_t before_page = 0;
    static inline std::uint32_t startLevel = 0;
    static inline std::uint32_t startUnit = 0;
    static inline std::uint32_t startRubyCoinIdx = 0;
    static inline std::int32_t startFriendIdx = -1;
    static inline std::int32_t pageY = 0;

    // Shared models and lists.
    static inline std::shared_ptr<Genie_info> genie_info;
    static inline std::shared_ptr<Item_info> item_info;
    static inline std::shared_ptr<Friend_info> friend_info;
    static inline std::vector<std::shared_ptr<Friend>> friend_ar;
    static inline std::vector<std::shared_ptr<Friend>> friendRecom_ar;
    static inline std::vector<std::optional<LoginItem>> loginItem_ar;
    static inline std::vector<Notice> notice_ar;
    static inline std::vector<PackVersion> fileVersion_ar;
    static inline std::shared_ptr<platform::Sound> snd_tap;
    static inline std::shared_ptr<platform::Sound> snd_choice;

    // Coins, kept between 0 and 9999999.
    static void setCoin(std::int32_t plusCoin);
    static std::int32_t getCoin();
    static void initCoin();

    static void playTapSnd();
    static void playChoiceSnd();

    // The one document object (null before it is made and after it is gone).
    static Tamsel* instance() { return instance_; }
    // Puts every class-level field back to its start value (a new document, a test).
    static void resetClassState();

    Tamsel();
    ~Tamsel() override;
    // Steps of construction that need the document on the display list.
    void init();

    // Layers and members.
    std::shared_ptr<platform::MovieClip> main_mc;
    std::shared_ptr<platform::MovieClip> side_mc;
    std::shared_ptr<platform::MovieClip> guide_mc;
    std::shared_ptr<platform::MovieClip> loading_mc;
    std::shared_ptr<platform::MovieClip> downLoad_mc;
    std::shared_ptr<SideMenuBase> sideMenu;
    std::shared_ptr<PopupManage> popupManage;
    std::shared_ptr<Jindo> jindo;
    std::shared_ptr<Cookie> cookie;
    std::shared_ptr<FileManage> fileManage;
    std::shared_ptr<platform::EventDispatcher> friendData;
    std::shared_ptr<PopupEnd> popupEnd;

    double mainBgm_volume = 0.8;
    double vocaStudyBgm_volume = 0.4;
    double valleyBgm_volume = 0.6;
    double beanstalkBgm_volume = 0.4;
    double vocaFinalBgm_volume = 0.4;
    bool isBgmPlaying = false;

    // Music and overlays.
    void bgmPlay();
    void bgmStop();
    void showLoading();
    void closeLoading();
    void endApp();

    // The page machine.
    // Asks for `page` as a page does when it leaves: next_page is set and "NextPage" sent.
    // The asking page has been ended when this returns (it stays alive until the event
    // that led here has unwound).
    void go(std::uint32_t page);
    void changePage(std::uint32_t page);
    void endPage();
    // The live page (or module root) of cur_page.
    const std::shared_ptr<Page>& currentPage() const { return page_; }

    // The study-pack check step of a check page id, and its download overlay.
    void loadStudyFile();
    void showDownLoadPage();
    void setDownStatus(double curMemory, double totalMemory);
    void closeDownLoadPage();

    // Milliseconds since the app started, as the device rules count them.
    std::int32_t clock() const;

private:
    void changePageListener(platform::Event& e);
    void onDeactivate(platform::Event& e);
    void onActivate(platform::Event& e);
    void onKeyDown(platform::Event& e);
    void onGetEnd(platform::Event& e);
    void onGetCancel(platform::Event& e);
    void stopListeningToCheck();

    static inline Tamsel* instance_ = nullptr;
    static inline std::int64_t coin_ = 0;

    std::shared_ptr<Page> page_;
    std::shared_ptr<platform::Sound> mainBgm_;
    std::shared_ptr<platform::SoundChannel> mainBgmChannel_;
    std::int64_t startedAt_ = 0;
    bool listening_ = false;
};
