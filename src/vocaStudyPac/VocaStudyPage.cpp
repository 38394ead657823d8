/*
 * Draws the unit map of one level and turns taps on it into the start of a run. drawPage rebuilds
 * the map from the progress rows, places it and arms the taps; the level box and a finished course
 * change both come back through it. A tap is a press and release on the same unit with hardly any
 * scrolling between them. The choice travels to the next page in Tamsel's static fields, and the
 * scroll position is kept there for the way back. armed_ blocks taps while the map is being
 * rebuilt or the page is leaving.
 */
#include "VocaStudyPage.h"

#include <cmath>

#include "RunUi.h"
#include "account/Jindo.h"
#include "account/LoginReplyModels.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/AssetLibrary.h"
#include "platform/ComboBox.h"
#include "platform/Runtime.h"
#include "shell/SlidingMovie3.h"
#include "shell/Tamsel.h"
#include "Exchange.h"

namespace vocaStudyPac {

namespace {
constexpr const char* COURSE_QUESTION =
    "본 앱은 속성과정은 학습할 수 없습니다.\n기본과정으로 변경하면 학습이 가능합니다.\n변경하시겠습니까?\n(변경 후 되돌릴 수 "
    "없습니다.)";
// A map up to this height gives the slider 0 as its last argument. A taller one gives the excess
// as a negative number: 4000 becomes -2500.
constexpr double MAP_FILL_FROM = 1500;
// True on the way back from either kind of run; the page then reopens the played level at the
// saved scroll position.
bool fromRun() {
    return Tamsel::before_page == Tamsel::VOCA_RUNNING || Tamsel::before_page == Tamsel::VOCAFINAL_RUNNING;
}
// Frame of the review-day mark: 1 and 2 map to themselves, 7 to frame 3, and everything else, 0
// included, to frame 4.
int reDayFrame(std::uint32_t status) { return status == 1 ? 1 : status == 2 ? 2 : status == 7 ? 3 : 4; }
}  // namespace

VocaStudyPage::VocaStudyPage(Tamsel& t) : tamsel_(t), kit_(t) {
    p_mc = kit_.addClip("vocaStudyPage_m", "vocaStudyPage_m");
    kit_.setBoxParent(p_mc);
    selLevel = fromRun() ? Tamsel::startLevel : (t.jindo ? t.jindo->curStudyLevel : 1);
    // selLevel indexes the level tables and names the map symbol, so a value outside 1 to 3 falls
    // back to 1.
    if (selLevel < 1 || selLevel > 3) selLevel = 1;
    unit_m = clipAt(p_mc, "unit_m");
    if (unit_m) {
        // Remembers the container's resting place, since scrolling moves it and drawPage has to
        // return to it.
        initX = unit_m->x();
        initY = unit_m->y();
    }
    stopAt(clipAt(p_mc, "gnb_m"), 1);
    combo_ = std::make_shared<platform::ComboBox>();
    combo_->setName("combo_mc");
    for (std::uint32_t l = 1; l <= 3; ++l) combo_->addItem({Tamsel::levelName_ar[l], std::to_string(l)});
    // Entries count from 0 and levels from 1. The entry is chosen before the listener is attached,
    // so this cannot set off a redraw.
    combo_->setSelectedIndex(static_cast<int>(selLevel) - 1);
    combo_->setSize(326, 90);
    combo_->setTextPadding(15);
    combo_->setDropdownWidth(276);
    combo_->setRowHeight(80);
    combo_->setRowCount(3);
    combo_->setX(377);
    combo_->setY(45);
    p_mc->addChild(combo_);
    kit_.own(combo_);
    kit_.listen(combo_, platform::ComboBox::CHANGE, [this](platform::Event&) {
        Tamsel::playChoiceSnd();
        selLevel = static_cast<std::uint32_t>(counterNumber(combo_->value()));
        if (selLevel < 1 || selLevel > 3) selLevel = 1;
        // Tells drawPage to place the map by the current unit rather than by the position saved
        // before a run.
        isChangeLevel = true;
        drawPage();
    });
    kit_.listen(clipAt(p_mc, "gnb_m.btn_menu"), platform::events::CLICK, [this](platform::Event&) {
        Tamsel::playTapSnd();
        if (tamsel_.sideMenu) tamsel_.sideMenu->open();
    });
    kit_.listen(clipAt(p_mc, "gnb_m.btn_back"), platform::events::CLICK, [this](platform::Event&) {
        Tamsel::playTapSnd();
        armed_ = false;
        kit_.go(Tamsel::MAIN_PAGE);
    });
    drawPage();
}

VocaStudyPage::~VocaStudyPage() { end(); }

void VocaStudyPage::drawPage() {
    armed_ = false;
    todayUnit = 0;
    if (!unit_m) return;
    unit_m->setX(initX);
    unit_m->setY(initY);
    if (map_) unit_m->removeChild(map_.get());
    // Without progress data the list is empty, so the map appears with no unit set up or
    // listening.
    jindo_ar = tamsel_.jindo ? tamsel_.jindo->getVocaJindo(selLevel) : std::vector<Jindo::VocaRow>{};
    map_ = platform::Runtime::current().assets().makeClip("$vocaMap_" + std::to_string(selLevel));
    map_->setName("map_mc");
    unit_m->addChild(map_);
    const std::uint32_t units = Tamsel::levelUnitNum_ar[selLevel];
    // Row 0 is skipped, as units count from 1. The loop stops at the shorter of the two limits:
    // 200 units with 51 rows ends after unit 50.
    for (std::uint32_t u = 1; u <= units && u < jindo_ar.size(); ++u) {
        const auto& r = jindo_ar[u];
        auto c = clipAt(map_, "unit_" + std::to_string(u));
        if (!c) continue;
        c->gotoAndStop(static_cast<int>(r[0]));
        setText(c, "unit_txt", "unit " + std::to_string(u));
        // A first field below 4 marks an open unit; onUnitUp uses the same limit, so the two must
        // change together.
        if (r[0] < 4) {
            stopAt(clipAt(c, "star_m"), static_cast<int>(r[1]) + 1);
            stopAt(clipAt(c, "new_m"), r[2] == 0 ? 2 : 1);
            // If several open units have 0 here, the last one wins.
            if (r[2] == 0) todayUnit = static_cast<std::int32_t>(u);
            // Shows one less than the stored count, so 3 reads "2". The test keeps 0 from going
            // below zero.
            setText(c, "reNum_m.txt", std::to_string(r[4] > 0 ? r[4] - 1 : 0));
            stopAt(clipAt(c, "reDay_m"), reDayFrame(r[3]));
        }
        // Each handler captures its own copy of the unit number, as the loop variable moves on.
        const int unit = static_cast<int>(u);
        kit_.listen(c, platform::events::MOUSE_DOWN, [this, unit](platform::Event&) { onUnitDown(unit); });
        kit_.listen(c, platform::events::MOUSE_UP, [this, unit](platform::Event&) { onUnitUp(unit); });
    }
    if (todayUnit == 0) todayUnit = 1;
    if (menuSlider) {
        // The old slider was built for the previous map's height, so it ends before a new one is
        // made.
        menuSlider->end();
        platform::Runtime::current().release(std::move(menuSlider));
    }
    const double height = unit_m->height();
    menuSlider = std::make_shared<SlidingMovie3>(this, unit_m, 0,
                                                 -static_cast<std::int32_t>(std::max(0.0, height - MAP_FILL_FROM)));
    if (!isChangeLevel && fromRun()) {
        // The saved position is used once and cleared. A level or course change skips this branch,
        // because the position belonged to the map shown before the run.
        unit_m->setY(Tamsel::pageY);
        Tamsel::pageY = 0;
    } else if (auto today = clipAt(map_, "unit_" + std::to_string(todayUnit)); today && today->y() < 0) {
        // Units with a negative y lie above the container's origin. For y = -2000 the container
        // goes to 2900, which brings the unit to 900 if nothing is scaled and the map sits at 0.
        unit_m->setY(900 + std::abs(today->y()));
    }
    isChangeLevel = false;
    armed_ = true;
    // Asked after each draw of a level in the "S" course, so switching to such a level in the box
    // asks as well.
    if (tamsel_.jindo && tamsel_.jindo->levelModes[selLevel] == "S") askCourse();
}

void VocaStudyPage::onUnitDown(int unit) {
    if (!armed_) return;
    pressUnit = unit;
    // The container's position is recorded, not the pointer's: scrolling moves the container, and
    // that tells a drag from a tap.
    startY = unit_m ? unit_m->y() : 0;
}

void VocaStudyPage::onUnitUp(int unit) {
    // A container that went from 100 to 112 moved 12 and counts as a tap; at 115 it has reached
    // the limit and does not.
    if (!armed_ || unit != pressUnit || !unit_m || std::abs(startY - unit_m->y()) >= TAP_SLOP) return;
    if (static_cast<std::size_t>(unit) >= jindo_ar.size()) return;
    const auto& r = jindo_ar[static_cast<std::size_t>(unit)];
    if (r[0] >= 4) return;
    // Disarmed at once, so a second tap cannot start another run while the page is changing. The
    // static fields below must be set before go(), since the run's page is built from them.
    armed_ = false;
    Tamsel::playTapSnd();
    Tamsel::startLevel = selLevel;
    Tamsel::startUnit = static_cast<std::uint32_t>(unit);
    Tamsel::pageY = static_cast<std::int32_t>(unit_m->y());
    Tamsel::startRubyCoinIdx = r[0];
    Tamsel::isTutorial = false;
    kit_.go(r[3] == 0 ? Tamsel::VOCASTUDY_FILECHECK : Tamsel::VOCAFINALSTUDY_FILECHECK);
}

// Agreeing sends the change request for the shown level; declining leaves for the main page, so a
// level in this course is not studied here.
void VocaStudyPage::askCourse() {
    kit_.askBox(
        COURSE_QUESTION,
        [this] {
            tamsel_.showLoading();
            kit_.request(
                {{"uid", Tamsel::uid}, {"level", std::to_string(selLevel)}}, Tamsel::CHANGE_STUDY_URL,
                [this](const platform::XmlNode& root) { onCourseReply(root); },
                PageKit::Failure::box(PageKit::TRANSPORT_TEXT));
        },
        [this] { kit_.go(Tamsel::MAIN_PAGE); });
}

void VocaStudyPage::onCourseReply(const platform::XmlNode& root) {
    tamsel_.closeLoading();
    const std::string rs = root.child("RS").text();
    // Only the exact text "true" counts as success, so an empty or absent field is treated as a
    // refusal.
    if (rs != "true") {
        // The service's own words, when it gave any, on a line of their own under the apology.
        std::string text = "레벨 변환 오류입니다. 불편을 드려 죄송합니다. 관리자에게 문의해주세요.";
        const std::string msg = root.child("MSG").text();
        if (msg.find_first_not_of(" \t\r\n") != std::string::npos) text += "\n" + msg;
        kit_.box(text);
        return;
    }
    // jindo is set here, because drawPage asks the question only when it is.
    auto& jindo = *tamsel_.jindo;
    // Only the word-study records are rebuilt: the games' progress stays.
    jindo.clearVocaStudy();
    LoginReplyModels::readVocaStudy(root.child("VOCASTUDY"), jindo);
    // Must be set before the redraw, or drawPage would find "S" again and repeat the question.
    jindo.levelModes[selLevel] = "N";
    kit_.okBox("일반과정으로 변경되었습니다.", [this] {
        isChangeLevel = true;
        drawPage();
    });
}

// Also called by the destructor, so the slider pointer is cleared to let a second call skip it.
// The slider and the open combo list are closed before the kit, which holds the clips they work
// on.
void VocaStudyPage::end() {
    armed_ = false;
    if (menuSlider) {
        menuSlider->end();
        platform::Runtime::current().release(std::move(menuSlider));
        menuSlider.reset();
    }
    if (combo_) combo_->close();
    kit_.end();
}

}  // namespace vocaStudyPac
