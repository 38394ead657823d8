#pragma once
// Friend search and recommendations (page 22): the recommended users, or the users a
// nickname search found, each with a friend request button.
//
// The search runs from btn_search or the Enter key, on the field's text with a syllable still
// being composed committed first. Its checks refuse in a kind-2 box (the focus back in the
// field); while the box is open or the search is out, the input and Enter do nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FriendPageBase.h"

class Friend;
namespace platform {
class TextField;
}

class FriendFindPage : public friends::FriendPageBase {
public:
    FriendFindPage(Tamsel& tamsel, std::string showKind);
    ~FriendFindPage() override;

    void drawPage();
    void pressEnter() override;
    void end() override;

    std::int32_t sendFriend_uIdx = 0;
    bool isKeydown() const { return enabled_; }
    const std::string& showKind() const { return showKind_; }
    const std::vector<std::shared_ptr<Friend>>& shown() const { return rows_; }

private:
    void onFriendData(bool) override {}
    std::shared_ptr<platform::TextField> field() const;
    // The field's text with a syllable in progress committed.
    std::string committedText();
    void searchFriend();
    void onSearch(const platform::XmlNode& reply);
    void btnRecomFriend(platform::Event& e);
    void btnSearch(platform::Event& e);
    void applyDown(platform::Event& e);
    void applyOut(platform::Event& e);
    void applyUp(platform::Event& e);
    void apply(std::int32_t uIdx);
    void onApply(const platform::XmlNode& reply);
    void focusField();

    std::string showKind_;
    std::vector<std::shared_ptr<Friend>> rows_;
};
