// The test kit and the script mode drive a scene as a user would.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/AssetLibrary.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/Http.h"
#include "platform/MovieClip.h"
#include "platform/ScriptRunner.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

using namespace platform;

namespace {
// The art's test scene, with a button that writes what was tapped and a field to type into.
struct Scene {
    Harness h;
    std::shared_ptr<MovieClip> scene;
    std::shared_ptr<TextField> input;
    int taps = 0;
    Scene() {
        scene = h.runtime().assets().makeClip("$test_scene");
        scene->setName("scene");
        h.stage().addChild(scene);
        auto button = scene->find<MovieClip>("btn_up");
        button->addEventListener(events::CLICK, ListenerKey::of(this, 1), [this](Event&) {
            ++taps;
            scene->find<TextField>("word_txt")->setText("tapped " + std::to_string(taps));
        });
        TextFieldDef def;
        def.input = true;
        def.maxChars = 4;
        def.width = 400;
        def.height = 80;
        input = make<TextField>(def);
        input->setName("name_txt");
        input->setY(1800);
        scene->addChild(input);
    }
};
}  // namespace

TEST(Harness, TapsTypesAndReadsTheScreen) {
    Scene s;
    EXPECT_TRUE(s.h.tap("btn_up"));
    EXPECT_TRUE(s.h.tap("scene.btn_up"));
    EXPECT_EQ(s.taps, 2);
    EXPECT_EQ(s.h.text("word_txt"), "tapped 2");
    EXPECT_FALSE(s.h.tap("no_such_button"));
    EXPECT_NE(s.h.lastError().find("no_such_button"), std::string::npos);

    // Korean typed through the IME: four syllables fit, the fifth does not.
    EXPECT_TRUE(s.h.type("name_txt", "탐셀영단어"));
    EXPECT_EQ(s.input->text(), "탐셀영단");

    // A covering dim layer takes the press.
    auto cover = s.h.runtime().assets().makeClip("popupBg_m");
    s.h.stage().addChild(cover);
    EXPECT_FALSE(s.h.tap("btn_up"));
    EXPECT_EQ(s.taps, 2);
    EXPECT_NE(s.h.dump().find("tapped 2"), std::string::npos);
}

TEST(Harness, ScriptRunsAndStopsAtTheFirstFailedExpectation) {
    Scene s;
    std::ostringstream out;
    ScriptRunner runner(s.h, out);
    runner.setPageProbe([] { return std::string("11"); });
    EXPECT_TRUE(
        runner.run("# a comment\n\ntap btn_up\nadvance 500\nframes 3\nexpect-text word_txt tapped 1\n"
                   "type name_txt 단어\nexpect-text name_txt 단어\nexpect-page 11\nexpect-visible btn_down\n"));
    EXPECT_FALSE(runner.run("tap btn_up\nexpect-text word_txt tapped 9\ntap btn_up\n"));
    EXPECT_NE(runner.failure().find("line 2"), std::string::npos);
    EXPECT_NE(runner.failure().find("tapped 2"), std::string::npos);
    EXPECT_EQ(s.taps, 2);  // nothing after the failed line ran
    EXPECT_FALSE(runner.run("jump around\n"));
    EXPECT_NE(runner.failure().find("unknown command"), std::string::npos);
}

TEST(Harness, IdleWaitsForTheNetwork) {
    Harness h;
    h.net().on("/slow").reply(200, "<R/>").delay(2000);
    auto loader = UrlLoader::create();
    bool done = false;
    loader->addEventListener(events::COMPLETE, ListenerKey::of(nullptr, 1), [&](Event&) { done = true; });
    loader->load(HttpRequest{HttpRequest::Method::Post, "https://x/slow", {}});
    EXPECT_TRUE(h.idle());
    EXPECT_TRUE(done);
    EXPECT_GE(h.runtime().now(), 2000);
}

TEST(Harness, AnObjectOffTheStageCanBeNeitherTappedNorSeen) {
    // A close button at y -670 passed both: the script passed where a child was stuck.
    Scene s;
    auto button = s.scene->find<MovieClip>("btn_up");
    const double y0 = button->y();
    button->setY(-670 - s.scene->y());
    EXPECT_FALSE(s.h.tap("btn_up"));
    EXPECT_NE(s.h.lastError().find("outside the stage"), std::string::npos) << s.h.lastError();
    EXPECT_EQ(s.taps, 0) << "no press reached it";
    std::ostringstream out;
    ScriptRunner runner(s.h, out);
    EXPECT_FALSE(runner.run("expect-visible btn_up\n"));
    EXPECT_NE(runner.failure().find("outside the stage"), std::string::npos) << runner.failure();

    // Half on the stage: the finger presses the half it can reach.
    button->setY(-button->height() / 2 - s.scene->y());
    EXPECT_TRUE(s.h.tap("btn_up")) << s.h.lastError();
    EXPECT_EQ(s.taps, 1);
    EXPECT_TRUE(runner.run("expect-visible btn_up\n")) << runner.failure();

    // Under an open box's dim layer it is not in sight either.
    button->setY(y0);
    auto dim = s.h.runtime().assets().makeClip("popupBg_m");
    dim->setName("popupBg_mc");
    s.h.stage().addChild(dim);
    EXPECT_FALSE(runner.run("expect-visible btn_up\n"));
    EXPECT_NE(runner.failure().find("popupBg_mc"), std::string::npos) << runner.failure();
    EXPECT_TRUE(runner.run("expect-visible popupBg_mc\n")) << runner.failure();
    s.h.stage().removeChild(dim.get());
    EXPECT_TRUE(runner.run("expect-visible btn_up\n")) << runner.failure();
}
