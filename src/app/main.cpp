// tamsel: the app runner. Opens the window (or runs headless), builds the runtime with the
// real services, puts the document on the stage and runs the main loop: input, network,
// timers, tweens, timelines and drawing at 30 frames a second, sleeping in between.
#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAMSEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSEL_LEAK_CHECKED 1
#endif
#endif
#ifdef TAMSEL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <ostream>
#include <streambuf>
#include <thread>

#include "Document.h"
#include "Options.h"
#include "platform/AppConfig.h"
#include "platform/AssetLibrary.h"
#include "platform/Browser.h"
#include "platform/Credentials.h"
#include "platform/CurlTransport.h"
#include "platform/FileSystem.h"
#include "platform/FontEngine.h"
#include "platform/Harness.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/ScriptRunner.h"
#include "platform/SdlMixerBackend.h"
#include "platform/Stage.h"
#include "platform/Viewport.h"

namespace {

// Faces of each file of the app's font opened while the window opens: the first page lays out
// its texts at one size and draws them at another.
constexpr int kFacesOpenedAhead = 2;

std::unique_ptr<platform::HttpTransport> makeTransport(const app::Options& o) {
    platform::HttpSettings http = o.http;
    http.caFile = platform::appConfig().caFile;
    return std::make_unique<platform::CurlTransport>(http);
}

// Standard output through stdio. The app makes no standard stream: making them (and the
// locale under them) before main took a quarter of a millisecond of every start.
class StdoutBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        return traits_type::eq_int_type(c, traits_type::eof()) ? traits_type::not_eof(c) : std::fputc(c, stdout);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout));
    }
};

// Headless scenario: the harness on its virtual clock, with the real network and files.
int runScript(const app::Options& o) {
    const auto& cfg = platform::appConfig();
    platform::Harness::Options ho;
    ho.assetDir = cfg.assetDir;
    ho.strictAssets = false;
    ho.transport = makeTransport(o);
    ho.files = std::make_unique<platform::DiskFileSystem>(cfg.storageDir);
    ho.credentials = platform::makeDefaultCredentialStore();
    platform::Harness h(std::move(ho));
    auto doc = app::makeDocument();
    h.stage().addChild(doc);
    app::startDocument(doc);
    h.frames(1);
    StdoutBuffer stdoutBuffer;
    std::ostream out(&stdoutBuffer);
    platform::ScriptRunner runner(h, out);
    runner.setPageProbe(app::currentPageId);
    if (!runner.runFile(o.script)) {
        std::fprintf(stderr, "tamsel: script failed at %s\n", runner.failure().c_str());
        return 1;
    }
    std::fputs("script passed\n", stdout);
    return 0;
}

std::int64_t monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void deliverEvent(const SDL_Event& e, platform::Runtime& rt, const platform::Viewport& view, bool& quit) {
    auto& stage = rt.stage();
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                rt.app().deactivate();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                rt.app().activate();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
            const int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int wy = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            const platform::Point p = view.windowToStage(wx, wy);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                stage.pointerDown(p.x, p.y);
            else if (e.type == SDL_MOUSEBUTTONUP)
                stage.pointerUp(p.x, p.y);
            else
                stage.pointerMove(p.x, p.y);
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                stage.keyDown(platform::keys::BACK);
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                stage.keyDown(platform::keys::ENTER);
            else if (k == SDLK_BACKSPACE)
                stage.keyDown(platform::keys::BACKSPACE);
            break;
        }
        case SDL_TEXTINPUT: stage.textInput(e.text.text); break;
        case SDL_TEXTEDITING: stage.textEditing(e.edit.text); break;
        default: break;
    }
    rt.drainReleases();
}

