// Pictures of the two unit choosers with a member's progress (cleared units, today's new ones,
// the level list open), and of the valley's companion popup with a friend chosen.
#include "Shots.h"
#include "account/Friend.h"
#include "beanStalkPac/BeanGamePage.h"
#include "kingOfvalley/ValleyFixture.h"

namespace valleytest {
namespace {

class ChooserScreens : public ValleyFixture {
protected:
    ChooserScreens() {
        // Needed for the last picture, where the beanstalk chooser is opened in the same run.
        registerBeanGamePage();
        auto& j = *doc->jindo;
        j.initJindo();
        j.curValleyLevel = j.curBeanLevel = 1;
        // Units 1 to 14 are studied but only 1 to 9 have game records, so 10 to 14 show as studied
        // and not yet played.
        for (std::uint32_t u = 1; u <= 14; ++u) j.setVocaStudy(1, u, 3, 261101, 10, 0, 1, 1, 1);
        for (std::uint32_t u = 1; u <= 9; ++u) {
            // The third argument cycles through 1 to 3, shifted between the games so that the
            // choosers differ: unit 1 gets 2 in the valley and 3 in the beanstalk, unit 2 gets 3
            // and 1.
            j.setValleyGame(1, u, 1 + u % 3, 261110, 5, 0, 1, 1 + u % 4);
            j.setBeanGame(1, u, 1 + (u + 1) % 3, 261110, 5, 0, 1, 1 + u % 3);
        }
        Tamsel::before_page = Tamsel::MAIN_PAGE;
    }
    void shot(const std::string& name) {
        const auto path = shots::path(name + ".png");
        EXPECT_TRUE(h.screenshot(path)) << path;
    }
};

TEST_F(ChooserScreens, RenderTheChoosersAndTheCompanionPopup) {
    // The list is static, so it is emptied to leave exactly the six friends made here.
    Tamsel::friend_ar.clear();
    const char* names[] = {"지민이", "소라", "태양", "하늘", "민준", "유나"};
    for (std::uint32_t i = 0; i < 6; ++i)
        Tamsel::friend_ar.push_back(std::make_shared<Friend>(100 + i, 50, names[i], 1 + i, 1 + i % 5, 3 + 2 * i, 20, 20,
                                                             20, 1 + i % 3, 5, i % 3 == 0 ? 0 : 2 + i, 0));
    doc->changePage(Tamsel::VALLEY_PAGE);
    h.frames(2);
    shot("chooser_valley");
    ASSERT_TRUE(h.tap("valleyGamePage_m.ComboBoxClip.combo"));
    h.frames(2);
    shot("chooser_valley_levels");
    // Picking a row comes first, as the level list is still open; then a unit beyond the nine
    // played ones is tapped, which brings up the companion popup.
    ASSERT_TRUE(h.tap("row_0"));
    ASSERT_TRUE(h.tap("valleyGamePage_m.unit_m.map_mc.unit_11")) << h.lastError();
    ASSERT_TRUE(h.tap("popup_mc.friend_1"));
    h.frames(2);
    shot("chooser_valley_companion");
    doc->changePage(Tamsel::BEANSTALK_PAGE);
    h.frames(2);
    shot("chooser_beanstalk");
}

}  // namespace
}  // namespace valleytest
