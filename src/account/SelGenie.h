#pragma once
// The first-genie choice: one of three starters and one of its five faces. On the sign-up
// road (after the consent page) the choice goes on to the registration form; on the member
// road (a member without a genie) it is saved on the server and the login page signs in
// again.
#include <array>
#include <cstdint>
#include <memory>

#include "account/AccountUi.h"
#include "platform/Xml.h"
#include "shell/Page.h"
#include "shell/PageKit.h"

class Genie;

class SelGenie : public Page {
public:
    explicit SelGenie(Tamsel& tamsel);
    ~SelGenie() override;

    void drawPage();
    void end() override;
    // The choice, for the registration form.
    HandOver handOver(std::uint32_t nextPage) const override;

    std::uint32_t selFaceSeq = 3;
    std::uint32_t selGenieID = 4;

    // Starter character ids on the three genie buttons.
    static constexpr std::array<std::uint32_t, 3> STARTERS{4, 1, 2};

    void buttonEnable(bool on);
    void genie_changeInfo(std::uint32_t charID);
    void selFace(std::uint32_t face);

private:
    void onGenie(std::size_t index);
    void onFace(std::uint32_t face);
    void onMemberReg(platform::Event& e);
    void goMemberReg();
    void goGenieSave();
    void saveEnd(const platform::XmlNode& root);
    std::shared_ptr<Genie> shownGenie() const;

    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc_;
    platform::XmlNode rootXML_;
    std::shared_ptr<platform::MovieClip> selItem_;
    std::array<std::shared_ptr<Genie>, 3> genies_;
    std::array<std::shared_ptr<platform::MovieClip>, 3> genieBtns_;
    std::array<std::shared_ptr<platform::MovieClip>, 5> faceBtns_;
    std::shared_ptr<platform::MovieClip> btn_memberReg_;
    bool buttonsOn_ = false;
};
