/*
 * Checks the sign-up fields, asks the server whether the id and the nickname are free, and sends
 * the registration. A successful check stores the value it was sent with and sets a flag;
 * registrationRule later compares that value with the box, so an edit made after the check calls
 * for a new one. The requests all go through send and share one slot, which is why their tap
 * handlers test requestOut() first. drawPage arms the taps, and end() removes them before the page
 * clip is let go.
 */
#include "MemberReg.h"

#include "platform/Utf8.h"
#include "shell/ButtonFace.h"

using com::tavrin::SendPost;
using platform::Event;
using platform::ListenerKey;
namespace ui = account_ui;
namespace ev = platform::events;

namespace {

constexpr const char* TRANSPORT_TEXT = "통신오류입니다. 다시 시도해주세요.";

// Each input field and the hint shown over it while it is empty.
struct FieldHint {
    const char* field;
    const char* hint;
};
constexpr FieldHint kHints[] = {{"id_txt", "idtxt_m"},         {"pass1_txt", "passtxt_m"},
                                {"pass2_txt", "passtxt2_m"},   {"name_txt", "nametxt_m"},
                                {"nick_txt", "nicknametxt_m"}, {"phone2_txt", "phone2_txt_m"},
                                {"phone3_txt", "phone3_txt_m"}};
// Bases for listener keys. Each field takes two keys, so the seven fields use 0x3E600 to 0x3E60D
// and stay clear of the prefix buttons, which start at 0x3E700.
constexpr std::uintptr_t FOCUS_TAG = 0x3E600;
constexpr std::uintptr_t PREFIX_TAG = 0x3E700;
constexpr const char* kPrefixes[] = {"010", "011", "016", "017", "018", "019"};

bool isLowerOrDigit(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'); }
bool isLetterOrDigit(char32_t c) { return isLowerOrDigit(c) || (c >= U'A' && c <= U'Z'); }

}  // namespace

MemberReg::MemberReg(Tamsel& tamsel) : kit_(tamsel) {
    page_mc_ = kit_.addClip("$m_memberReg", "memberReg");
    kit_.setBoxParent(page_mc_);
}

MemberReg::~MemberReg() = default;

void MemberReg::setGenie(std::uint32_t charID, std::uint32_t faceSeq) {
    selGenieID = charID;
    selFaceSeq = faceSeq;
}

// A character above 0xFFFF takes two UTF-16 units, so a nickname made of one such character
// already meets the minimum of 2.
std::size_t MemberReg::ruleLength(std::string_view utf8) {
    std::size_t units = 0;
    for (char32_t c : platform::utf8::decode(utf8)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

// The order decides the message: "Abc" is refused for its length of 3, while "Abcd" passes the
// length test and is refused for its capital letter.
std::string MemberReg::idRule(std::string_view id) {
    if (id.empty()) return "아이디를 입력해주세요.";
    const std::size_t n = ruleLength(id);
    if (n < 4 || n > 16) return "아이디는 4자이상 16자 이하로 작성해주세요.";
    for (char32_t c : platform::utf8::decode(id))
        if (!isLowerOrDigit(c)) return "아이디는 영문 소문자와 숫자로 작성해주세요.";
    return {};
}

std::string MemberReg::nickRule(std::string_view nick) {
    if (nick.empty()) return "별명을 입력해주세요.";
    const std::size_t n = ruleLength(nick);
    if (n < 2 || n > 8) return "별명은 2자이상8자 이하로 작성해주세요.";
    return {};
}

// An empty text passes, so the caller has to refuse it beforehand, as registrationRule does.
bool MemberReg::isPass(std::string_view text) {
    for (char32_t c : platform::utf8::decode(text))
        if (!isLetterOrDigit(c)) return false;
    return true;
}

void MemberReg::say(const std::string& text) { kit_.box(text); }

bool MemberReg::isId() {
    const std::string msg = idRule(ui::textOf(ui::tf(page_mc_, "id_txt")));
    if (msg.empty()) return true;
    say(msg);
    return false;
}

bool MemberReg::isNick() {
    const std::string msg = nickRule(ui::textOf(ui::tf(page_mc_, "nick_txt")));
    if (msg.empty()) return true;
    say(msg);
    return false;
}

// Returns the message of the first rule that fails, so the order of the tests is what the user
// sees. The form of the id and nickname is not tested here; memberReg runs isId and isNick before
// this.
std::string MemberReg::registrationRule() const {
    auto text = [&](const char* name) { return ui::textOf(ui::tf(page_mc_, name)); };
    const std::string pass1 = text("pass1_txt"), pass2 = text("pass2_txt"), name = text("name_txt");
    const std::string phone2 = text("phone2_txt"), phone3 = text("phone3_txt");
    if (pass1.empty() || pass2.empty()) return "비밀번호를 입력해주세요.";
    if (name.empty()) return "이름을 입력해주세요.";
    // Measuring pass1 is enough, because the equality test further down holds pass2 to the same
    // length and letters.
    const std::size_t passLen = ruleLength(pass1), nameLen = ruleLength(name);
    if (passLen < 6 || passLen > 16) return "비밀번호는 6자이상 16자 이하로 작성해주세요.";
    if (nameLen < 2 || nameLen > 8) return "이름은 2자이상8자 이하로 작성해주세요.";
    if (!isPass(pass1)) return "비밀번호는 영문,숫자로 작성해주세요.";
    if (pass1 != pass2) return "비밀번호와 비밀번호 확인이 다릅니다.";
    if (!isChkID) return "아이디 중복확인을 해주세요.";
    if (!isChkNick) return "별명 중복확인을 해주세요.";
    // Catches an edit after a good check: with "mina01" checked and "mina02" now in the box, the
    // server has not confirmed the new id.
    if (saveID != text("id_txt")) return "아이디가 수정되었습니다. 다시 중복확인을 해주세요.";
    if (saveNick != text("nick_txt")) return "별명이 수정되었습니다. 다시 중복확인을 해주세요.";
    if (phone2.empty() || phone3.empty()) return "휴대폰번호를 입력해 주세요.";
    // With the cap of 4 characters set in drawPage, typed input passes with 3 or 4 digits in the
    // middle part and exactly 4 in the last.
    if (ruleLength(phone2) < 3 || ruleLength(phone3) < 4) return "휴대폰번호 자리수를 확인해 주세요.";
    return {};
}

void MemberReg::drawPage() {
    for (auto* phoneName : {"phone2_txt", "phone3_txt"}) {
        if (auto f = ui::tf(page_mc_, phoneName)) {
            f->setMaxChars(4);
            f->setRestrict("0-9");
        }
    }
    auto list = ui::mc(page_mc_, "bl_seldown");
    // Clip names count from 1 and the table from 0, so "010" goes to btn_down_1. onPrefix reads
    // the chosen prefix back from these labels.
    for (std::size_t i = 0; i < std::size(kPrefixes); ++i) {
        if (auto t = ui::tf(list, "btn_down_" + std::to_string(i + 1) + ".txt")) t->setText(kPrefixes[i]);
    }
    if (list) list->setVisible(false);
    setTaps(true);
}

// Needs page_mc_ to be set whenever the state really changes; end() therefore calls this before
// dropping the clip. If drawPage never ran, tapsOn_ is still false and the call returns at once.
void MemberReg::setTaps(bool on) {
    if (on == tapsOn_) return;
    tapsOn_ = on;
    // Hints: hidden while a field has the focus, shown again when it loses it empty.
    for (std::size_t i = 0; i < std::size(kHints); ++i) {
        auto field = page_mc_->find<platform::TextField>(kHints[i].field);
        auto hint = page_mc_->find<platform::MovieClip>(kHints[i].hint);
        if (!field) continue;
        // Removal must rebuild the same keys as adding, since a lambda cannot be compared. The
        // field at index 2 uses offsets 4 and 5.
        const ListenerKey inKey = ListenerKey::of(this, FOCUS_TAG + 2 * i);
        const ListenerKey outKey = ListenerKey::of(this, FOCUS_TAG + 2 * i + 1);
        if (!on) {
            field->removeEventListener(ev::FOCUS_IN, inKey);
            field->removeEventListener(ev::FOCUS_OUT, outKey);
            continue;
        }
        // Weak pointers keep the listener, which the field itself holds, from keeping that field
        // alive in a cycle.
        std::weak_ptr<platform::MovieClip> weakHint = hint;
        std::weak_ptr<platform::TextField> weakField = field;
        field->addEventListener(ev::FOCUS_IN, inKey, [weakHint](Event&) {
            if (auto h = weakHint.lock()) h->setVisible(false);
        });
        field->addEventListener(ev::FOCUS_OUT, outKey, [weakHint, weakField](Event&) {
            auto h = weakHint.lock();
            auto f = weakField.lock();
            if (h && f && f->text().empty()) h->setVisible(true);
        });
    }
    auto list = page_mc_->find<platform::MovieClip>("bl_seldown");
    for (std::size_t i = 0; i < std::size(kPrefixes); ++i) {
        auto btn = list ? list->find<platform::MovieClip>("btn_down_" + std::to_string(i + 1)) : nullptr;
        if (!btn) continue;
        // One key per button, again so that the removal below finds what was added; the index
        // captured by value tells onPrefix which button was tapped.
        const ListenerKey key = ListenerKey::of(this, PREFIX_TAG + i);
        if (on) {
            ButtonFace::arm(*btn);
            btn->addEventListener(ev::CLICK, key, [this, i](Event&) { onPrefix(i); });
        } else {
            btn->removeEventListener(ev::CLICK, key);
            ButtonFace::disarm(*btn);
        }
    }
    auto chkid = page_mc_->find<platform::MovieClip>("chkid_btn");
    auto chknick = page_mc_->find<platform::MovieClip>("chknick_btn");
    auto reg = page_mc_->find<platform::MovieClip>("memberReg_btn");
    auto seldown = page_mc_->find<platform::MovieClip>("btn_seldown");
    kit_.button(on, chkid, this, &MemberReg::chkId);
    kit_.button(on, chknick, this, &MemberReg::chkNick);
    kit_.button(on, reg, this, &MemberReg::memberReg);
    kit_.button(on, seldown, this, &MemberReg::onSelDown);
    // The prefix field is a plain text: a tap on it lands on the form itself.
    kit_.listen(on, page_mc_, ev::CLICK, this, &MemberReg::onPageTap);
}

// ---- The prefix list ----

void MemberReg::toggleList() {
    if (auto list = ui::mc(page_mc_, "bl_seldown")) list->setVisible(!list->visible());
}

void MemberReg::onSelDown(Event&) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    toggleList();
}

void MemberReg::onPageTap(Event& e) {
    // Only a tap whose target is the form itself counts. A tap on a button inside it has another
    // target and is left to that button's own handler, so the list is not toggled twice.
    if (kit_.ended() || e.target() != page_mc_.get()) return;
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
    auto prefix = page_mc_->find<platform::TextField>("phone1_txt");
    if (!mouse || !prefix || !prefix->visible()) return;
    if (!prefix->getBounds(nullptr).contains(mouse->stageX(), mouse->stageY())) return;
    Tamsel::playTapSnd();
    toggleList();
}

void MemberReg::onPrefix(std::size_t index) {
    if (kit_.ended()) return;
    Tamsel::playTapSnd();
    auto list = ui::mc(page_mc_, "bl_seldown");
    const std::string chosen = ui::textOf(ui::tf(list, "btn_down_" + std::to_string(index + 1) + ".txt"));
    if (auto prefix = ui::tf(page_mc_, "phone1_txt")) prefix->setText(chosen);
    if (list) list->setVisible(false);
}

// ---- Requests ----

void MemberReg::send(SendPost::Fields fields, const char* url, void (MemberReg::*onEnd)(const platform::XmlNode&)) {
    // The reply is stored in rootXML_ before the handler runs. A transport failure shows its own
    // box instead, so the handlers deal only with answers from the server.
    kit_.request(
        std::move(fields), url,
        [this, onEnd](const platform::XmlNode& reply) {
            rootXML_ = reply;
            (this->*onEnd)(reply);
        },
        PageKit::Failure::box(TRANSPORT_TEXT));
}

void MemberReg::chkId(Event&) {
    // Besides holding back a second request, this test protects sentValue_: a tap during a pending
    // check would otherwise overwrite it, and the reply would be recorded against the wrong value.
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    if (!isId()) return;
    sentValue_ = ui::textOf(ui::tf(page_mc_, "id_txt"));
    send({{"chkID", sentValue_}}, Tamsel::UID_EXIST_URL, &MemberReg::chkIdEnd);
}

void MemberReg::chkIdEnd(const platform::XmlNode& reply) {
    // "0" means the id is free, and any other text counts as taken. A refusal leaves saveID and
    // isChkID as they were, so an id accepted earlier still counts if it is typed in again.
    if (reply.child("RS").text() == "0") {
        // The id the server checked, whatever the box holds by now.
        saveID = sentValue_;
        isChkID = true;
        say("사용할 수 있는 아이디입니다.");
    } else {
        say("중복된 아이디입니다. 다른 아이디를 작성해주세요.");
    }
}

void MemberReg::chkNick(Event&) {
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    if (!isNick()) return;
    sentValue_ = ui::textOf(ui::tf(page_mc_, "nick_txt"));
    send({{"chkNick", sentValue_}}, Tamsel::NICKNAME_EXIST_URL, &MemberReg::chkNickEnd);
}

void MemberReg::chkNickEnd(const platform::XmlNode& reply) {
    if (reply.child("RS").text() == "0") {
        // Takes the value sent, not the box's present text, so registrationRule can notice a
        // nickname edited while the reply was on its way.
        saveNick = sentValue_;
        isChkNick = true;
        say("사용할 수 있는 별명입니다.");
    } else {
        say("중복된 별명입니다. 다른 별명을 작성해주세요.");
    }
}

void MemberReg::memberReg(Event&) {
    if (kit_.ended() || kit_.requestOut()) return;
    Tamsel::playTapSnd();
    // Each of these shows its own message, and the short circuit keeps it to one box per tap. The
    // remaining rules only return their text, which is shown below.
    if (!isId() || !isNick()) return;
    if (const std::string msg = registrationRule(); !msg.empty()) {
        say(msg);
        return;
    }
    auto text = [&](const char* name) { return ui::textOf(ui::tf(page_mc_, name)); };
    // Joins the three parts with hyphens: "010", "1234" and "5678" become "010-1234-5678".
    phone = text("phone1_txt") + "-" + text("phone2_txt") + "-" + text("phone3_txt");
    send({{"id", text("id_txt")},
          {"pass", text("pass1_txt")},
          {"name", text("name_txt")},
          {"nickname", text("nick_txt")},
          {"gender", std::to_string(gender)},
          {"phone", phone},
          {"charID", std::to_string(selGenieID)},
          {"basicFace", std::to_string(selFaceSeq)}},
         Tamsel::MEMBER_REG_URL, &MemberReg::memberRegEnd);
}

void MemberReg::memberRegEnd(const platform::XmlNode& reply) {
    // Success is "1" here, unlike the "0" of the two checks. The login page opens only from the
    // box's callback; any other answer leaves the form as it is for another try.
    if (reply.child("RS").text() == "1") {
        kit_.okBox("회원 가입 되었습니다. 로그인해주세요.", [this] { kit_.go(Tamsel::LOGIN_PAGE); });
        return;
    }
    say("회원가입 오류입니다. 다시 시도해주세요.");
}

void MemberReg::end() {
    if (kit_.ended()) return;
    // Listeners are looked up through page_mc_, so they must go before it is reset. A second call
    // stops at the ended() test.
    setTaps(false);
    kit_.end();
    rootXML_ = {};
    page_mc_.reset();
}
