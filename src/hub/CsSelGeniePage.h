#pragma once
// The genie settings page: one selected genie at a time (first the leader) with its name,
// level, limit, experience, stats and favourite snack, a strip of all owned genies, five
// faces to mark, saving the selection as the leader with the marked face, and the two level
// items (18: level +5, 19: limit +10) with their question and result popups.
//
// A level item always changes the genie that is selected, found by its place in the list.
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

class Tamsel;
class Genie;
class Item;
class Popup;
class AlertPopup;
class FlingScroller;

class CsSelGeniePage : public Page {
public:
    static constexpr double PAGE_Y = 83;
    static constexpr double CELL_WIDTH = 213;
    static constexpr std::uint32_t LEVEL_ITEM = 18, LIMIT_ITEM = 19;
    // Where the code places the genie's picture (page clip coordinates).
    static constexpr double GENIE_X = 290, GENIE_Y = 400, GENIE_SCALE = 1.1;

    explicit CsSelGeniePage(Tamsel& tamsel);
    ~CsSelGeniePage() override;

    void drawPage();
    void end() override;

    // Frame mappings of the art, shared with the tests.
    static int badgeFrame(std::int32_t count);  // 0: hidden
    static int barFrame(double stat);

    // State, for the tests and the debug output.
    std::int32_t curGenieIdx() const { return curGenieIdx_; }
    std::int32_t genieFace() const { return genieFace_; }
    bool buttonsOn() const { return buttonsOn_; }
    std::int32_t moveWidth() const { return moveWidth_; }
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    const std::shared_ptr<platform::Sprite>& strip() const { return list_mc; }
    const std::string& openPopupID() const { return popupID_; }

private:
    void drawGnb();
    void armControls();
    void drawGenie();
    void drawList();
    void selectGenie(std::int32_t i);
    void markFace(std::int32_t n);
    void setButtons(bool on);
    void showBox(const std::string& text, std::uint32_t kind, bool buttonsOnOk);
    void send(const char* url, const std::string& lastName, const std::string& lastValue,
              void (CsSelGeniePage::*onReply)(const platform::XmlNode& root));

    void onMenu(platform::Event& e);
    void onBack(platform::Event& e);
    void onSavePress(platform::Event& e);
    void onSaveOut(platform::Event& e);
    void onSave(platform::Event& e);
    void onArrowPress(platform::Event& e);
    void onArrowTap(platform::Event& e);
    void onItemPress(platform::Event& e);
    void onItemTap(platform::Event& e);
    void onFacePress(platform::Event& e);
    void onFaceTap(platform::Event& e);
    void onIconPress(platform::Event& e);
    void onIconTap(platform::Event& e);

    void openItemPopup(const char* id);
    void fillPopupGenie(platform::MovieClip& content);
    void onUseItem(platform::Event& e);
    void closeItemPopup(platform::Event& e);
    void removeItemPopup();

    void onSaveReply(const platform::XmlNode& root);
    void onItemReply(const platform::XmlNode& root);
    // A "true" item reply; false when its values do not fit (nothing is changed then).
    bool applyItem(const platform::XmlNode& root);

    Tamsel& tamsel;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<platform::MovieClip> gNb_mc;
    std::int32_t curGenieIdx_ = -1;
    std::shared_ptr<Genie> genie;
    std::int32_t genieID_ = 0;
    std::int32_t genieFace_ = 1;
    std::uint32_t selItemID_ = 0;
    std::shared_ptr<Item> itemLv5, itemLv10;
    std::shared_ptr<platform::MovieClip> genie_mc;
    std::shared_ptr<platform::MovieClip> snack_mc;

    std::shared_ptr<platform::Sprite> list_mc;
    std::vector<std::shared_ptr<platform::MovieClip>> list_ar;
    std::int32_t initX_ = 0;
    double startX_ = 0;
    std::int32_t pressBtn_ = -1;
    std::int32_t moveWidth_ = 0;
    std::shared_ptr<FlingScroller> scroller_;

    std::string popupID_;
    std::shared_ptr<Popup> popup_;
    std::shared_ptr<platform::MovieClip> popupIcon_;
    // The one OK box at a time: a new one replaces it.
    std::weak_ptr<AlertPopup> okBox_;
    // The genie an item request is for, and its level when it was sent.
    std::int32_t itemGenieIdx_ = -1;
    std::uint32_t levelBefore_ = 0;
    std::int64_t lastGain_ = 0;
    std::string lastPlusLimit_;  // as shown: "(+" the server's text ")", empty when it gave none
    bool buttonsOn_ = false;
};
