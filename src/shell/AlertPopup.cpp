#include "AlertPopup.h"

#include <cmath>

#include "AlertPopupEvent.h"
#include "ButtonFace.h"
#include "Tamsel.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

using platform::Event;
using platform::MovieClip;
namespace ev = platform::events;

namespace {
// The open boxes, in the order they were made; the list owns them.
std::vector<std::shared_ptr<AlertPopup>>& openBoxes() {
    static std::vector<std::shared_ptr<AlertPopup>> list;
    return list;
}

const char* boxSymbol(std::uint32_t kind) {
    switch (kind) {
        case 2: return "$m_alert_type2";
        case 3: return "$m_alert_type3";
        default: return "$m_alert_type1";
    }
}
}  // namespace

const std::vector<std::shared_ptr<AlertPopup>>& AlertPopup::alertPopup_ar() { return openBoxes(); }

void AlertPopup::resetClassState() {
    for (auto& b : openBoxes()) b->open_ = false;
    openBoxes().clear();
}

std::shared_ptr<AlertPopup> AlertPopup::makeText(platform::DisplayObjectContainer& parent, const std::string& text,
                                                 std::uint32_t kind) {
    auto& list = openBoxes();
    auto box = std::make_shared<AlertPopup>(parent, text, kind);
    box->alertPopup_seq = static_cast<std::uint32_t>(list.size());
    list.push_back(box);
    box->drawAlertPopup(parent);
    return box;
}

AlertPopup::AlertPopup(platform::DisplayObjectContainer& parent, std::string text, std::uint32_t kind)
    : str_(std::move(text)), kind_(kind) {
    if (auto self = parent.weak_from_this().lock())
        parent_mc_ = std::static_pointer_cast<platform::DisplayObjectContainer>(self);
    else
        platform::trace("AlertPopup: the parent is not owned by a shared pointer; the box cannot be taken off it");
}

AlertPopup::~AlertPopup() {
    // Listeners on the buttons hold this object's address; the buttons may outlive it in a
    // parent that is still around.
    if (alertPopup_mc_) {
        for (const char* b : {"btn_close", "btn_ok", "btn_yes", "btn_no"})
            if (auto mc = std::dynamic_pointer_cast<MovieClip>(alertPopup_mc_->getChildByName(b)))
                mc->removeAllEventListeners();
    }
}

void AlertPopup::drawAlertPopup(platform::DisplayObjectContainer& parent) {
    auto& assets = platform::Runtime::current().assets();
    open_ = true;

    // 2. The dim background at the parent's origin, above everything on it.
    popupBg_mc_ = assets.makeClip("popupBg_m");
    popupBg_mc_->setName("popupBg_mc");
    popupBg_mc_->setX(0);
    popupBg_mc_->setY(0);
    parent.addChild(popupBg_mc_);

    // 3. The box of the kind, armed, above the background.
    alertPopup_mc_ = assets.makeClip(boxSymbol(kind_));
    alertPopup_mc_->setName("alertPopup_mc");
    switch (kind_) {
        case 2: arm("btn_ok", &AlertPopup::btnOkHandler); break;
        case 3:
            arm("btn_yes", &AlertPopup::btnYesHandler);
            arm("btn_no", &AlertPopup::btnNoHandler);
            break;
        default: arm("btn_close", &AlertPopup::btnCloseHandler); break;
    }
    parent.addChild(alertPopup_mc_);

    // 4. The text: centred on the band of the field as drawn, growing or shrinking downward,
    //    then moved by half the change so that the middle stays where it was.
    if (auto txt = alertPopup_mc_->find<platform::TextField>("txt")) {
        const double h0 = std::trunc(txt->height());
        const double y0 = txt->y();
        txt->setWordWrap(true);
        txt->setAutoSize(platform::TextField::AutoSize::Left);
        txt->setText(str_);
        txt->setY(y0 + (h0 - txt->height()) / 2);
        // A message taller than the box's white panel would run over its frame and under its
        // buttons (and, taller than the stage, push the buttons off it, under a dim layer that
        // takes every tap): it is cut after the lines that fit the panel, with an ellipsis.
        // Without a panel in the art the box as a whole must fit the stage.
        const auto panel = alertPopup_mc_->getChildByName("txtPanel_m");
        const double room = panel ? panel->height() - 2 * kPanelMargin : double(Tamsel::STAGEHEIGHT) - 2 * kStageMargin;
        const auto tall = [&] { return (panel ? txt->height() : alertPopup_mc_->height()) > room; };
        for (int tries = 0; tries < 8 && tall(); ++tries) {
            cutMessage(*txt, (panel ? txt->height() : alertPopup_mc_->height()) - room);
            txt->setY(y0 + (h0 - txt->height()) / 2);
        }
    }

    // 5. The box in the middle of the stage, measured with its text.
    alertPopup_mc_->setX((double(Tamsel::STAGEWIDTH) - alertPopup_mc_->width()) / 2);
    alertPopup_mc_->setY((double(Tamsel::STAGEHEIGHT) - alertPopup_mc_->height()) / 2);
    // A message grown upward lifts the box's top above its origin: the box moves down (or up)
    // until it lies within the stage, buttons included.
    const platform::Rect b = alertPopup_mc_->getBounds(&parent);
    if (b.y < kStageMargin) {
        alertPopup_mc_->setY(alertPopup_mc_->y() + kStageMargin - b.y);
    } else if (b.y + b.height > double(Tamsel::STAGEHEIGHT) - kStageMargin) {
        alertPopup_mc_->setY(alertPopup_mc_->y() - (b.y + b.height - (double(Tamsel::STAGEHEIGHT) - kStageMargin)));
    }
}

