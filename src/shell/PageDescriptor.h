#pragma once
// What the page machine needs to know of a page besides how to build it: the policy that
// the document class applies around the page. Each folder registers a page's descriptor
// beside its builder (PageRegistry::add), so a new page never edits the shell.
#include <cstdint>
#include <vector>

struct PageDescriptor {
    enum class Kind {
        Page,  // an ordinary page
        Run,  // a module root: stop()/resume() on the device rules, its own music
        PackCheck,  // not built: the study-pack check of `runPage`
    };
    // The device back key on this page.
    enum class Back {
        Previous,  // to before_page
        AskToQuit,  // the question whether to close the app (or, on a run, to go home)
        GoTo,  // to `backTo`
        LeaveCheck,  // stop the pack check, main music on, back to before_page
    };

    Kind kind = Kind::Page;
    Back back = Back::Previous;
    std::uint32_t backTo = 0;
    // The home page's tab when this page is the one left: 0 word study, 1 valley,
    // 2 beanstalk, 3 gacha, 4 friends.
    std::uint32_t homeTab = 0;
    // Runs: the volume of the run's own music. Pack checks: whether the main music stops
    // when the check starts.
    double musicVolume = 0;
    bool stopsMainMusic = false;
    // Pack checks: the run page the check leads to once the packs are there.
    std::uint32_t runPage = 0;
    // The live pages whose handOver() this page takes when it is built after them.
    std::vector<std::uint32_t> handOverFrom;
    // False: the page is dropped without end() when it is left (the notice page).
    bool endOnLeave = true;
    // The enter key is passed to pressEnter() (the friend search).
    bool takesEnter = false;

    // Shorthands for the common kinds.
    static PageDescriptor page(Back back = Back::Previous, std::uint32_t backTo = 0) {
        PageDescriptor d;
        d.back = back;
        d.backTo = backTo;
        return d;
    }
    static PageDescriptor run(double musicVolume) {
        PageDescriptor d;
        d.kind = Kind::Run;
        d.back = Back::AskToQuit;
        d.musicVolume = musicVolume;
        return d;
    }
    static PageDescriptor packCheck(std::uint32_t runPage, bool stopsMainMusic) {
        PageDescriptor d;
        d.kind = Kind::PackCheck;
        d.back = Back::LeaveCheck;
        d.runPage = runPage;
        d.stopsMainMusic = stopsMainMusic;
        return d;
    }
    PageDescriptor& tab(std::uint32_t t) {
        homeTab = t;
        return *this;
    }
    PageDescriptor& takesHandOverFrom(std::vector<std::uint32_t> pages) {
        handOverFrom = std::move(pages);
        return *this;
    }
};
