#pragma once
// The document on a headless harness with the hub's pages and stand-ins for every other page
// id, a signed-in member (or a guest) with genies, items and coins, and small readers for what
// the screen shows and what was sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "account/LoginReplyModels.h"
#include "com/tavrin/air/file/FileManage.h"
#include "hub/CsSelGeniePage.h"
#include "hub/Gacha.h"
#include "hub/HubPages.h"
#include "hub/MainPage.h"
#include "hub/SideMenu.h"
#include "platform/FakeTransport.h"
#include "platform/MovieClip.h"
#include "platform/RecordingSoundBackend.h"
#include "platform/TextField.h"
#include "platform/Xml.h"
#include "shell/AlertPopup.h"
#include "com/tavrin/PexorUtil.h"
#include "shell/ShellFixture.h"

namespace hubtest {

inline std::shared_ptr<Genie> genie(std::uint32_t seq, std::uint32_t charID, std::uint32_t boss, std::uint32_t face,
                                    std::uint32_t level, std::uint32_t exp, std::uint32_t limit) {
    return std::make_shared<Genie>(seq, charID, boss, face, level, exp, Genie_info::getGenieDefault(charID, "phy"),
                                   Genie_info::getGenieDefault(charID, "mana"),
                                   Genie_info::getGenieDefault(charID, "dex"), limit);
}

struct HubFixture : shelltest::ShellFixture {
    HubFixture() {
        registerHubPages();
        platform::MovieClip::setStrictLabels(true);
        start();
    }
    ~HubFixture() {
        platform::MovieClip::setStrictLabels(false);
        AlertPopup::resetClassState();
    }

    // A member with two genies (the leader first), a few items and `coins`.
    void member(std::int32_t coins = 100000) {
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        Tamsel::isLogout = false;
        Tamsel::genie_info->setGenies({genie(11, 4, 1, 3, 5, 600, 30), genie(13, 6, 0, 5, 2, 150, 50)});
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, 12);
        Tamsel::item_info->plusItem(3, 4);
        Tamsel::initCoin();
        Tamsel::setCoin(coins);
    }
    // The guest entry: id "ex", no member signed in, ten of snack 1.
    void guest() {
        member();
        Tamsel::uid = "ex";
        Tamsel::uIdx = 0;
        Tamsel::isLogout = true;
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, 10);
    }
    // Progress from a login reply's STUDY element.
    void progress(const std::string& studyXml) {
        auto reply = platform::XmlDocument::parse("<data><STUDY>" + studyXml + "</STUDY></data>");
        ASSERT_TRUE(reply.ok()) << reply.error();
        fx_jindo().initJindo();
        ASSERT_TRUE(LoginReplyModels::readProgress(reply.root().child("STUDY"), fx_jindo()));
    }
    Jindo& fx_jindo() { return *this->doc->jindo; }

    void go(std::uint32_t page) {
        this->doc->changePage(page);
        h.frames(1);
    }
    template <class P>
    std::shared_ptr<P> current() const {
        return std::dynamic_pointer_cast<P>(this->doc->currentPage());
    }
    std::shared_ptr<MainPage> home() const { return current<MainPage>(); }
    std::shared_ptr<Gacha> gacha() const { return current<Gacha>(); }
    std::shared_ptr<CsSelGeniePage> genies() const { return current<CsSelGeniePage>(); }
    SideMenu* menu() const { return dynamic_cast<SideMenu*>(this->doc->sideMenu.get()); }

    // An object by its path: as the harness finds it (visible ones), else below the page and
    // side-menu layers or the document, hidden or not.
    platform::DisplayObjectPtr node(const std::string& path) const {
        if (auto o = h.find(path)) return o;
        for (const char* prefix : {"main_mc.", "side_mc.", ""})
            if (auto o = this->doc->find(prefix + path)) return o;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> nodeAs(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(node(path));
    }
    std::string text(const std::string& path) const {
        auto t = nodeAs<platform::TextField>(path);
        return t ? t->text() : std::string("<no field ") + path + ">";
    }
    int frame(const std::string& path) const {
        auto c = nodeAs<platform::MovieClip>(path);
        return c ? c->currentFrame() : -1;
    }
    // Texts of the alert boxes still open, oldest first.
    static std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : AlertPopup::alertPopup_ar()) out.push_back(b->str());
        return out;
    }
    static std::string lastBox() {
        auto b = boxes();
        return b.empty() ? std::string() : b.back();
    }
    std::vector<platform::FakeRequest> sent(const char* path) { return h.net().requestsTo(path); }
    int plays(const std::string& sound) {
        int n = 0;
        for (const auto& s : h.sounds().playedSounds()) n += s == sound;
        return n;
    }
    // The settings line as the next start reads it.
    std::vector<std::string> settings() {
        auto fm = std::make_shared<FileManage>();
        auto fields = fm->loadSetFile("./", "set.dat");
        fm->end();
        return fields;
    }
};

}  // namespace hubtest

namespace hubtest {

// Puts one login reward into Tamsel::loginItem_ar, as the login reply reader stores it.
inline void addLoginReward(const std::string& kind, std::uint32_t itemId, std::int32_t itemNum) {
    Tamsel::loginItem_ar.push_back(LoginItem{kind, std::to_string(itemId), std::to_string(itemNum)});
}

}  // namespace hubtest
