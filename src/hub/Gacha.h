#pragma once
// The coin draw: three tabs (snacks, items, genies), each with its price. A draw takes the
// coins at once, asks the server what was drawn, runs the draw machine for at least 4 s and
// then reveals the result with an effect and a result popup. What was drawn is added to the
// models when the reply comes. Under the machine a strip shows what the member owns of the
// tab's kind; it scrolls by drag and fling.
//
// A refused or failed draw gives its coins back and cancels its timer (so no reveal follows);
// a reply that is not a proper draw (no RS, an unknown id, a count that does not fit, a genie
// already owned) is shown as an error and adds nothing, the cost staying taken (the server
// did not refuse, so it took the coins).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/Xml.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

namespace platform {
class Timer;
}
class Tamsel;
class Popup;
class PopupGuide;
class AlertPopup;
class FlingScroller;
namespace hub {
struct GachaPrize;
}

class Gacha : public Page {
public:
    // The page clip's place on the page layer; boxes shown on it are moved back by it.
    static constexpr double PAGE_X = -58, PAGE_Y = 630;
    static constexpr double CELL_WIDTH = 195;
    static constexpr std::int32_t STRIP_MARGIN = 20;
    static constexpr std::int64_t MACHINE_MS = 4000;
    static constexpr std::uint32_t SNACK = 0, ITEM = 1, GENIE = 2;

    struct TabInfo {
        std::int32_t cost;
        int idleFrame, drawFrame;
        const char* resultPopup;
    };
    static const TabInfo& tabInfo(std::uint32_t tab);

    explicit Gacha(Tamsel& tamsel);
    ~Gacha() override;

    void setSubPageNum(std::uint32_t tab = 0);
    void drawPage();
    void end() override;

    // State, for the tests and the debug output.
    std::uint32_t subPageNum() const { return subPageNum_; }
    bool isFull() const { return isFull_; }
    bool buttonsOn() const { return buttonsOn_; }
    bool drawing() const { return drawing_; }
    bool revealing() const { return revealing_; }
    std::int32_t moveWidth() const { return moveWidth_; }
    std::int32_t initX() const { return initX_; }
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    const std::shared_ptr<platform::Sprite>& strip() const { return bottomList_mc; }

private:
    void drawGnb();
    void armControls();
    void drawBottom();
    void showBox(const std::string& text, std::uint32_t kind);
    void setButtons(bool on);
    void updateCoinText();

    void onMenu(platform::Event& e);
    void onBack(platform::Event& e);
    void onTabPress(platform::Event& e);
    void onTabTap(platform::Event& e);
    void onStart(platform::Event& e);
    void onGuidePress(platform::Event& e);
    void onGuideTap(platform::Event& e);
    void onArrowPress(platform::Event& e);
    void onArrowTap(platform::Event& e);
    void closeQuestion();

    void startGacha();
    void onTimer();
    void onSaveEnd(const platform::XmlNode& root);
    // The draw ends without a reveal: the box, the machine timer gone, buttons on; the coins
    // come back only when the draw did not happen (a refusal, a failed transfer).
    enum class Cost { GiveBack, Keep };
    void abandonDraw(const std::string& text, Cost cost);
    bool applySnacks(const hub::GachaPrize& prize);
    bool applyItem(const hub::GachaPrize& prize);
    bool applyGenie(const hub::GachaPrize& prize);
    void completionSignal();
    void reveal();
    void watchEffect(platform::Event& e);
    void openResult();
    void closeResult(platform::Event& e);
    void playJackpot();
    void removeResultPopup();

    Tamsel& tamsel;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<platform::MovieClip> gNb_mc;
    std::uint32_t subPageNum_ = 0;
    bool isFull_ = false;
    bool isEndGacha_ = false;
    bool buttonsOn_ = false;
    bool drawing_ = false;
    bool revealing_ = false;
    // The tab and the coins of the draw under way.
    std::uint32_t drawTab_ = 0;
    std::int32_t drawCost_ = 0;

    std::shared_ptr<platform::Timer> timeoutID_;
    std::array<std::int32_t, 2> snackID_ar{}, snackNum_ar{};
    std::int32_t itemID_ = 0, itemNum_ = 0;
    std::int32_t genieID_ = 0;

    std::string popupID_;
    std::shared_ptr<Popup> popup_;
    std::vector<std::shared_ptr<platform::MovieClip>> popupIcons_;
    std::shared_ptr<platform::MovieClip> jackpot_mc;
    // The question whether to draw into a full store, while it is open.
    std::weak_ptr<AlertPopup> question_;
    std::shared_ptr<PopupGuide> popupGuide_;
    std::shared_ptr<platform::MovieClip> gacha_ef;

    std::shared_ptr<platform::Sprite> bottomList_mc;
    std::shared_ptr<FlingScroller> scroller_;
    std::int32_t initX_ = 0;
    std::int32_t moveWidth_ = 0;
};
