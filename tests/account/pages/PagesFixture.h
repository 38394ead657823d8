#pragma once
// The document on a headless harness with the account pages registered and a stand-in home
// page, plus a small scripted service: member logins checked against their digests, the
// guest entry, the id and nickname checks, the registration and the first-genie save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../platform/BmpBytes.h"
#include "../../platform/ScopedTimeZone.h"
#include "account/AccountPages.h"
#include "account/LoginPage.h"
#include "account/LoginReply.h"
#include "com/tavrin/Toast.h"
#include "platform/AppConfig.h"
#include "platform/Browser.h"
#include "platform/Credentials.h"
#include "platform/Digest.h"
#include "platform/FakeTransport.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Utf8.h"
#include "shell/AlertPopup.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace pagestest {

// The home page does not exist here: a stand-in that only shows it was asked for.
class HomeStub : public Page {
public:
    explicit HomeStub(Tamsel& t) : tamsel_(t) {
        clip_ = platform::make<platform::MovieClip>();
        clip_->setName("home_stub");
        tamsel_.main_mc->addChild(clip_);
    }
    void end() override {
        if (clip_->parent()) clip_->parent()->removeChild(clip_.get());
    }

private:
    Tamsel& tamsel_;
    std::shared_ptr<platform::MovieClip> clip_;
};

inline std::string hex(const std::string& s) { return platform::sha256Hex(s); }

// A 200 reply with this body, after `delayMs`.
inline platform::FakeReply ok200(std::string body, std::int64_t delayMs = 0) {
    platform::FakeReply r;
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
}

// A notice picture.
inline std::string bmpBytes(int w, int h) { return platform::testkit::bmpBytes(w, h, 0xF2, 0xA9, 0x4A); }

// Parts of a member login reply; each holder is present unless set to the empty text.
struct MemberReply {
    std::string login = "true";
    std::string msg;
    std::string uIdx = "42";
    std::string version = "0.0.14";
    std::string userKey;  // default: the key of uid and uIdx, joined by the default separator
    std::string serverTime = "20261226090000";
    std::string study = "<STUDY><VOCASTUDY/><VOCAFINALSTUDY/><BEANGAME/><VALLEYGAME/></STUDY>";
    std::string genie =
        "<GENIE><GENIECHAR><SEQ>7</SEQ><CHARID>4</CHARID><BOSS>1</BOSS><BASICFACE>3</BASICFACE><LEVEL>1</LEVEL>"
        "<EXP>0</EXP><PHY>20.7</PHY><MANA>15.7</MANA><DEX>30.7</DEX><LIMITLEVEL>30</LIMITLEVEL></GENIECHAR></GENIE>";
    std::string friends = "<FRIEND_LIST/><FRIEND_STUDY/>";
    std::string items = "<ITEM_LIST><ITEM><ITEMID>1</ITEMID><ITEMNUM>10</ITEMNUM></ITEM></ITEM_LIST>";
    std::string extra;  // LOGIN_ITEM entries, recommendations, ...
    std::string notices = "<NOTICE_LIST/>";
    std::string files = "<FILE_VERSION/>";
    std::string point = "<POINT><COOKIE>5</COOKIE><COIN>1000</COIN></POINT>";

    std::string xml(const std::string& uid) const {
        std::string key = userKey.empty() ? hex(uid + "|" + uIdx) : userKey;
        if (userKey == "-") key.clear();
        std::string s = "<data><LOGIN>" + login + "</LOGIN><MSG>" + msg + "</MSG><UIDX>" + uIdx + "</UIDX>";
        s += "<NICKNAME>지니</NICKNAME><VERSION>" + version + "</VERSION>";
        if (userKey != "-") s += "<USERKEY>" + key + "</USERKEY>";
        s += "<SERVERTIME>" + serverTime + "</SERVERTIME>";
        s += study + genie + friends + items + extra + notices + files + point + "</data>";
        return s;
    }
};

// A member account of the scripted service.
struct Account {
    std::string password;
    std::uint32_t uIdx = 42;
    bool hasGenie = true;
};

class PagesTest : public ::testing::Test {
protected:
    PagesTest() {
        zone_.emplace(platform::testkit::ScopedTimeZone::seoul());
        savedConfig_ = platform::appConfig();
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
        LoginPage::isSaveLogin = false;
        PageRegistry::instance().clear();
        registerAccountPages();
        PageRegistry::instance().add(Tamsel::MAIN_PAGE, [this](Tamsel& t, const HandOver&) {
            ++homeBuilds;
            return std::make_shared<HomeStub>(t);
        });
    }
    ~PagesTest() override {
        if (doc) {
            if (doc->parent()) doc->parent()->removeChild(doc.get());
            doc.reset();
        }
        h.frames(1);
        PageRegistry::instance().clear();
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
        LoginPage::isSaveLogin = false;
        platform::appConfig() = savedConfig_;
        zone_.reset();
    }

    // Launches the app: the document on the stage, the start-up page built.
    void launch() {
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
    }
    // Starts the app again on the same storage (a new launch).
    void relaunch() {
        if (doc && doc->parent()) doc->parent()->removeChild(doc.get());
        doc.reset();
        h.frames(1);
        AlertPopup::resetClassState();
        launch();
    }

