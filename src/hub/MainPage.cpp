/*
 * Runs the home page: a carousel of banners above a content area that is redrawn for the tab
 * shown. The constructor builds the parts that last as long as the page, and drawPage must follow
 * to fill the content. After that each carousel step calls drawContent, which picks a frame of
 * content_m, fills it and arms its buttons. Taps record their choice in statics or in nextPageNum
 * and then navigate, which ends this page before returning. btnEnable is the latch that keeps a
 * second tap from starting another move.
 */
#include "MainPage.h"

#include <algorithm>

#include "HomeCarousel.h"
#include "HubUi.h"
#include "PopupPresent.h"
#include "account/Cookie.h"
#include "account/Friend.h"
#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "account/TodayUnit.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/AlertPopup.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

using platform::Event;
using platform::MovieClip;
namespace ev = platform::events;

namespace {

// One pair of texts, looked up by situation. A situation is chosen by the drawing of a tab and is
// not the tab number: one tab can have several, such as 5 and 6 for the valley.
struct GuideText {
    int situation;
    const char* title;
    const char* balloon;
};

// Situation 3 (nothing to study or review today) is this app's own; the others are the
// fixed texts of the tabs.
constexpr GuideText kGuideTexts[] = {
    {2, "새로운 단어를 배우면\n새로운 모험을 얻을 수 있어요.", "보카스터디로\n모험에 필요한 지식을\n얻어야 해!"},
    {3, "오늘 학습할 단어를\n모두 마쳤어요.", "오늘 공부를\n다 끝냈구나!\n정말 멋져!"},
    {5, "친구와 함께 저주 받은\n유적지를 탈출하세요!", "친구와 함께하면\n위험한 상황에\n도움을 받을 수 있어!"},
    {6, "도전할 모험이 없어요.", "새로운 도전이 없네?\n보카스터디를 먼저\n학습하자!"},
    {8, "콩나무를 이용해\n구름 궁전에 올라가세요!", "단어의 글자를\n입력할 수 있으면\n도전해 보자!"},
    {9, "도전할 모험이 없어요.", "새로운 도전이 없네?\n보카스터디를 먼저\n학습하자!"},
    {12, "코인으로 간식, 아이템,\n새로운 지니를 뽑을 수 있어요.", "코인이 생길 때마다\n아이템과 지니를\n뽑아보자!"},
    {14, "친구를 만들면 필요한 간식을\n서로 선물할 수 있어요.",
     "함께 모험도 떠나고\n간식도 선물하려면\n친구는 많을 수록 좋지!"},
    {15, "친구에게 선물을 보내 우정을\n쌓으면 절친이 되요.", "절친을 만들어봐!\n간식을 공짜로 보낼 수\n있어."},
    {16, "하루 한번, 절친에게 공짜\n간식을 보낼 수 있어요.", "절친이 많으면\n뭔가 좋은 일이 생길\n것 같단 말이야~!!"},
};

// The index is the tab. kBannerPages below and the switches in drawContent and onCellTap rely on
// the same order, so they have to change together.
constexpr const char* kBanners[HomeCarousel::N] = {"$home_btn_voca", "$home_btn_valley", "$home_btn_beanstalk",
                                                   "$home_btn_gacha", "$home_btn_friends"};
// The page each banner opens.
constexpr std::uint32_t kBannerPages[HomeCarousel::N] = {
    Tamsel::VOCASTUDY_PAGE, Tamsel::VALLEY_PAGE, Tamsel::BEANSTALK_PAGE, Tamsel::GAMBLE_PAGE, Tamsel::FRIEND_PAGE};

// Texts that do not parse are dropped, so a position in the result may differ from the position in
// the list read. Cells are numbered by the result.
std::vector<TodayUnit> readToday(const std::vector<std::string>& texts) {
    std::vector<TodayUnit> out;
    for (const auto& t : texts)
        if (auto u = TodayUnit::parse(t)) out.push_back(*u);
    return out;
}

// Gives null for a null target, for one that is not a display object and for one that is not a
// clip; the handlers test for it.
MovieClip* asClip(platform::EventDispatcher* d) {
    auto* obj = dynamic_cast<platform::DisplayObject*>(d);
    return obj ? obj->asMovieClip() : nullptr;
}

}  // namespace

MainPage::MainPage(Tamsel& t) : tamsel(t), kit_(t) { makePage(); }

MainPage::~MainPage() = default;

