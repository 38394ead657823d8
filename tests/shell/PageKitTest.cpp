// The page kit: what a page started through it ends in end(), the one rule for a request
// that failed, and a page that leaves from its own start.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/FakeTransport.h"
#include "platform/RecordingSoundBackend.h"
#include "platform/Sound.h"
#include "platform/Tween.h"
#include "shell/AlertPopup.h"
#include "shell/PageKit.h"

using shelltest::ShellFixture;

namespace {

// KitFixture registers ProbePage under this id in the shared PageRegistry. The last test takes 91
// for its own page, so the two builders never compete for one id.
constexpr std::uint32_t PROBE = 90;
constexpr const char* PATH = "/app/t9d/probe.html";

// A page that starts one of everything through its kit and records what reaches it.
class ProbePage : public Page {
public:
    // The log is kept by reference and written to even in the destructor, so it must outlive the
    // page. The clip is made through the kit under the name "probe_page", which the tests look up
    // on the stage to see whether the kit took it down again.
    ProbePage(Tamsel& t, std::vector<std::string>& log) : kit(t), log_(log) {
        clip = kit.addClip("$m_loadingPage2", "probe_page");
    }
    ~ProbePage() override { log_.push_back("probe destroy"); }
    // Logged before the kit is ended, and apart from the destructor's line, so the log shows both
    // that the page was ended and that this came before its release.
    void end() override {
        log_.push_back("probe end");
        kit.end();
    }
    void onTap(platform::Event&) { log_.push_back("probe tap"); }

    PageKit kit;
    std::shared_ptr<platform::MovieClip> clip;

private:
    std::vector<std::string>& log_;
};

struct KitFixture : ShellFixture {
    KitFixture() {
        // The builder captures this fixture and must be registered before start(). It may only run
        // while the fixture is alive.
        PageRegistry::instance().add(PROBE, PageDescriptor::page(), [this](Tamsel& t, const HandOver&) {
            auto p = std::make_shared<ProbePage>(t, log.lines);
            probe = p;
            // Runs inside the builder, before the document has been given the page. A hook that
            // calls kit.go() here therefore leaves a page that is still being opened.
            if (onBuild) onBuild(*p);
            return p;
        });
        start();
    }
    std::shared_ptr<ProbePage> open() {
        doc->changePage(PROBE);
        // Hands the caller a strong pointer, which delays the page's destruction until it is
        // reset. It is null if the page is already gone.
        return probe.lock();
    }
    std::size_t sent() const { return const_cast<KitFixture*>(this)->h.net().requestsTo(PATH).size(); }

    // What reached the probe page, in order (the shared log has the stand-ins' lines too).
    std::vector<std::string> probeLog() const {
        std::vector<std::string> out;
        // rfind with position 0 can only match at the start of the line, so this is a prefix test.
        for (const auto& l : log.lines)
            if (l.rfind("probe ", 0) == 0) out.push_back(l);
        return out;
    }
    // Weak, so that the fixture does not keep the page alive and expired() can prove that it was
    // released.
    std::weak_ptr<ProbePage> probe;
    std::function<void(ProbePage&)> onBuild;
};

}  // namespace

TEST(PageKit, EndStopsEverythingThePageStarted) {
    KitFixture fx;
    // The reply is held back for 2000 ms so that the request is still out when the page is left.
    fx.h.net().on(PATH).reply(200, "<R><RS>true</RS></R>").delay(2000);
    auto page = fx.open();
    ASSERT_TRUE(page);
    // This refers to a member of the page, so it must not be used after page.reset() below.
    auto& kit = page->kit;
    kit.after(500, [&] { fx.log.lines.push_back("probe timer"); });
    kit.every(100, 0, [&] { fx.log.lines.push_back("probe tick"); });
    auto channel = kit.play(platform::Sound::fromSymbol("$snd_main_bgm"), 0, 1, 1.0,
                            [&] { fx.log.lines.push_back("probe sound"); });
    kit.request(
        {{"uIdx", "7"}}, PATH, [&](const platform::XmlNode&) { fx.log.lines.push_back("probe reply"); },
        PageKit::Failure::box(PageKit::TRANSPORT_TEXT));
    kit.okBox("확인해 주세요.", [&] { fx.log.lines.push_back("probe ok"); });
    auto tween = kit.tween(page->clip, "x", platform::easing::linear, 0, 100, 2.0, true,
                           [&] { fx.log.lines.push_back("probe tween"); });
    auto button = fx.h.find<platform::MovieClip>("probe_page");
    kit.listen(button, platform::events::CLICK, page.get(), &ProbePage::onTap);
    fx.h.frames(1);
    // Makes sure a request and a box are really open before the page is left. Without this the
    // checks at the end could pass with nothing to stop.
    ASSERT_TRUE(kit.requestOut());
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
    // Gives up the test's own hold on the page. Otherwise "probe destroy" would be missing from
    // the log and the page would not expire.
    page.reset();

    fx.doc->changePage(Tamsel::MAIN_PAGE);
    // Long enough for the 500 ms timer, many 100 ms ticks and the 2000 ms reply to come due, so
    // whatever survived the page would add its line to the log.
    fx.h.advance(5000);
    EXPECT_EQ(fx.probeLog(), (std::vector<std::string>{"probe end", "probe destroy"}));
    EXPECT_FALSE(fx.h.exists("probe_page"));
    EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
    EXPECT_FALSE(channel->playing());
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(fx.h.runtime().http().inFlight(), 0u);
    EXPECT_TRUE(fx.probe.expired());
}

