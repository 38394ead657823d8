/*
 * Builds a message clip from library pieces, adds it to a parent and fades it in and out through
 * three chained alpha tweens. makeText lists the toast, draws it and starts step 0; each tween's
 * finish brings onStepEnd, which moves to the next step and calls start again, or calls end after
 * step 2. The toasts share one list that owns them, and end takes a toast out of it.
 */
#include "Toast.h"

#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/Tamsel.h"

namespace com::tavrin {

namespace {
std::vector<std::shared_ptr<Toast>>& liveToasts() {
    static std::vector<std::shared_ptr<Toast>> list;
    return list;
}
}  // namespace

const std::vector<std::shared_ptr<Toast>>& Toast::toast_ar() { return liveToasts(); }

// Setting ended_ makes a later start() or end() on a toast still held elsewhere return at once.
void Toast::resetClassState() {
    for (auto& t : liveToasts()) {
        t->ended_ = true;
        if (t->tween_) t->tween_->stop();
        t->tween_.reset();
    }
    liveToasts().clear();
}

std::shared_ptr<Toast> Toast::makeText(platform::DisplayObjectContainer& parent, const std::string& text) {
    auto& list = liveToasts();
    auto toast = std::make_shared<Toast>(parent, text);
    // The size before the push is the new toast's index: with two live toasts it gets 2.
    toast->toastID = static_cast<std::uint32_t>(list.size());
    list.push_back(toast);
    // Must come before start(), which returns without a clip.
    toast->draw(parent);
    toast->start();
    return toast;
}

Toast::Toast(platform::DisplayObjectContainer& parent, std::string text) : text_(std::move(text)) {
    // A parent not owned by a shared_ptr leaves parent_mc_ empty, and end() then removes no clip.
    if (auto self = parent.weak_from_this().lock())
        parent_mc_ = std::static_pointer_cast<platform::DisplayObjectContainer>(self);
}

Toast::~Toast() {
    if (tween_) tween_->removeEventListener(platform::events::MOTION_FINISH, this, &Toast::onStepEnd);
}

void Toast::draw(platform::DisplayObjectContainer& parent) {
    toast_mc_ = platform::Runtime::current().assets().makeClip("toast_m");
    toast_mc_->setName("toast_mc");
    parent.addChild(toast_mc_);

    auto txt = toast_mc_->find<platform::TextField>("txt");
    auto left = toast_mc_->getChildByName("toastLeft_m");
    auto center = toast_mc_->getChildByName("toastCenter_m");
    auto right = toast_mc_->getChildByName("toastRight_m");
    if (txt) txt->setText(text_);
    if (txt && left && center && right) {
        // The middle piece is as wide as the text, between the two caps; the text sits on it,
        // centred on the caps' height.
        center->setWidth(txt->width());
        left->setX(0);
        left->setY(0);
        // With a 10-wide left cap and a 200-wide text, the middle starts at 10 and the right cap
        // at 210.
        center->setX(left->width());
        right->setX(center->x() + center->width());
        txt->setX(left->width());
        txt->setY((left->height() - txt->height()) / 2);
    }
    // Measured only after the pieces are placed, since their layout decides the clip's width.
    toast_mc_->setX((double(Tamsel::STAGEWIDTH) - toast_mc_->width()) / 2);
    toast_mc_->setY((double(Tamsel::STAGEHEIGHT) - toast_mc_->height()) / 2);
    toast_mc_->setAlpha(0);
    toast_mc_->setMouseEnabled(false);
    toast_mc_->setMouseChildren(false);
    step_ = 0;
}

void Toast::start() {
    if (ended_ || !toast_mc_) return;
    // The tween being replaced may be the one whose finish is being handled.
    if (tween_) {
        tween_->removeEventListener(platform::events::MOTION_FINISH, this, &Toast::onStepEnd);
        platform::Runtime::current().release(std::move(tween_));
    }
    using platform::easing::linear;
    switch (step_) {
        case 0: tween_ = std::make_shared<platform::Tween>(toast_mc_, "alpha", linear, 0, 1, FADE_SEC); break;
        // Alpha goes from 1 to 1, so this tween is only a timer. viewSec is read here, so a change
        // made during the fade-in still counts.
        case 1: tween_ = std::make_shared<platform::Tween>(toast_mc_, "alpha", linear, 1, 1, double(viewSec)); break;
        default: tween_ = std::make_shared<platform::Tween>(toast_mc_, "alpha", linear, 1, 0, FADE_SEC); break;
    }
    tween_->addEventListener(platform::events::MOTION_FINISH, this, &Toast::onStepEnd);
}

void Toast::onStepEnd(platform::Event&) {
    if (step_ >= 2) {
        end();
        return;
    }
    ++step_;
    start();
}

void Toast::end() {
    if (ended_) return;
    ended_ = true;
    auto& rt = platform::Runtime::current();
    // The toast may be ending from its own tween's finish: both outlive this event.
    rt.release(shared_from_this());
    if (tween_) {
        tween_->stop();
        tween_->removeEventListener(platform::events::MOTION_FINISH, this, &Toast::onStepEnd);
        rt.release(std::move(tween_));
    }
    // The clip is removed only while it is still this parent's child.
    if (auto parent = parent_mc_.lock())
        if (toast_mc_ && toast_mc_->parent() == parent.get()) parent->removeChild(toast_mc_.get());
    parent_mc_.reset();

    auto& list = liveToasts();
    std::erase_if(list, [this](const std::shared_ptr<Toast>& t) { return t.get() == this; });
    // Closes the gap so that toastID matches the index again: when 0 leaves 0, 1, 2, the others
    // become 0 and 1.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->toastID = static_cast<std::uint32_t>(i);
}

}  // namespace com::tavrin