int runApp(const app::Options& o) {
    const auto& cfg = platform::appConfig();
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tamsel: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The art is looked over on a second thread while SDL opens the window and its renderer:
    // neither needs the other. The thread runs only between SDL's start and the sound device's
    // opening, as both may fork a helper (the session bus, the sound server), and a child forked
    // while another thread holds a lock (the allocator's, say) can hang before it runs anything.
    auto art =
        std::async(std::launch::async, [dir = cfg.assetDir] { return std::make_unique<platform::AssetLibrary>(dir); });
    // The first texts' faces are opened meanwhile, under the same rule.
    auto fonts = std::async(std::launch::async, [] { platform::FontEngine::instance().openAhead(kFacesOpenedAhead); });
    SDL_Window* window = SDL_CreateWindow("탐셀 영단어", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                          o.windowHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "tamsel: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "tamsel: cannot draw: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    platform::RuntimeServices s;
    s.http = makeTransport(o);
    s.files = std::make_unique<platform::DiskFileSystem>(cfg.storageDir);
    s.credentials = platform::makeDefaultCredentialStore();
    s.assets = art.get();
    fonts.get();
    // A headless run has no one to hear it: no audio device is opened (and none shut down).
    s.sound = std::make_unique<platform::SdlMixerBackend>(
        platform::SdlMixerBackend::Log{},
        o.headless ? platform::SdlMixerBackend::Device::None : platform::SdlMixerBackend::Device::Open);
    s.browser = std::make_unique<platform::SystemBrowser>();
    s.random = std::make_unique<platform::Random>(static_cast<std::uint64_t>(wallMs()));
    // The art is read symbol by symbol as pages need it, and a symbol's faults are told when it
    // is first read: checking the whole art here would read all of it before the first frame.

    auto rt = std::make_unique<platform::Runtime>(std::move(s), monotonicMs(), wallMs());
    {
        platform::Renderer renderer(sdlRenderer);
        auto doc = app::makeDocument();
        rt->stage().addChild(doc);
        app::startDocument(doc);

        const std::int64_t started = rt->now();
        const double framePeriod = 1000.0 / 30.0;
        double nextFrame = static_cast<double>(monotonicMs());
        bool quit = false;
        bool textInputOn = false;
        while (!quit && !rt->app().exitRequested()) {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
            const auto inputView = platform::Viewport::fit(ww, wh);
            SDL_Event e;
            while (SDL_PollEvent(&e)) deliverEvent(e, *rt, inputView, quit);

            const bool wantText = rt->stage().textInputWanted();
            if (wantText != textInputOn) {
                textInputOn = wantText;
                if (wantText)
                    SDL_StartTextInput();
                else
                    SDL_StopTextInput();
            }

            const std::int64_t now = monotonicMs();
            if (now >= nextFrame) {
                rt->tick(now);
                renderer.render(rt->stage(), platform::Viewport::fit(pw, ph));
                SDL_RenderPresent(sdlRenderer);
                nextFrame += framePeriod;
                if (now - nextFrame > 250) nextFrame = static_cast<double>(now);  // far behind: skip
            } else {
                rt->pump(now);
                const auto wait = static_cast<std::int64_t>(nextFrame) - monotonicMs();
                if (wait > 0) SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(wait, 8)));
            }
            if ((o.headless || o.runMsGiven) && rt->now() - started >= o.runMs) break;
        }
        if (!o.screenshot.empty()) {
            if (platform::writeScreenshot(rt->stage(), o.screenshot))
                std::printf("screenshot %s\n", o.screenshot.c_str());
            else
                std::fprintf(stderr, "tamsel: could not write %s\n", o.screenshot.c_str());
        }
    }
    const int code = rt->app().exitCode();
    rt.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

// Ends the process once the app has closed everything it opened, without the clean-ups that
// the libraries and the statics register for the exit: what they would free goes with the
// process at once, and nothing they hold outlives it (the app's files are each closed as they
// are written). They took most of a millisecond of every start and exit.
[[noreturn]] void endProcess(int code) {
    std::fflush(nullptr);
#ifdef TAMSEL_LEAK_CHECKED
    __lsan_do_leak_check();  // the check a sanitizer build would make at the exit
#endif
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    const app::Options o = app::parseOptions(argc, argv);
    if (o.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "tamsel: %s\n%s", o.error.c_str(), app::usage());
        return 2;
    }
    if (o.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    endProcess(o.script.empty() ? runApp(o) : runScript(o));
}
