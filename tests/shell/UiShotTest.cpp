// The boxes as drawn: an alert box and a popup rendered headless, checked at a few pixels
// (dim around, box face in the middle, the popup's picture). With TAMSEL_SHOT_DIR set, the
// pictures are also written there as PNG files for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "UiFixture.h"
#include "com/tavrin/Toast.h"
#include "platform/Bitmap.h"
#include "platform/FileSystem.h"
#include "platform/Screenshot.h"
#include "shell/AlertPopup.h"
#include "shell/Popup.h"
#include "shell/PopupGuide.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

using uitest::UiFixture;

namespace {

void keep(platform::Stage& stage, const char* name) {
    if (const char* dir = std::getenv("TAMSEL_SHOT_DIR")) {
        EXPECT_TRUE(platform::writeScreenshot(stage, std::string(dir) + "/" + name));
    }
}

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
// Darker than the page by about the dim's 0.55.
bool dimmed(std::uint32_t px, std::uint32_t page) {
    for (int s : {16, 8, 0})
        if (std::abs(channel(px, s) - channel(page, s) * 45 / 100) > 6) return false;
    return true;
}

struct ShotTest : UiFixture {
    ShotTest() {
        // A cream page under everything, as the pages have.
        root->graphics().beginFill(kCream);
        root->graphics().drawRect(0, 0, 1080, 1920);
        root->graphics().endFill();
    }
    static constexpr std::uint32_t kCream = 0xFFF6E5;
};

TEST_F(ShotTest, AnAlertBoxStandsLitInTheMiddleOfTheDimmedStage) {
    auto box = AlertPopup::makeText(*root, "학습파일을 다운로드 합니다.\n다운로드 용량: 약14MB", 3);
    h.frames(1);
    keep(h.stage(), "alert_type3.png");
    auto shot = platform::renderStageToSurface(h.stage());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(dimmed(platform::surfacePixel(shot.get(), 20, 20), kCream));
    EXPECT_TRUE(dimmed(platform::surfacePixel(shot.get(), 1060, 1900), kCream));
    // Inside the box, beside the text: the white text panel.
    const auto b = box->alertPopup_mc()->getBounds(nullptr);
    EXPECT_EQ(platform::surfacePixel(shot.get(), static_cast<int>(b.x + 60), static_cast<int>(b.y + 200)), 0xFFFFFFu);
    // The yes button's face is green, the no button's sky.
    const auto yes = box->alertPopup_mc()->getChildByName("btn_yes")->getBounds(nullptr);
    const auto no = box->alertPopup_mc()->getChildByName("btn_no")->getBounds(nullptr);
    EXPECT_EQ(platform::surfacePixel(shot.get(), static_cast<int>(yes.x + 20), static_cast<int>(yes.y + 70)),
              0x7BC67Eu);
    EXPECT_EQ(platform::surfacePixel(shot.get(), static_cast<int>(no.x + 20), static_cast<int>(no.y + 70)), 0x6EC6F0u);

    // Held down, the yes button shows its pressed face; sliding off lifts it again.
    h.pressAt(yes.x + yes.width / 2, yes.y + 60);
    keep(h.stage(), "alert_type3_pressed.png");
    shot = platform::renderStageToSurface(h.stage());
    EXPECT_EQ(platform::surfacePixel(shot.get(), static_cast<int>(yes.x + 20), static_cast<int>(yes.y + 70)),
              0x6DB571u);
    h.moveTo(20, 20);
    h.releaseAt(20, 20);
    shot = platform::renderStageToSurface(h.stage());
    EXPECT_EQ(platform::surfacePixel(shot.get(), static_cast<int>(yes.x + 20), static_cast<int>(yes.y + 70)),
              0x7BC67Eu);
}

TEST_F(ShotTest, TallBoxesAndEmojiAsDrawn) {
    std::string words;
    while (words.size() < 4000) words += "서버가 보낸 아주 긴 거절 문구입니다. ";
    for (const auto& [text, kind, name] :
         {std::tuple{words, 2u, "alert_tall_type2.png"}, std::tuple{words, 3u, "alert_tall_type3.png"},
          std::tuple{std::string(200, '\n') + "x", 1u, "alert_tall_lines_type1.png"},
          std::tuple{std::string("별을 모았어요 \xF0\x9F\x98\x80\xE2\xAD\x90 친구에게 \xF0\x9F\x8E\x81 보내요"), 2u,
                     "alert_emoji.png"}}) {
        auto box = AlertPopup::makeText(*root, text, kind);
        h.frames(1);
        keep(h.stage(), name);
        box->end();
    }
}

TEST_F(ShotTest, APopupAndTheGuideAndAToastAsDrawn) {
    auto doc = std::make_shared<Tamsel>();
    h.stage().addChild(doc);
    ASSERT_TRUE(h.files().write("popup/notice.bmp", uitest::bmpBytes(600, 900)));
    auto& reg = *doc->popupManage;
    auto notice = reg.getPopup(reg.createPopup(2, "10", *doc, {}, "notice.bmp", ""));
    notice->drawPopup();
    notice->makeButton("right", "top", "close2");
    h.frames(2);
    keep(h.stage(), "popup_notice.png");
    auto shot = platform::renderStageToSurface(h.stage());
    EXPECT_EQ(platform::surfacePixel(shot.get(), 540, 960), 0xF59AB5u);  // the picture, centred
    EXPECT_EQ(platform::surfacePixel(shot.get(), 540, 100), 0xFFF6E5u);  // the full background
    reg.allClosePopup();

    PopupGuide guide(*doc, 3);
    h.frames(1);
    keep(h.stage(), "popup_guide.png");
    guide.end();

    auto end = reg.getPopup(reg.createPopup(1, "1000", *doc));
    end->drawPopup();
    end->popup_mc->find<platform::TextField>("txt")->setText("종료할건가요?");
    com::tavrin::Toast::makeText(*doc, "함께할 친구를 선택해 주세요.");
    h.advance(500);
    keep(h.stage(), "popup_end_toast.png");
    reg.allClosePopup();

    for (const char* id : {"211", "311", "430", "1200", "1210", "1300", "1310", "1500", "1510"}) {
        auto p = reg.getPopup(reg.createPopup(1, id, *doc));
        p->drawPopup();
        h.frames(8);
        keep(h.stage(), (std::string("popup_") + id + ".png").c_str());
        reg.allClosePopup();
    }
}

}  // namespace