void AlertPopup::cutMessage(platform::TextField& txt, double excess) {
    // The end of the last line that still fits, found in the text through the lines' runs.
    const double keepHeight = txt.textHeight() - excess;
    const std::string text = txt.text();
    std::size_t end = 0;
    for (const auto& line : txt.lines()) {
        if (line.y + line.height - platform::TextField::kGutter > keepHeight) break;
        for (const auto& run : line.runs) {
            const std::size_t at = text.find(run.text, end);
            if (at == std::string::npos) break;
            end = at + run.text.size();
        }
    }
    // One character less than what fit, and the ellipsis; at least one character stays.
    std::size_t cut = std::min(end, text.size());
    const auto previous = [&](std::size_t i) {
        while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
        return i > 0 ? i - 1 : 0;
    };
    if (text.ends_with("…") && cut >= text.size()) cut = text.size() - std::string("…").size();
    cut = previous(cut);
    if (cut == 0) cut = std::min<std::size_t>(text.size(), 1);
    txt.setText(text.substr(0, cut) + "…");
}

void AlertPopup::arm(const char* button, void (AlertPopup::*handler)(Event&)) {
    auto mc = std::dynamic_pointer_cast<MovieClip>(alertPopup_mc_->getChildByName(button));
    if (!mc) {
        platform::trace(std::string("AlertPopup: the box has no ") + button);
        return;
    }
    ButtonFace::arm(*mc);
    mc->addEventListener(ev::CLICK, this, handler);
}

void AlertPopup::disarm(const char* button, void (AlertPopup::*handler)(Event&)) {
    if (!alertPopup_mc_) return;
    auto mc = std::dynamic_pointer_cast<MovieClip>(alertPopup_mc_->getChildByName(button));
    if (!mc) return;
    mc->removeEventListener(ev::CLICK, this, handler);
    ButtonFace::disarm(*mc);
}

void AlertPopup::moveX(std::int32_t dx) {
    if (popupBg_mc_) popupBg_mc_->setX(popupBg_mc_->x() + dx);
    if (alertPopup_mc_) alertPopup_mc_->setX(alertPopup_mc_->x() + dx);
}

void AlertPopup::moveY(std::int32_t dy) {
    if (popupBg_mc_) popupBg_mc_->setY(popupBg_mc_->y() + dy);
    if (alertPopup_mc_) alertPopup_mc_->setY(alertPopup_mc_->y() + dy);
}

void AlertPopup::end() {
    if (!open_) return;
    open_ = false;
    // Whoever called end() may drop the box at once; it must outlive the press that ended it.
    platform::Runtime::current().release(shared_from_this());

    // 1. Off the parent, only if the parent still exists and still holds the clips.
    if (auto parent = parent_mc_.lock()) {
        if (alertPopup_mc_ && alertPopup_mc_->parent() == parent.get()) parent->removeChild(alertPopup_mc_.get());
        if (popupBg_mc_ && popupBg_mc_->parent() == parent.get()) parent->removeChild(popupBg_mc_.get());
    }
    parent_mc_.reset();

    // 2. Out of the list; the boxes after it move down by one.
    auto& list = openBoxes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() != this) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->alertPopup_seq = static_cast<std::uint32_t>(i);
}

void AlertPopup::send(const char* type) {
    // A listener may end and drop the box while it is being told.
    auto keep = shared_from_this();
    AlertPopupEvent e(type);
    dispatchEvent(e);
}

void AlertPopup::btnCloseHandler(Event&) {
    Tamsel::playTapSnd();
    disarm("btn_close", &AlertPopup::btnCloseHandler);
    end();
}

void AlertPopup::btnOkHandler(Event&) {
    Tamsel::playTapSnd();
    disarm("btn_ok", &AlertPopup::btnOkHandler);
    send(AlertPopupEvent::BTN_OK);
}

void AlertPopup::btnYesHandler(Event&) {
    Tamsel::playTapSnd();
    disarm("btn_yes", &AlertPopup::btnYesHandler);
    send(AlertPopupEvent::BTN_YES);
}

void AlertPopup::btnNoHandler(Event&) {
    Tamsel::playTapSnd();
    disarm("btn_no", &AlertPopup::btnNoHandler);
    send(AlertPopupEvent::BTN_NO);
}
