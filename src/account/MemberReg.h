#pragma once
// The registration form: login id, password and its confirmation, name, nickname and mobile
// number; the id and nickname checks on the server; and the registration, which carries
// the genie and face chosen on the page before. Every rule refusal, taken value and failure
// shows in a small box on the form, which keeps what was typed.
//
// The form has one request slot for its three requests: a tap that would start a request
// while one is out does nothing, so each reply is read by the handler of its own request.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "account/AccountUi.h"
#include "com/tavrin/SendPost.h"
#include "platform/Xml.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class MemberReg : public Page {
public:
    explicit MemberReg(Tamsel& tamsel);
    ~MemberReg() override;

    void setGenie(std::uint32_t charID, std::uint32_t faceSeq);
    void drawPage();
    void end() override;

    // Lengths as the rules count them: UTF-16 code units (a Hangul syllable is one).
    static std::size_t ruleLength(std::string_view utf8);
    // The rules' own tests, without the boxes: the message of the first that fails, "" when
    // all pass.
    static std::string idRule(std::string_view id);
    static std::string nickRule(std::string_view nick);
    static bool isPass(std::string_view text);

    std::int32_t gender = 0;
    std::string phone;
    bool isChkID = false;
    bool isChkNick = false;
    std::string saveID;
    std::string saveNick;
    std::uint32_t selGenieID = 4;
    std::uint32_t selFaceSeq = 3;

    bool requestOut() const { return kit_.requestOut(); }

private:
    bool isId();
    bool isNick();
    std::string registrationRule() const;
    void say(const std::string& text);

    void chkId(platform::Event& e);
    void chkNick(platform::Event& e);
    void memberReg(platform::Event& e);
    void chkIdEnd(const platform::XmlNode& reply);
    void chkNickEnd(const platform::XmlNode& reply);
    void memberRegEnd(const platform::XmlNode& reply);
    void onPageTap(platform::Event& e);
    void onSelDown(platform::Event& e);
    void onPrefix(std::size_t index);
    void toggleList();
    void setTaps(bool on);
    void send(com::tavrin::SendPost::Fields fields, const char* url,
              void (MemberReg::*onEnd)(const platform::XmlNode& reply));

    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    platform::XmlNode rootXML_;
    // What the request out was sent with: a check records what the server checked.
    std::string sentValue_;
    bool tapsOn_ = false;
};
