// The valley battle at its busiest: the real battle page of a run (two genies, two monsters,
// one of them attacking, the damage number, the score, 24 keys, the clock, the map's blind)
// ticked at 30 frames a second and drawn by the software renderer, beside a reference that
// draws the same frame's display list with SDL's best calls: every mesh and text texture made
// before (on the first frame that shows it), a frame being the walk over the visible objects,
// their matrices and the calls. The reference leaves out what it cannot do as cheaply (masks,
// the alpha of containers), so it is a floor, not a twin.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "BenchScene.h"
#include "Reference.h"
#include "app/AppPages.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Friend.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Valley.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace {

using kingOfvalley::GamePage;
using kingOfvalley::Valley;

// The display list drawn by hand: meshes by graphics object and text runs by field and text,
// each made once.
class StageReference {
public:
    explicit StageReference(bench::SoftwareTarget& target) : target_(target), view_(target.view()), texts_(target.sdl) {
        pixelScale_ = std::sqrt(std::abs(view_.a * view_.d - view_.b * view_.c));
    }
    void draw(platform::Stage& stage, bench::DrawCounts& counts) {
        bench::clearTo(target_.sdl, 0xFFFFFF);
        walk(stage, view_, counts);
    }

private:
    void walk(platform::DisplayObjectContainer& box, const platform::Matrix& parent, bench::DrawCounts& counts) {
        const int w = target_.surface->w, h = target_.surface->h;
        for (const auto& child : box.children()) {
            if (!child->visible() || child->alpha() <= 0) continue;
            const platform::Matrix m = parent * child->matrix();
            if (auto* tf = child->asTextField()) {
                if (!bench::onScreen(m.applyToRect(tf->localBounds()), w, h)) continue;
                auto& runs = runs_[{tf, tf->text()}];
                if (runs.empty()) runs = texts_.runsOf(*tf, pixelScale_);
                for (const auto& r : runs) texts_.draw(r, m, pixelScale_, counts);
            } else if (auto* shape = dynamic_cast<platform::Shape*>(child.get())) {
                if (bench::onScreen(m.applyToRect(shape->localBounds()), w, h))
                    mesh(shape->graphics()).draw(target_.sdl, m, {0, 0, w, h}, counts);
            } else if (auto* sprite = dynamic_cast<platform::Sprite*>(child.get())) {
                mesh(sprite->graphics()).draw(target_.sdl, m, {0, 0, w, h}, counts);
                walk(*sprite, m, counts);
            }
        }
    }
    bench::ReferenceMesh& mesh(const platform::Graphics& g) {
        auto& slot = meshes_[&g];
        if (!slot) slot = std::make_unique<bench::ReferenceMesh>(g, pixelScale_);
        return *slot;
    }

    bench::SoftwareTarget& target_;
    platform::Matrix view_;
    bench::ReferenceTexts texts_;
    double pixelScale_ = 1;
    std::map<const platform::Graphics*, std::unique_ptr<bench::ReferenceMesh>> meshes_;
    std::map<std::pair<const platform::TextField*, std::string>, std::vector<bench::ReferenceTexts::Run>> runs_;
};

std::string startReply() {
    std::string words;
    for (const char* w : {"butterflywingspan", "thunderstormcloud", "watermelonpicnics", "grasshopperjumped"})
        words += std::string("<wordInfo><word>") + w + "</word><mean>낱말</mean><snd>" + w + ".mp3</snd></wordInfo>";
    return "<DATA><RS>true</RS><head><uIdx>42</uIdx><useCoin>0</useCoin></head><wordList>" + words +
        "</wordList><useItemList/><SuccessRewardList/><FailRewardList/></DATA>";
}

// The battle page of a run with a companion, the second word (16 or 17 letters: 24 keys) at stage 2
// (a bat and a spider), kept under attack: a wrong spelling whenever the round is open.
struct Battle {
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;

