#pragma once
// The side menu: one panel for the whole app, on the document's side-menu layer. It shows a
// short profile (study level, login id, the leading genie with its level, limit, experience
// and stat stars, its favourite snack), the music and effect switches (kept in the settings
// line), and entries to the genie settings, the contact page, the home page and the login.
#include <cstdint>
#include <memory>

#include "platform/MovieClip.h"
#include "shell/Tamsel.h"

class Genie;
class Item;

class SideMenu : public SideMenuBase {
public:
    static constexpr int OPEN_FRAME = 21;
    // Where the code puts the genie and the snack icon inside the content clip.
    static constexpr double GENIE_X = 200, GENIE_Y = 420, GENIE_SCALE = 0.8;
    static constexpr double SNACK_X = 560, SNACK_Y = 885, SNACK_SCALE = 0.75;

    explicit SideMenu(Tamsel& tamsel);
    ~SideMenu() override;

    void open() override;
    void initSideMenu() override;
    // Drops the clip at once, without the closing animation; the next open() builds anew.
    void end() override;

    enum class State { Hidden, Opening, Open, Closing, Dropped };
    State state() const;
    const std::shared_ptr<platform::MovieClip>& menu() const { return menu_mc; }
    bool buttonsOn() const { return buttonsOn_; }
    bool isBgm() const { return isBgm_; }
    bool isEffect() const { return isEffect_; }

private:
    void drawSideMenu();
    void drawSideContent();
    void armButtons();
    void btnEnable(bool on);
    void bgmOnOff(platform::Event& e);
    void effectSndOnOff(platform::Event& e);
    void goMovePage(platform::Event& e);
    void btnClose(platform::Event& e);
    void watchOpening(platform::Event& e);
    void closeMenu(platform::Event& e);
    void stopWatching();
    void saveSwitch(const char* kind, bool on);
    std::shared_ptr<platform::MovieClip> content() const;

    Tamsel& tamsel;
    std::shared_ptr<platform::MovieClip> menu_mc;
    std::shared_ptr<platform::MovieClip> item_mc;
    std::shared_ptr<Genie> genie;
    std::shared_ptr<platform::MovieClip> genie_mc;
    std::shared_ptr<Item> item;
    bool isBgm_ = true;
    bool isEffect_ = true;
    bool buttonsOn_ = false;
    bool closing_ = false;
};