    // A stored login in the settings line and the protected store.
    void storeLogin(const std::string& uid, const std::string& passDigest, const std::string& bgm = "1") {
        writeFile("set.dat", "1|20261201|" + uid + "|" + bgm + "|1||");
        h.credentials().set(passDigest);
    }
    void writeFile(const std::string& path, const std::string& text) {
        auto wr = h.files().beginWrite(path);
        ASSERT_TRUE(wr);
        wr->append(text);
        ASSERT_TRUE(wr->commit());
    }
    std::string readFile(const std::string& path) { return h.files().readText(path).value_or("<missing>"); }
    std::string storedDigest() { return h.credentials().get().value_or(""); }

    // ---- The scripted service ----
    // Member logins: checks chks and uPass against the account, answers the reply of `reply`.
    void serveLogins() {
        h.net().on(Tamsel::LOGIN_URL).respond([this](const platform::FakeRequest& r) {
            loginForms.push_back(r.form);
            const std::string uid = r.field("uid");
            auto it = accounts.find(uid);
            const std::string digest = it == accounts.end() ? "" : hex(it->second.password);
            if (it == accounts.end() || r.field("chks") != hex(uid) || r.field("uPass") != hex(uid + digest)) {
                MemberReply refused;
                refused.login = "false";
                refused.msg = "아이디 또는 비밀번호가 맞지 않습니다.";
                return ok200(refused.xml(uid));
            }
            if (!it->second.hasGenie) return ok200("<data><LOGIN>selgenie</LOGIN></data>");
            MemberReply ok = reply;
            ok.uIdx = std::to_string(it->second.uIdx);
            return ok200(ok.xml(uid));
        });
    }
    void serveAccountForms() {
        h.net().on(Tamsel::UID_EXIST_URL).respond([this](const platform::FakeRequest& r) {
            return ok200(std::string("<data><RS>") + (accounts.count(r.field("chkID")) ? "1" : "0") + "</RS></data>");
        });
        h.net().on(Tamsel::NICKNAME_EXIST_URL).respond([this](const platform::FakeRequest& r) {
            return ok200(std::string("<data><RS>") + (takenNicks.count(r.field("chkNick")) ? "1" : "0") +
                         "</RS></data>");
        });
        h.net().on(Tamsel::MEMBER_REG_URL).respond([this](const platform::FakeRequest& r) {
            if (accounts.count(r.field("id"))) return ok200("<data><RS>0</RS></data>");
            accounts[r.field("id")] = Account{r.field("pass"), 77, true};
            return ok200("<data><RS>1</RS></data>");
        });
        h.net().on(Tamsel::SELGENIE_SAVE_URL).respond([this](const platform::FakeRequest& r) {
            auto it = accounts.find(r.field("uid"));
            if (it == accounts.end()) return ok200("<data><RS>false</RS><MSG>없는 회원입니다.</MSG></data>");
            it->second.hasGenie = true;
            return ok200("<data><RS>true</RS><MSG>지니를 골랐어요!</MSG></data>");
        });
    }

    // ---- Reading the screen ----
    // The text of the newest open alert box ("" when none is open).
    std::string boxText() const {
        for (auto it = AlertPopup::alertPopup_ar().rbegin(); it != AlertPopup::alertPopup_ar().rend(); ++it)
            if (*it && (*it)->isOpen()) return (*it)->str();
        return "";
    }
    std::size_t openBoxes() const {
        std::size_t n = 0;
        for (const auto& b : AlertPopup::alertPopup_ar())
            if (b && b->isOpen()) ++n;
        return n;
    }
    // Closes the newest box by its own button.
    bool closeBox() { return h.tap("btn_close"); }
    bool okBox() { return h.tap("btn_ok"); }
    std::string textOf(const std::string& path) const {
        auto f = h.find<platform::TextField>(path);
        return f ? f->text() : "<none>";
    }
    int frameOf(const std::string& path) const {
        auto m = h.find<platform::MovieClip>(path);
        return m ? m->currentFrame() : -1;
    }
    // Types Hangul as the IME delivers it: each syllable composed, then committed.
    void typeIme(const std::string& path, const std::u32string& syllables) {
        ASSERT_TRUE(h.type(path, ""));
        for (char32_t s : syllables) {
            const std::string u = platform::utf8::encode(s);
            h.compose(u);
            h.stage().textInput(u);
        }
    }
    std::size_t posts(const char* path) { return h.net().requestsTo(path).size(); }
    platform::FakeRequest lastPost(const char* path) {
        auto all = h.net().requestsTo(path);
        return all.empty() ? platform::FakeRequest{} : all.back();
    }
    void settle(int frames = 12) { h.frames(frames); }

    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    int homeBuilds = 0;
    std::map<std::string, Account> accounts;
    std::set<std::string> takenNicks;
    MemberReply reply;
    std::vector<std::vector<std::pair<std::string, std::string>>> loginForms;

private:
    std::optional<platform::testkit::ScopedTimeZone> zone_;
    platform::AppConfig savedConfig_;
};

}  // namespace pagestest
