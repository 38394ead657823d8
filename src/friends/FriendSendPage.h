#pragma once
// Note writing (page 25): a note of at most two lines to one friend, with one of the member's
// genies and one of five faces, and maybe a present: one of the snack the friend's genie
// likes, free once a day for a best friend (at most five friends a day), else one owned snack.
//
// Whether the present is free is decided once, on entry. While the note is out the page is
// locked under the overlay, so nothing goes twice. A friend index that names no friend (the
// page reached again through the page before) shows an empty page: no present, no send,
// back works.
#include <cstdint>
#include <memory>
#include <string>

#include "FriendPageBase.h"

class Friend;
class AlertPopup;
namespace platform {
class TextField;
}

class FriendSendPage : public friends::FriendPageBase {
public:
    FriendSendPage(Tamsel& tamsel, std::int32_t f_uIdx);
    ~FriendSendPage() override;

    void drawPage();
    void end() override;

    // Frames of the present button.
    static constexpr int PRESENT_OFF = 1, PRESENT_ON = 2, PRESENT_NONE = 3;
    static constexpr double CELL_WIDTH = 204;

    std::int32_t f_uIdx;
    std::int32_t itemID = 0;
    std::int32_t itemNum = 0;
    bool isSendSnack = false;
    bool isFreePresent = false;
    std::int32_t genieID = 0;
    std::int32_t genieFace = 1;
    std::int32_t curGenieIdx = -1;

private:
    void onFriendData(bool) override {}
    std::shared_ptr<platform::TextField> field() const;
    void setGiveSnack(bool send);
    void giveSnack(platform::Event& e);
    void drawStrip();
    void selGenie(std::size_t index);
    void setFaceBtn(std::int32_t face);
    void cellDown(platform::Event& e);
    void cellUp(platform::Event& e);
    void faceDown(platform::Event& e);
    void changeFace(platform::Event& e);
    void arrow(platform::Event& e);
    void noteWriteHandler(platform::Event& e);
    void sendNote(platform::Event& e);
    void onSent(const platform::XmlNode& reply);
    // A box on the document object (not moved), as the send's answers are.
    std::shared_ptr<AlertPopup> documentBox(const std::string& text, bool ok);

    std::shared_ptr<Friend> friend_;
    std::unique_ptr<friends::FriendList> strip_;
    std::shared_ptr<platform::MovieClip> snack_mc;
};
