#pragma once
// The document on a headless harness, with small stand-in pages for every page id that the
// test does not bring itself. Each stand-in puts a clip named "page_<id>" on the page layer,
// records what the page machine did with it, and can leave by "NextPage" from a button.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppPages.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

namespace shelltest {

struct PageLog {
    std::vector<std::string> lines;
    bool has(const std::string& l) const {
        for (const auto& x : lines)
            if (x == l) return true;
        return false;
    }
};

class StubPage : public Page {
public:
    StubPage(Tamsel& t, std::uint32_t id, const HandOver& h, PageLog& log) : tamsel_(t), id_(id), log_(log) {
        clip_ = platform::make<platform::MovieClip>();
        clip_->setName("page_" + std::to_string(id));
        // A button that asks for next_page, so tests can leave the page as a user would.
        auto go = platform::make<platform::Sprite>();
        go->setName("btn_go");
        go->graphics().beginFill(0x7BC67E);
        go->graphics().drawRect(0, 0, 200, 100);
        clip_->addChild(go);
        go->addEventListener(platform::events::CLICK, this, &StubPage::onGo);
        tamsel_.main_mc->addChild(clip_);
        log_.lines.push_back("build " + std::to_string(id) +
                             (h.given ? " with " + std::to_string(h.first) + "/" + h.firstText : ""));
    }
    ~StubPage() override { log_.lines.push_back("destroy " + std::to_string(id_)); }
    void end() override {
        log_.lines.push_back("end " + std::to_string(id_));
        if (clip_->parent()) clip_->parent()->removeChild(clip_.get());
    }
    void stop() override { log_.lines.push_back("stop " + std::to_string(id_)); }
    void resume() override { log_.lines.push_back("resume " + std::to_string(id_)); }
    HandOver handOver(std::uint32_t next) const override {
        HandOver h;
        h.first = static_cast<std::int32_t>(next) * 10;
        h.firstText = "from" + std::to_string(id_);
        return h;
    }
    std::uint32_t goTo = 0;

private:
    void onGo(platform::Event&) {
        Tamsel::next_page = goTo;
        tamsel_.dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
        // The page machine has ended this page by now; it is still alive until the press unwinds.
        log_.lines.push_back("after send " + std::to_string(id_));
    }
    Tamsel& tamsel_;
    std::uint32_t id_;
    PageLog& log_;
    std::shared_ptr<platform::MovieClip> clip_;
};

struct ShellFixture {
    explicit ShellFixture(bool registerStubs = true) {
        auto& registry = PageRegistry::instance();
        registry.clear();
        // The real descriptors of every page the app describes; the builders become stand-ins.
        registerAppPages();
        if (registerStubs) {
            for (std::uint32_t id : registry.ids()) {
                if (Tamsel::isCheckPage(id)) continue;  // run by the document itself
                registry.add(id, registry.descriptor(id), [this, id](Tamsel& t, const HandOver& handOver) {
                    auto p = std::make_shared<StubPage>(t, id, handOver, log);
                    pages[id] = p;
                    return p;
                });
            }
        } else {
            for (std::uint32_t id : registry.ids()) registry.add(id, registry.descriptor(id), nullptr);
        }
    }
    ~ShellFixture() { PageRegistry::instance().clear(); }

    // Makes the document and puts it on the stage, as the app does at launch.
    void start() {
        doc = std::make_shared<Tamsel>();
        h.stage().addChild(doc);
        doc->init();
        h.frames(1);
    }
    std::shared_ptr<StubPage> page(std::uint32_t id) { return pages[id].lock(); }
    // Sets where the stand-in of the current page leads, and taps its button.
    bool leaveTo(std::uint32_t id) {
        auto p = page(Tamsel::cur_page);
        if (!p) return false;
        p->goTo = id;
        return h.tap("page_" + std::to_string(Tamsel::cur_page) + ".btn_go");
    }

    // The log outlives the harness: pages still write into it while the runtime goes away.
    PageLog log;
    std::map<std::uint32_t, std::weak_ptr<StubPage>> pages;
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
};

}  // namespace shelltest