void MainPage::makePage() {
    auto& assets = platform::Runtime::current().assets();
    // 1. The page clip on the page layer.
    page_mc = kit_.addClip("$m_main_page", "main_page");
    kit_.setBoxParent(page_mc);
    // 2. The counters, set once.
    hub::setText(page_mc, "cookie_txt",
                 com::tavrin::PexorUtil::insertComma(tamsel.cookie ? tamsel.cookie->getCookie() : 0));
    hub::setText(page_mc, "coin_txt", com::tavrin::PexorUtil::insertComma(Tamsel::getCoin()));
    // 3. Clicks.
    if (auto b = hub::clipAt(page_mc, "btn_menu")) b->addEventListener(ev::CLICK, this, &MainPage::showSideMenu);
    if (auto b = hub::clipAt(page_mc, "btn_leftMove"))
        b->addEventListener(ev::CLICK, this, &MainPage::leftMovePageListener);
    if (auto b = hub::clipAt(page_mc, "btn_rightMove"))
        b->addEventListener(ev::CLICK, this, &MainPage::rightMovePageListener);
    if (auto b = hub::clipAt(page_mc, "btn_corvuInfo")) b->addEventListener(ev::CLICK, this, &MainPage::goT9dInfo);
    // 4. The banner holder with its five banners, banner 0 shown.
    mainBanner = platform::make<platform::Sprite>();
    mainBanner->setName("mainBanner");
    mainBanner->setX(BANNER_X);
    mainBanner->setY(BANNER_Y);
    for (int i = 0; i < HomeCarousel::N; ++i) {
        auto b = assets.makeClip(kBanners[i]);
        b->setName("banner_" + std::to_string(i));
        b->setVisible(i == 0);
        mainBanner->addChild(b);
        pageMc_ar.push_back(b);
    }
    // Made after the loop because the carousel takes pointer input only when it is given exactly N
    // banners. Its callbacks hold this page by raw pointer, which is one reason end() stops it.
    carousel_ = std::make_shared<HomeCarousel>(mainBanner, pageMc_ar);
    carousel_->onStep = [this] { drawContent(); };
    carousel_->onTap = [this](int tab) { onBannerTap(tab); };
    // 5. The leading genie (none when the login gave no genie at all).
    if (Tamsel::genie_info) genie = Tamsel::genie_info->getBossGenie();
    if (genie) genie_mc = genie->getGenieMc();
    // 6. Depth: the holder where the balloon is in the art, the genie above everything, the
    // balloon above the genie.
    auto balloon = hub::clipAt(page_mc, "textBalloon_m");
    // Putting the holder at the balloon's index pushes the balloon and all that lies above it up
    // by one, so the holder ends up just below. Without a balloon the holder goes on top, and the
    // genie is still added after it.
    const int balloonIndex = balloon ? page_mc->getChildIndex(balloon.get()) : page_mc->numChildren();
    page_mc->addChildAt(mainBanner, balloonIndex);
    hub::placeGenie(genie_mc, *page_mc, GENIE_SCALE, GENIE_X, GENIE_Y);
    if (balloon) page_mc->addChild(balloon);
    // 7. The login reward, until its OK has been pressed.
    if (auto reward = hub::firstLoginReward(); reward && (reward->kind == "1" || reward->kind == "2"))
        popupPresent_ = std::make_shared<PopupPresent>(tamsel);
}

void MainPage::drawPage(std::uint32_t tab) {
    if (!page_mc) return;
    // A tab of 7 becomes 2. resetAt does not call onStep, so the content is drawn explicitly at
    // the end.
    carousel_->resetAt(static_cast<int>(tab % HomeCarousel::N));
    if (auto b = hub::clipAt(page_mc, "btn_leftMove")) b->setVisible(true);
    if (auto b = hub::clipAt(page_mc, "btn_rightMove")) b->setVisible(true);
    drawContent();
}

// nextPageNum must be set before navigating to the gacha: goGacha stores the machine tapped there,
// and a banner tap stores 0.
HandOver MainPage::handOver(std::uint32_t nextPage) const {
    HandOver h;
    if (nextPage == Tamsel::GAMBLE_PAGE) h.first = static_cast<std::int32_t>(nextPageNum);
    if (nextPage == Tamsel::FRIEND_FIND_PAGE) h.firstText = "recom";
    return h;
}

// ---- Tab content ----