    Battle() {
        auto& registry = PageRegistry::instance();
        registry.clear();
        registerAppPages();
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
        h.frames(1);
        Tamsel::uid = "kid01";
        Tamsel::uIdx = 42;
        // Strong genies, so the attacks never end the game.
        Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 1, 1, 3, 1, 0, 900, 60, 60, 30)});
        Tamsel::item_info->plusItem(1, 10);
        Tamsel::friendRecom_ar = {std::make_shared<Friend>(7, 0, "소라", 2, 2, 5, 20.7, 25.7, 900, 1, 3, 1, 0)};
        Tamsel::startFriendIdx = 0;
        h.net().on(Valley::VALLEY_START).reply(200, startReply());
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 5;
        Tamsel::startRubyCoinIdx = 1;
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        waitOpen(0);
        type(game()->currentWord());
        waitOpen(1);
        game()->showMapBlind();
    }
    ~Battle() { PageRegistry::instance().clear(); }

    GamePage* game() const {
        auto* root = dynamic_cast<Valley*>(doc->currentPage().get());
        return root ? dynamic_cast<GamePage*>(root->page().get()) : nullptr;
    }
    bool open() const {
        const auto s = game()->state();
        return !s.isOXing && s.keysOn;
    }
    void waitOpen(std::uint32_t seq) {
        for (int i = 0; i < 3000 && !(game()->state().curSeq == seq && open()); ++i) h.frames(1);
    }
    void type(const std::string& word) {
        for (char c : word) {
            for (int key = 1; key <= 24; ++key) {
                const std::string path = "valley_mc.valleyMain_m.textbox_m.keyboard_m.key_" + std::to_string(key);
                auto clip = h.find<platform::MovieClip>(path);
                if (clip && clip->visible() && clip->currentFrameLabel() == std::string(1, c)) {
                    h.tap(path);
                    break;
                }
            }
        }
    }
    // The child misspells the word whenever it may type (the harness's finding and tapping
    // is the test's hand, not the app: it is not timed).
    void input() {
        if (open()) {
            const std::string w = game()->currentWord();
            type(std::string(w.rbegin(), w.rend()));
        }
    }
    void step() {
        input();
        h.frames(1);
    }
};

void BM_ValleyBattle(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    Battle battle;
    if (!battle.game() || battle.game()->state().keyboardBtnNum != 25) {
        const auto s = battle.game() ? battle.game()->state() : GamePage::State{};
        const std::string why = "the battle did not reach its busy round: seq " + std::to_string(s.curSeq) + " of " +
            std::to_string(s.totalSeq) + ", keys " + std::to_string(s.keyboardBtnNum - 1);
        state.SkipWithError(why.c_str());
        return;
    }
    StageReference reference(target);
    bench::DrawCounts counts;
    // A few rounds first, so every picture has its texture as in a used app.
    for (int i = 0; i < 200; ++i) {
        battle.step();
        target.draw(battle.h.stage());
        reference.draw(battle.h.stage(), counts);
    }
    double tick = 0, draw = 0, ref = 0;
    counts = {};
    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    for (auto _ : state) {
        battle.input();
        const auto t0 = clock::now();
        battle.h.frames(1);
        const auto t1 = clock::now();
        target.draw(battle.h.stage());
        const auto t2 = clock::now();
        reference.draw(battle.h.stage(), counts);
        SDL_RenderPresent(target.sdl);
        const auto t3 = clock::now();
        tick += seconds(t0, t1);
        draw += seconds(t1, t2);
        ref += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t2));
    }
    using C = benchmark::Counter;
    state.counters["tickMs"] = C(tick * 1000, C::kAvgIterations);
    state.counters["drawMs"] = C(draw * 1000, C::kAvgIterations);
    state.counters["referenceMs"] = C(ref * 1000, C::kAvgIterations);
    state.counters["ratio"] = ref > 0 ? draw / ref : 0;
    state.counters["frameShare"] = C((tick + draw) / 0.0333, C::kAvgIterations);
    // The last frame's calls of each, to tell a drawing difference from a speed difference.
    state.counters["copies"] = target.renderer->stats().copies;
    state.counters["triangles"] = target.renderer->stats().triangles;
    state.counters["rects"] = target.renderer->stats().rects;
    const double frames = static_cast<double>(state.iterations());
    state.counters["refCopies"] = frames > 0 ? counts.copies / frames : 0;
    state.counters["refTriangles"] = frames > 0 ? counts.triangles / frames : 0;
    state.counters["refRects"] = frames > 0 ? counts.rects / frames : 0;
}
BENCHMARK(BM_ValleyBattle)->Arg(540)->Arg(1080)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