TEST(PageKit, AFailedRequestClosesTheOverlayAndShowsItsBox) {
    KitFixture fx;
    fx.h.net().on(PATH).fail("connection refused");
    auto page = fx.open();
    bool failed = false, replied = false;
    fx.doc->showLoading();
    page->kit.request(
        {{"uIdx", "7"}}, PATH, [&](const platform::XmlNode&) { replied = true; },
        PageKit::Failure::box(PageKit::TRANSPORT_TEXT_SPACED, [&] { failed = true; }));
    fx.h.advance(1000);
    // The failure callback has run although nobody tapped the box, which is still open below. With
    // resendOnOk, by contrast, the next step waits for the tap.
    EXPECT_TRUE(failed);
    EXPECT_FALSE(replied);
    EXPECT_FALSE(page->kit.requestOut());
    EXPECT_EQ(fx.doc->loading_mc, nullptr);
    ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
    EXPECT_EQ(AlertPopup::alertPopup_ar()[0]->kind(), 1u);
    EXPECT_EQ(AlertPopup::alertPopup_ar()[0]->str(), PageKit::TRANSPORT_TEXT_SPACED);
}

TEST(PageKit, AFailedEndRequestIsSentAgainOnlyOnOk) {
    // A path that only reads, and one that changes what the server stores (its resend
    // carries the same request id, so the service acts on it once).
    for (const char* path : {PATH, Tamsel::GACHA_URL}) {
        SCOPED_TRACE(path);
        // A new fixture for each path, so no box, rule or recorded request carries over.
        KitFixture fx;
        fx.h.net().on(path).fail("connection refused");
        auto page = fx.open();
        std::vector<std::string> replies;
        fx.doc->showLoading();
        page->kit.request(
            {{"uIdx", "7"}, {"point", "120"}}, path,
            [&](const platform::XmlNode& root) { replies.push_back(root.child("RS").text()); },
            PageKit::Failure::resendOnOk(PageKit::TRANSPORT_TEXT));
        fx.h.advance(1000);
        // A copy taken before the box is answered. Its size is not fixed at one, so the later
        // checks compare with it instead of with a number.
        const auto first = fx.h.net().requestsTo(path);
        ASSERT_GE(first.size(), 1u);
        ASSERT_EQ(AlertPopup::alertPopup_ar().size(), 1u);
        EXPECT_EQ(AlertPopup::alertPopup_ar()[0]->kind(), 2u);
        EXPECT_EQ(AlertPopup::alertPopup_ar()[0]->str(), PageKit::TRANSPORT_TEXT);
        EXPECT_EQ(fx.doc->loading_mc, nullptr);
        // Nothing goes out again while the box waits.
        fx.h.advance(3000);
        EXPECT_EQ(fx.h.net().requestsTo(path).size(), first.size());

        // The failing rule has to go before the tap, because the tap itself sends the request
        // again.
        fx.h.net().clearRules();
        fx.h.net().on(path).reply(200, "<R><RS>true</RS></R>");
        ASSERT_TRUE(fx.h.tap("btn_ok")) << fx.h.lastError();
        EXPECT_NE(fx.doc->loading_mc, nullptr);  // the overlay the page had put up is back
        fx.h.advance(500);
        const auto all = fx.h.net().requestsTo(path);
        ASSERT_EQ(all.size(), first.size() + 1);
        // The whole form must match the first one, field order included.
        EXPECT_EQ(all.back().form, first.front().form);
        EXPECT_EQ(all.back().form[0], (std::pair<std::string, std::string>{"uIdx", "7"}));
        // The callback given to the first call receives the answer to the resend, exactly once.
        EXPECT_EQ(replies, (std::vector<std::string>{"true"}));
        EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
    }
}

TEST(PageKit, APageThatLeavesFromItsOwnStartIsEndedBeforeItIsReleased) {
    KitFixture fx;
    fx.onBuild = [](ProbePage& p) { p.kit.go(Tamsel::MAIN_PAGE); };
    fx.doc->changePage(PROBE);
    fx.h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.probeLog(), (std::vector<std::string>{"probe end", "probe destroy"}));
    EXPECT_FALSE(fx.h.exists("probe_page"));
    EXPECT_TRUE(fx.h.exists("page_11"));
}

TEST(PageKit, APageRegisteredFromItsOwnFolderCarriesItsPolicy) {
    // A page the shell has never heard of: its descriptor says where the back key leads,
    // which home tab follows it, whose hand-over it takes and that it takes the enter key.
    constexpr std::uint32_t SHOP = 91;
    KitFixture fx;
    // Declared after the fixture and so destroyed before it. A Shop still open at the end of the
    // test outlives this vector and must not write to it while being torn down.
    std::vector<std::string> seen;
    struct Shop : Page {
        explicit Shop(std::vector<std::string>& s) : seen(s) {}
        void pressEnter() override { seen.push_back("enter"); }
        std::vector<std::string>& seen;
    };
    auto shop = PageDescriptor::page(PageDescriptor::Back::GoTo, Tamsel::MAIN_PAGE)
                    .tab(2)
                    .takesHandOverFrom({Tamsel::MAIN_PAGE});
    shop.takesEnter = true;
    PageRegistry::instance().add(SHOP, shop, [&](Tamsel&, const HandOver& h) {
        seen.push_back(h.given ? "handed " + h.firstText : "not handed");
        return std::make_shared<Shop>(seen);
    });
    fx.doc->changePage(Tamsel::MAIN_PAGE);
    ASSERT_TRUE(fx.leaveTo(SHOP));
    fx.h.key(platform::keys::ENTER);
    fx.h.back();
    EXPECT_EQ(seen, (std::vector<std::string>{"handed from11", "enter"}));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(Tamsel::homeTab(SHOP), 2u);
    // From a page it does not name, no hand-over.
    fx.doc->changePage(Tamsel::CS_CONTACTUS_PAGE);
    ASSERT_TRUE(fx.leaveTo(SHOP));
    EXPECT_EQ(seen.back(), "not handed");
}