void MainPage::drawContent() {
    if (!page_mc) return;
    // Kept in a member because cell taps must go by the tab whose cells are drawn, while the
    // carousel may already be turning towards another.
    shownTab_ = carousel_->currentTab();
    switch (shownTab_) {
        case 0: drawVocaTab(); break;
        case 1: drawGameTab(true); break;
        case 2: drawGameTab(false); break;
        case 3: drawGachaTab(); break;
        default: drawFriendTab(); break;
    }
    // The finger is added to the content clip that all tabs share, so it would stay in view on the
    // others.
    if (shownTab_ != 0) showFinger(false);
}

// A situation that is not in the table leaves the texts as they were.
void MainPage::drawText(int situation) {
    for (const auto& g : kGuideTexts) {
        if (g.situation != situation) continue;
        hub::setText(page_mc, "content_m.txt", g.title);
        hub::setText(page_mc, "textBalloon_m._mc.txt", g.balloon);
        return;
    }
}

void MainPage::playBalloon() {
    if (auto b = hub::clipAt(page_mc, "textBalloon_m")) b->gotoAndPlay(1);
}

void MainPage::drawVocaTab() {
    auto content = hub::clipAt(page_mc, "content_m");
    if (!content) return;
    const auto units = readToday(tamsel.jindo->getTodayVoca(-1));
    // The frame has four cells; units beyond the fourth are not shown.
    const int n = static_cast<int>(std::min<std::size_t>(units.size(), 4));
    // The frame is chosen before texts and cells are looked up, since a clip's children depend on
    // the frame it is on.
    content->gotoAndStop(n > 0 ? 1 : 4);
    drawText(n > 0 ? 2 : 3);
    playBalloon();
    // Runs over all four cells whatever n is, so that showCell can hide those left over.
    for (int i = 0; i < 4; ++i) {
        auto cell = showCell(content, i, n, units);
        if (!cell) continue;
        const TodayUnit& u = units[i];
        hub::setText(cell, "txt", std::to_string(u.unit));
        hub::setText(cell, "level_txt", "Level " + std::to_string(u.level));
        // Centres the row by moving it half a pitch for each missing cell. With n = 2 the cells
        // stand one and two pitches from VOCA_CELL_X, with n = 4 the first stands right on it.
        cell->setX(VOCA_CELL_X + (4 - n) * VOCA_CELL_PITCH / 2 + i * VOCA_CELL_PITCH);
    }
    showFinger(n > 0 && Tamsel::isTutorial);
}

// Null tells the caller to skip this cell, either because the frame lacks it or because it lies
// past n. Callers may read units[i] only after a non-null result.
std::shared_ptr<platform::MovieClip> MainPage::showCell(const std::shared_ptr<platform::MovieClip>& content, int i,
                                                        int n, const std::vector<TodayUnit>& units) {
    auto cell = hub::clipAt(content, "unit_" + std::to_string(i));
    if (!cell) return nullptr;
    if (i >= n) {
        cell->setVisible(false);
        return nullptr;
    }
    const TodayUnit& u = units[i];
    // Copied out because the list belongs to the drawing function, while onCellTap needs these
    // values later.
    cells_[i] = {u.level, u.unit, u.flag, u.kind, u.stars};
    cell->setVisible(true);
    cell->gotoAndStop(u.flag == 0 ? 2 : 3);
    cell->addEventListener(ev::CLICK, this, &MainPage::onCellTap);
    return cell;
}

// The finger is made at the first showing and then kept, hidden when not wanted.
void MainPage::showFinger(bool show) {
    if (!show) {
        if (finger_mc) finger_mc->setVisible(false);
        return;
    }
    auto content = hub::clipAt(page_mc, "content_m");
    if (!content) return;
    if (!finger_mc) {
        finger_mc = platform::Runtime::current().assets().makeClip("$finger_m");
        finger_mc->setName("finger_mc");
        finger_mc->setMouseEnabled(false);
        finger_mc->setMouseChildren(false);
    }
    // Pointing up at the first entry of the row from below, above the cells of the frame.
    if (auto first = hub::clipAt(content, "unit_0")) {
        finger_mc->setX(first->x() + first->width() / 2);
        finger_mc->setY(first->y() + first->height() - 10);
    }
    // Added again on every showing, which puts it back on top of the other children.
    content->addChild(finger_mc);
    finger_mc->setVisible(true);
}

