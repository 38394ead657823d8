// The back key's question popup "1000": quit on the top-level pages, home during a run.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/PopupEnd.h"

using shelltest::ShellFixture;

namespace {
// Counts by symbol among the document's direct children, so a second question stacked on the first
// would give 2, and one attached to a deeper layer would not be counted.
int openQuestions(ShellFixture& fx) {
    int n = 0;
    for (const auto& c : fx.doc->children())
        if (c->symbolName() == "$m_popup_end_m") ++n;
    return n;
}
}  // namespace

TEST(BackKeyQuestion, QuitQuestionOnTheHomePageAndNoLeavesItAsItWas) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.h.back());
    EXPECT_EQ(fx.h.text("popup_mc.txt"), "종료할건가요?");
    EXPECT_TRUE(fx.h.back());  // a second press replaces the question, never two
    EXPECT_EQ(openQuestions(fx), 1);
    EXPECT_TRUE(fx.h.tap("popup_mc.btn_no"));
    EXPECT_EQ(openQuestions(fx), 0);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // Answering no must close the popup without asking the app to exit.
    EXPECT_FALSE(fx.h.runtime().app().exitRequested());
}

TEST(BackKeyQuestion, YesOnTheQuitQuestionEndsTheApp) {
    ShellFixture fx;
    fx.start();
    fx.doc->changePage(Tamsel::LOGIN_PAGE);
    fx.h.back();
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_yes"));
    EXPECT_TRUE(fx.h.runtime().app().exitRequested());
    EXPECT_EQ(fx.h.runtime().app().exitCode(), 0);
    // Yes also silences the music, which is checked apart from the exit request and its code.
    EXPECT_FALSE(fx.doc->isBgmPlaying);
}

TEST(BackKeyQuestion, HomeQuestionDuringARunWithTheLeadingGenie) {
    ShellFixture fx;
    fx.start();
    Tamsel::genie_info->setGenies({std::make_shared<Genie>(7, 2, 1, 3, 5, 100, 10.0, 10.0, 10.0, 10)});
    fx.doc->changePage(Tamsel::VALLEY_PAGE);
    fx.doc->changePage(Tamsel::VALLEY_RUNNING);
    // The music is stopped by hand first, so finding it on after yes proves that the way home
    // started it again.
    fx.doc->bgmStop();
    fx.h.back();
    EXPECT_EQ(fx.h.text("popup_mc.txt"), "메인으로 이동할까요?");
    // The genie's picture stands in the question with its feet at (502, 1146), on the frame for
    // an even character, and hides neither answer.
    bool pictured = false;
    for (const auto& c : fx.doc->children()) {
        if (c->symbolName() != "$m_popup_end_m") continue;
        auto* content = c->asContainer();
        for (const auto& k : content->children()) {
            auto* mc = k->asMovieClip();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // keeps symbols that start with "Genie_" and passes over the popup's other clips.
            if (!mc || mc->symbolName().rfind("Genie_", 0) != 0) continue;
            pictured = true;
            EXPECT_EQ(mc->currentFrame(), 5);
            // The picture and both answers are measured in the popup's own coordinates, so they
            // can be compared with each other and with the fixed point.
            const auto b = mc->getBounds(content);
            EXPECT_NEAR(b.x + b.width / 2, 502, 1e-6);
            EXPECT_NEAR(b.y + b.height, 1146, 1e-6);
            for (const char* answer : {"btn_yes", "btn_no"}) {
                const auto a = content->getChildByName(answer)->getBounds(content);
                // Two boxes are apart when one ends before the other begins on either axis; edges
                // that just touch count as apart.
                const bool apart =
                    b.x + b.width <= a.x || a.x + a.width <= b.x || b.y + b.height <= a.y || a.y + a.height <= b.y;
                EXPECT_TRUE(apart) << answer;
            }
        }
    }
    // The checks in the loop run only when a picture is found, so without this line a popup with
    // no genie would pass.
    EXPECT_TRUE(pictured);
    // The run goes on under the question until yes.
    EXPECT_TRUE(fx.log.lines.back().find("end 3") == std::string::npos);
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_yes"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.log.has("end 3"));
    EXPECT_TRUE(fx.doc->isBgmPlaying);
    EXPECT_EQ(openQuestions(fx), 0);
    EXPECT_EQ(Tamsel::homeTab(Tamsel::before_page), 1u);
}

TEST(BackKeyQuestion, HiddenByThePopupFlagsShowsNothing) {
    ShellFixture fx;
    // Written before start, so the flag that hides popup 1000 is in place when the app comes up.
    fx.h.files().write("popup/popup.txt", "1000:0");
    fx.start();
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    // The key still counts as handled although no question appears.
    EXPECT_TRUE(fx.h.back());
    EXPECT_EQ(openQuestions(fx), 0);
}

TEST(BackKeyQuestion, ItsButtonsShowTheirPressedFace) {
    for (const char* name : {"btn_yes", "btn_no", "btn_close"}) {
        // A new fixture for each button keeps one button's press from affecting the next.
        ShellFixture fx;
        fx.start();
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        ASSERT_TRUE(fx.h.back());
        const std::string path = std::string("popup_mc.") + name;
        auto button = fx.h.find<platform::MovieClip>(path);
        ASSERT_TRUE(button) << name;
        const auto r = button->getBounds(nullptr);
        fx.h.pressAt(r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_EQ(button->currentFrame(), 2) << name;
        // Sliding off lifts it again and answers nothing.
        fx.h.moveTo(5, 5);
        EXPECT_EQ(button->currentFrame(), 1) << name;
        fx.h.releaseAt(5, 5);
        EXPECT_EQ(openQuestions(fx), 1) << name;
        EXPECT_FALSE(fx.h.runtime().app().exitRequested());
    }
}