void MainPage::drawGameTab(bool valley) {
    auto content = hub::clipAt(page_mc, "content_m");
    if (!content) return;
    const auto units = readToday(valley ? tamsel.jindo->getTodayValley(-1) : tamsel.jindo->getTodayBean(-1));
    const int n = static_cast<int>(std::min<std::size_t>(units.size(), 4));
    cellAction_ = valley ? CellAction::Valley : CellAction::Bean;
    if (n > 0) {
        content->gotoAndStop(valley ? 5 : 8);
        drawText(valley ? 5 : 8);
    } else {
        content->gotoAndStop(valley ? 7 : 10);
        drawText(valley ? 6 : 9);
    }
    playBalloon();
    for (int i = 0; i < 4; ++i) {
        auto cell = showCell(content, i, n, units);
        if (!cell) continue;
        const TodayUnit& u = units[i];
        // Frame 1 stands for no stars, so 3 stars go to frame 4. The cap of 1000 keeps the sum
        // well within an int.
        if (auto star = hub::clipAt(cell, "star_m"))
            star->gotoAndStop(static_cast<int>(std::min<std::uint32_t>(u.stars, 1000) + 1));
        hub::setText(cell, "unit_txt", "Level " + std::to_string(u.level) + "\nUnit " + std::to_string(u.unit));
        // Each cell's own width serves as the pitch here, read after its frame and texts are set.
        // With three cells of 100 the row starts 50 to the right of GAME_CELL_X.
        const double w = cell->width();
        cell->setX(GAME_CELL_X + (4 - n) * w / 2 + i * w);
    }
}

// The tabs call this after choosing their frame, because the button is looked up on the frame that
// is showing. A name not found there is skipped.
void MainPage::armPressButton(const char* name, void (MainPage::*tap)(Event&)) {
    auto b = hub::clipAt(page_mc, std::string("content_m.") + name);
    if (!b) return;
    b->gotoAndStop(1);
    b->addEventListener(ev::MOUSE_DOWN, this, &MainPage::btn_down);
    b->addEventListener(ev::MOUSE_OUT, this, &MainPage::btn_out);
    b->addEventListener(ev::CLICK, this, tap);
}

void MainPage::drawGachaTab() {
    auto content = hub::clipAt(page_mc, "content_m");
    if (!content) return;
    content->gotoAndStop(13);
    drawText(12);
    playBalloon();
    // The three buttons share one handler, which tells them apart by clip name; renaming one in
    // the art changes where it leads.
    armPressButton("btn_snackGo", &MainPage::goGacha);
    armPressButton("btn_itemGo", &MainPage::goGacha);
    armPressButton("btn_genieGo", &MainPage::goGacha);
}

void MainPage::drawFriendTab() {
    auto content = hub::clipAt(page_mc, "content_m");
    if (!content) return;
    if (Tamsel::friend_ar.empty()) {
        content->gotoAndStop(15);
        drawText(14);
        armPressButton("btn_friendMake", &MainPage::goFriend);
        armPressButton("btn_friendReg", &MainPage::goFriend);
    } else {
        content->gotoAndStop(16);
        // Empty entries in the friend list are passed over here, though they do count for the
        // emptiness test above.
        const auto best = std::count_if(Tamsel::friend_ar.begin(), Tamsel::friend_ar.end(),
                                        [](const auto& f) { return f && f->isBestFriend(); });
        drawText(best > 0 ? 16 : 15);
        armPressButton("btn_friendShow", &MainPage::goFriend);
        armPressButton("btn_present", &MainPage::goFriend);
    }
    playBalloon();
}

// ---- Actions ----

void MainPage::navigate(std::uint32_t page) {
    // Handled inside the send: this page has been ended when it returns.
    kit_.go(page);
}

void MainPage::btn_down(Event& e) {
    if (!btnEnable) return;
    Tamsel::playTapSnd();
    // Only clips of exactly two frames have a pressed look; others stay on their frame.
    if (auto* b = asClip(e.currentTarget()); b && b->totalFrames() == 2) b->gotoAndStop(2);
}

void MainPage::btn_out(Event& e) {
    if (!btnEnable) return;
    if (auto* b = asClip(e.currentTarget()); b && b->totalFrames() == 2) b->gotoAndStop(1);
}

void MainPage::onCellTap(Event& e) {
    if (!btnEnable) return;
    auto* cell = asClip(e.currentTarget());
    if (!cell) return;
    const std::string& name = cell->name();
    // Accepts names of the form "unit_2": the sixth character is the cell index, here 2. Anything
    // outside 0 to 3 is refused before cells_ is indexed.
    if (name.size() != 6 || name.rfind("unit_", 0) != 0) return;
    const int i = name[5] - '0';
    if (i < 0 || i > 3) return;
    // Closed before navigating and after the name checks, so a tap that leads nowhere does not
    // lock the page.
    btnEnable = false;
    Tamsel::playTapSnd();
    // A local copy, because navigate ends this page while startRun still holds its reference.
    const Cell c = cells_[i];
    switch (shownTab_) {
        case 0: startRun(c, c.kind == 0 ? Tamsel::VOCASTUDY_FILECHECK : Tamsel::VOCAFINALSTUDY_FILECHECK); break;
        case 1: startRun(c, Tamsel::VALLEY_FILECHECK); break;
        case 2: startRun(c, Tamsel::BEANSTALK_FILECHECK); break;
        default: break;
    }
}

void MainPage::startRun(const Cell& c, std::uint32_t page) {
    // The next page is handled inside navigate, so these statics have to be written before that
    // call.
    Tamsel::startLevel = c.level;
    Tamsel::startUnit = c.unit;
    Tamsel::startRubyCoinIdx = c.rubySeq == 0 ? 2 : 3;
    // A run from today's list has passed no companion choice: it plays alone, whatever an
    // earlier run took along.
    Tamsel::startFriendIdx = -1;
    navigate(page);
}

void MainPage::goGacha(Event& e) {
    if (!btnEnable) return;
    auto* b = asClip(e.currentTarget());
    if (!b) return;
    btnEnable = false;
    if (b->name() == "btn_itemGo")
        nextPageNum = 1;
    else if (b->name() == "btn_genieGo")
        nextPageNum = 2;
    else
        nextPageNum = 0;
    navigate(Tamsel::GAMBLE_PAGE);
}

void MainPage::goFriend(Event& e) {
    if (!btnEnable) return;
    auto* b = asClip(e.currentTarget());
    if (!b) return;
    // Tested ahead of the page choice, so none of the four friend buttons navigates while logged
    // out.
    if (Tamsel::isLogout) {
        // The latch stays open: the member may log in and come back, or tap again.
        kit_.box("로그인 후 이용해 주세요.");
        return;
    }
    // The default serves btn_friendShow; the other three names are matched below.
    std::uint32_t page = Tamsel::FRIEND_PAGE;
    if (b->name() == "btn_friendMake")
        page = Tamsel::FRIEND_FIND_PAGE;
    else if (b->name() == "btn_friendReg")
        page = Tamsel::FRIEND_ALLOW_PAGE;
    else if (b->name() == "btn_present")
        page = Tamsel::FRIEND_NOTE_PAGE;
    btnEnable = false;
    navigate(page);
}

void MainPage::goT9dInfo(Event&) { navigate(Tamsel::SERVICE_INTRO_PAGE); }

void MainPage::showSideMenu(Event&) {
    Tamsel::playTapSnd();
    if (tamsel.sideMenu) tamsel.sideMenu->open();
}

void MainPage::leftMovePageListener(Event&) {
    if (carousel_) carousel_->leftMove();
}

void MainPage::rightMovePageListener(Event&) {
    if (carousel_) carousel_->rightMove();
}

void MainPage::onBannerTap(int tab) {
    // Clears any machine chosen earlier, so the gacha banner opens on the snack machine. The other
    // banner pages do not read it.
    nextPageNum = 0;
    navigate(kBannerPages[tab % HomeCarousel::N]);
}

// The popup is ended first, ahead of the page_mc test. Once page_mc is gone a second call stops
// there, and drawPage and drawContent do nothing either.
void MainPage::end() {
    if (popupPresent_) {
        popupPresent_->end();
        popupPresent_.reset();
    }
    if (!page_mc) return;
    hub::detach(genie_mc);
    genie_mc.reset();
    // The carousel is ended but its pointer is kept: a banner tap reaches this point from inside
    // the carousel's own onTap, and a reset here could destroy it under that call.
    if (carousel_) carousel_->end();
    for (auto& b : pageMc_ar) hub::detach(b);
    pageMc_ar.clear();
    hub::detach(mainBanner);
    mainBanner.reset();
    kit_.end();
    page_mc.reset();
    finger_mc.reset();
}
