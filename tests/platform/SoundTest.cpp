// Sound: MP3 lengths from frame headers, completion on the clock, stop, loops, empty sounds,
// and the SDL_mixer device on the dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/AssetLibrary.h"
#include "platform/Browser.h"
#include "platform/Credentials.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/Mp3Info.h"
#include "platform/Random.h"
#include "platform/RecordingSoundBackend.h"
#include "platform/Runtime.h"
#include "platform/SdlMixerBackend.h"
#include "platform/Sound.h"

using namespace platform;

namespace {

std::string soundDir() { return std::string(TAMSEL_TEST_DATA) + "/sounds"; }

std::string readSound(const std::string& name) {
    std::ifstream in(soundDir() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double frameMs(const Mp3Info& m) { return m.samplesPerFrame * 1000.0 / m.sampleRate; }

// The first poll's time must not be 0 everywhere, or a play that ignored the clock would pass.
constexpr std::int64_t kT0 = 5000;

struct Completions {
    std::vector<SoundBackend::ChannelId> order;
    SoundBackend::Completion make(SoundBackend::ChannelId* id) {
        return [this, id] { order.push_back(*id); };
    }
};

// A runtime with the recording backend and the test sounds as its art.
struct SoundRig {
    SoundRig() : rt(makeServices(rec), kT0, 1'700'000'000'000) {
        rt.setTraceSink([this](const std::string& l) { traces.push_back(l); });
        rt.tick(kT0);
    }
    static RuntimeServices makeServices(RecordingSoundBackend*& rec) {
        RuntimeServices s;
        auto backend = std::make_unique<RecordingSoundBackend>();
        rec = backend.get();
        s.sound = std::move(backend);
        s.assets = std::make_unique<AssetLibrary>(soundDir());
        return s;
    }
    void tickAt(std::int64_t ms) { rt.tick(ms); }
    bool traced(const std::string& needle) const {
        for (const auto& t : traces)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    }
    RecordingSoundBackend* rec = nullptr;
    Runtime rt;
    std::vector<std::string> traces;
};

int countCompletions(const std::shared_ptr<SoundChannel>& ch, int* counter) {
    ch->addEventListener(events::SOUND_COMPLETE, ListenerKey::of(counter), [counter, raw = ch.get()](Event& e) {
        EXPECT_EQ(e.target(), raw);
        ++*counter;
    });
    return *counter;
}

}  // namespace

// ---- MP3 lengths ----

TEST(Mp3Info, LengthOfTheTestFilesIsWithinAFrameOfSox) {
    // Lengths as `soxi -D` measures them (tests/data/sounds/make.sh prints them).
    struct Case {
        const char* file;
        double soxMs;
        int version, sampleRate, channels;
        bool infoFrame;
    };
    const Case cases[] = {
        {"apple.mp3", 704.989, 20, 22050, 1, false},
        {"banana_id3.mp3", 808.980, 20, 22050, 1, false},
        {"elephant_vbr.mp3", 1383.991, 10, 44100, 1, true},
        {"tap_stereo.mp3", 720.000, 10, 32000, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Mp3Info m = scanMp3(readSound(c.file));
        ASSERT_TRUE(m.valid);
        EXPECT_EQ(m.layer, 3);
        EXPECT_EQ(m.mpegVersion, c.version);
        EXPECT_EQ(m.sampleRate, c.sampleRate);
        EXPECT_EQ(m.channels, c.channels);
        EXPECT_EQ(m.infoFrame, c.infoFrame);
        EXPECT_NEAR(m.durationMs, c.soxMs, frameMs(m));
    }
    // The Xing frame's LAME extension tells the encoder's delay and padding.
    Mp3Info vbr = scanMp3(readSound("elephant_vbr.mp3"));
    EXPECT_EQ(vbr.encoderDelay, 576);
    EXPECT_GT(vbr.encoderPadding, 0);
    EXPECT_EQ(scanMp3(readSound("banana_id3.mp3")).firstFrame, 91u);
}

TEST(Mp3Info, TagsJunkAndDamageAroundTheFrames) {
    const std::string apple = readSound("apple.mp3");
    const Mp3Info plain = scanMp3(apple);
    ASSERT_EQ(plain.frames, 27u);

    std::string id3v1 = "TAG" + std::string(125, 'x');
    std::string ape = "APETAGEX" + std::string(24, '\0');
    // An ID3v2.4 tag with a footer: 10 header + 20 body + 10 footer bytes. Its body holds
    // bytes that look like a frame sync, which must not be taken for audio.
    std::string footerTag = std::string("ID3\x04\x00\x10\x00\x00\x00\x14", 10) + std::string("\xFF\xF3\x40\xC4", 4) +
        std::string(16, '\0') + std::string("3DI\x04\x00\x10\x00\x00\x00\x14", 10);
    // 32 kbit/s at 22050 Hz: 104-byte frames, some padded by one byte.
    std::string smashed = apple;
    std::size_t tenth = apple.find("\xFF\xF3", plain.firstFrame + 10 * 104);
    ASSERT_LE(tenth, plain.firstFrame + 10 * 105);
    smashed[tenth] = 0;
    smashed[tenth + 1] = 0;

    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {"ID3v1 at the end", apple + id3v1, 27},
        {"APE tag at the end", apple + ape, 27},
        {"ID3v2 tag with footer", footerTag + apple, 27},
        {"junk with stray syncs before the first frame", std::string("\xFF\xFF\x00junk\xFF\xE0", 9) + apple, 27},
        {"last frame cut short", apple.substr(0, apple.size() - 10), 26},
        {"one damaged header in the middle", smashed, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mp3Info m = scanMp3(c.bytes);
        ASSERT_TRUE(m.valid);
        EXPECT_EQ(m.frames, c.frames);
        EXPECT_NEAR(m.durationMs, c.frames * frameMs(plain), 1e-9);
    }
}

TEST(Mp3Info, BytesThatAreNotMp3GiveNoLength) {
    std::string wav = "RIFF\x24\x00\x00\x00WAVEfmt " + std::string(40, '\x01');
    const std::string cases[] = {
        "",
        "not a sound at all",
        wav,
        std::string("\xFF\xF3\x40\xC4", 4),  // one header, no frame behind it
        std::string("ID3\x04\x00\x00\x00\x00\x7F\x7F", 10) + "x",  // a tag longer than the data
    };
    for (const auto& bytes : cases) {
        Mp3Info m = scanMp3(bytes);
        EXPECT_FALSE(m.valid) << bytes.size() << " bytes";
        EXPECT_EQ(m.durationMs, 0);
    }
}

// ---- The recording backend ----

TEST(RecordingSoundBackend, CompletesAfterItsLengthFromTheStartTimesThePlayCount) {
    const std::string apple = readSound("apple.mp3");
    struct Case {
        double startMs;
        int loops;
        int plays;
    };
    const Case cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {0, 100, 100}, {300, 0, 1}, {300, 3, 3}, {-20, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startMs << " loops " << c.loops);
        RecordingSoundBackend b;
        b.poll(kT0);
        auto h = b.load(apple, "apple");
        double len = b.length(h);
        ASSERT_NEAR(len, 705.306, 0.01);
        int done = 0;
        b.play(h, c.startMs, c.loops, 1.0, [&] { ++done; });
        double ends = kT0 + (len - std::max(0.0, c.startMs)) * c.plays;
        auto justBefore = static_cast<std::int64_t>(std::ceil(ends)) - 1;
        b.poll(justBefore);
        EXPECT_EQ(done, 0);
        b.poll(justBefore + 1);
        EXPECT_EQ(done, 1);
        b.poll(justBefore + 100000);
        EXPECT_EQ(done, 1);
    }
}

TEST(RecordingSoundBackend, RecordsPlaysStopsAndVolumesAndStopEndsWithoutCompletion) {
    RecordingSoundBackend b;
    b.poll(kT0);
    auto apple = b.load(readSound("apple.mp3"), "$snd_apple");
    auto tap = b.load(readSound("tap_stereo.mp3"), "bytes:6048");
    Completions seen;
    SoundBackend::ChannelId c1 = 0, c2 = 0, c3 = 0;
    c1 = b.play(apple, 0, 100, 0.8, seen.make(&c1));
    b.poll(kT0 + 10);
    c2 = b.play(tap, 100, 0, 1.0, seen.make(&c2));
    c3 = b.play(0, 0, 0, 0.5, seen.make(&c3));
    ASSERT_EQ(b.plays().size(), 3u);
    EXPECT_EQ(b.playedSounds(), (std::vector<std::string>{"$snd_apple", "bytes:6048", "empty"}));
    const auto& p0 = b.plays()[0];
    EXPECT_EQ(p0.channel, c1);
    EXPECT_EQ(p0.loops, 100);
    EXPECT_DOUBLE_EQ(p0.volume, 0.8);
    EXPECT_EQ(p0.atMs, kT0);
    EXPECT_EQ(b.plays()[1].atMs, kT0 + 10);
    EXPECT_DOUBLE_EQ(b.plays()[1].startMs, 100);

    b.setVolume(c1, 0.3);
    EXPECT_DOUBLE_EQ(b.volume(c1), 0.3);
    // Position moves on the clock and starts over with every time through.
    b.poll(kT0 + 400);
    EXPECT_NEAR(*b.position(c1), 400, 1e-9);
    b.poll(kT0 + 1000);
    EXPECT_NEAR(*b.position(c1), 1000 - b.length(apple), 1e-9);

    b.stop(c1);
    EXPECT_FALSE(b.isPlaying(c1));
    EXPECT_FALSE(b.position(c1).has_value());
    ASSERT_EQ(b.stops().size(), 1u);
    EXPECT_TRUE(b.stops()[0].wasPlaying);
    b.stop(c1);
    EXPECT_FALSE(b.stops()[1].wasPlaying);

    b.poll(kT0 + 10'000'000);
    // The empty sound ended at the first poll after its play, the tap after its length; the
    // stopped music never.
    EXPECT_EQ(seen.order, (std::vector<SoundBackend::ChannelId>{c3, c2}));
}

TEST(RecordingSoundBackend, EmptySoundCompletesAtTheNextPollNeverInsidePlay) {
    RecordingSoundBackend b;
    int done = 0;
    b.play(0, 0, 0, 1.0, [&] { ++done; });  // before any poll: starts at the first one
    EXPECT_EQ(done, 0);
    b.poll(kT0);
    EXPECT_EQ(done, 1);

    // One played from inside a completion waits for the following poll, even at the same time.
    int chained = 0;
    b.play(0, 0, 0, 1.0, [&] { b.play(0, 0, 0, 1.0, [&] { ++chained; }); });
    b.poll(kT0);
    EXPECT_EQ(chained, 0);
    b.poll(kT0);
    EXPECT_EQ(chained, 1);

    // Undecodable bytes and a start past the end behave as an empty sound.
    auto junk = b.load("junk", "bytes:4");
    auto apple = b.load(readSound("apple.mp3"), "apple");
    EXPECT_EQ(b.length(junk), 0);
    int late = 0;
    b.play(junk, 0, 5, 1.0, [&] { ++late; });
    b.play(apple, 5000, 3, 1.0, [&] { ++late; });
    EXPECT_EQ(late, 0);
    b.poll(kT0);
    EXPECT_EQ(late, 2);
}

TEST(RecordingSoundBackend, StopAllDropsEveryChannel) {
    RecordingSoundBackend b;
    b.poll(kT0);
    auto h = b.load(readSound("apple.mp3"), "apple");
    int done = 0;
    for (int i = 0; i < 3; ++i) b.play(h, 0, 0, 1.0, [&] { ++done; });
    b.play(0, 0, 0, 1.0, [&] { ++done; });
    b.stopAll();
    EXPECT_TRUE(b.playingChannels().empty());
    EXPECT_EQ(b.stopAllCount(), 1);
    b.poll(kT0 + 100000);
    EXPECT_EQ(done, 0);
}

// ---- Sound and SoundChannel on a runtime ----

TEST(Sound, BuiltInSoundBySymbolPlaysAndCompletesOnTheTick) {
    SoundRig rig;
    auto bgm = Sound::fromSymbol("$snd_apple");
    ASSERT_FALSE(bgm->empty());
    EXPECT_EQ(bgm->label(), "$snd_apple");
    const double len = bgm->length();
    EXPECT_NEAR(len, 705.306, 0.01);

    auto ch = bgm->play(0, 100, 0.8);
    int completed = 0;
    countCompletions(ch, &completed);
    ASSERT_EQ(rig.rec->plays().size(), 1u);
    EXPECT_EQ(rig.rec->plays()[0].sound, "$snd_apple");
    EXPECT_EQ(rig.rec->plays()[0].loops, 100);
    EXPECT_DOUBLE_EQ(ch->volume(), 0.8);

    const auto ends = kT0 + static_cast<std::int64_t>(std::ceil(len * 100));
    rig.tickAt(kT0 + 1000);
    EXPECT_NEAR(ch->position(), 1000 - len, 1e-6);
    rig.tickAt(ends - 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ch->playing());
    rig.tickAt(ends);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), len);
    rig.tickAt(ends + 100000);
    EXPECT_EQ(completed, 1);
}

TEST(Sound, MissingSymbolOrFileGivesAnEmptySoundThatCompletesNextTick) {
    SoundRig rig;
    for (const char* name : {"$snd_nothing", "$snd_gone"}) {
        SCOPED_TRACE(name);
        auto s = Sound::fromSymbol(name);
        EXPECT_TRUE(s->empty());
        EXPECT_EQ(s->length(), 0);
        EXPECT_TRUE(rig.traced(name));
        int completed = 0;
        auto ch = s->play();
        countCompletions(ch, &completed);
        EXPECT_EQ(completed, 0);  // never inside play()
        rig.tickAt(rig.rt.now() + 33);
        EXPECT_EQ(completed, 1);
    }
    EXPECT_EQ(rig.rec->playedSounds(), (std::vector<std::string>{"empty", "empty"}));
}

TEST(Sound, Mp3BytesFillAnEmptySound) {
    SoundRig rig;
    const std::string bytes = readSound("banana_id3.mp3");
    Sound a, b;
    EXPECT_TRUE(a.empty());
    a.loadCompressedData(bytes);
    b.loadCompressedData(bytes);  // one buffer may fill several sounds
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.label(), "bytes:3330");
    EXPECT_NEAR(a.length(), 809.796, 0.01);
    EXPECT_DOUBLE_EQ(b.length(), a.length());
    a.play(0, 0, 0.5);
    EXPECT_EQ(rig.rec->plays().back().sound, "bytes:3330");
    EXPECT_EQ(rig.rec->loadedCount(), 2u);
    // Refilling replaces the data; empty bytes leave it empty.
    a.loadCompressedData(readSound("apple.mp3"));
    EXPECT_EQ(a.label(), "bytes:2821");
    b.loadCompressedData("");
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(rig.rec->loadedCount(), 1u);
}

TEST(SoundChannel, StopEndsWithoutCompletionAndKeepsThePosition) {
    SoundRig rig;
    auto s = Sound::fromSymbol("$snd_elephant");
    auto ch = s->play(100);
    int completed = 0;
    countCompletions(ch, &completed);
    rig.tickAt(kT0 + 250);
    ch->stop();
    ch->stop();
    EXPECT_FALSE(ch->playing());
    EXPECT_NEAR(ch->position(), 350, 1e-6);
    ch->setVolume(0.2);  // harmless once stopped
    EXPECT_DOUBLE_EQ(ch->volume(), 0.2);
    rig.tickAt(kT0 + 100000);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(ch->position(), 350, 1e-6);
    ASSERT_EQ(rig.rec->stops().size(), 1u);
    EXPECT_EQ(rig.rec->stops()[0].channel, rig.rec->plays()[0].channel);
}

TEST(SoundChannel, PlaysOnAndCompletesWithoutTheAppHoldingIt) {
    SoundRig rig;
    auto s = Sound::fromSymbol("$v_snd_tap");
    int completed = 0;
    {
        auto ch = s->play();
        countCompletions(ch, &completed);
    }
    s.reset();  // nor the sound
    rig.tickAt(kT0 + 2000);
    EXPECT_EQ(completed, 1);
}

TEST(SoundChannel, DroppedInsideItsOwnCompletionHandler) {
    SoundRig rig;
    auto s = Sound::fromSymbol("$v_snd_tap");
    auto ch = s->play();
    int completed = 0, next = 0;
    std::shared_ptr<SoundChannel> again;
    ch->addEventListener(events::SOUND_COMPLETE, ListenerKey::of(&completed), [&](Event&) {
        ++completed;
        ch.reset();  // the app's last reference, while its own event is being sent
        s.reset();
        again = Sound::fromSymbol("$snd_nothing")->play();
        again->addEventListener(events::SOUND_COMPLETE, ListenerKey::of(&next), [&](Event&) {
            ++next;
            again.reset();
        });
    });
    rig.tickAt(kT0 + 2000);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ch);
    EXPECT_EQ(next, 0);  // started inside a completion: ends on the next tick
    rig.tickAt(kT0 + 2033);
    EXPECT_EQ(next, 1);
}

TEST(SoundChannel, StopAllSoundsStopsEveryChannel) {
    SoundRig rig;
    auto bgm = Sound::fromSymbol("$snd_apple");
    auto tap = Sound::fromSymbol("$v_snd_tap");
    int completed = 0;
    auto a = bgm->play(0, 100, 0.8);
    auto b = tap->play();
    tap->play();  // not held by the app
    for (auto* ch : {&a, &b}) countCompletions(*ch, &completed);
    rig.tickAt(kT0 + 100);
    stopAllSounds();
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    EXPECT_NEAR(a->position(), 100, 1e-6);
    EXPECT_EQ(rig.rec->stopAllCount(), 1);
    EXPECT_TRUE(rig.rec->playingChannels().empty());
    rig.tickAt(kT0 + 1'000'000);
    EXPECT_EQ(completed, 0);
    // Playing again afterwards works as before.
    auto d = bgm->play();
    countCompletions(d, &completed);
    rig.tickAt(kT0 + 1'002'000);
    EXPECT_EQ(completed, 1);
}

TEST(Sound, SoundsAndChannelsOutlivingTheirRuntimeDoNothing) {
    std::shared_ptr<Sound> s;
    std::shared_ptr<SoundChannel> ch;
    {
        SoundRig rig;
        s = Sound::fromSymbol("$snd_apple");
        ch = s->play();
    }
    ch->stop();
    ch->setVolume(0.5);
    EXPECT_FALSE(ch->playing());
    auto late = s->play();
    EXPECT_FALSE(late->playing());
    s.reset();  // unloads nothing: the backend is gone
}

// ---- The SDL_mixer device (dummy audio driver) ----

namespace {

// Sets an environment variable for the scope of a test.
struct EnvVar {
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(SdlMixerBackend, DecodesMp3FromMemoryAndCompletesFromTheAudioThread) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    std::vector<std::string> log;
    SdlMixerBackend b([&](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(b.audible()) << (log.empty() ? "" : log[0]);
    ASSERT_TRUE(b.mp3Supported()) << (log.empty() ? "" : log[0]);

    b.poll(kT0);
    for (const char* file : {"apple.mp3", "banana_id3.mp3", "elephant_vbr.mp3", "tap_stereo.mp3"}) {
        SCOPED_TRACE(file);
        std::string bytes = readSound(file);
        Mp3Info m = scanMp3(bytes);
        auto h = b.load(bytes, file);
        // The decoder may trim the encoder's delay and padding, and resamples to the device.
        EXPECT_NEAR(b.length(h), m.durationMs, 3 * frameMs(m));
        EXPECT_GT(b.length(h), 0);
    }
    EXPECT_TRUE(log.empty()) << log[0];

    // Loading reads the length from the frames; the first play decodes, and the length is
    // then the decoded one.
    {
        const std::string bytes = readSound("elephant_vbr.mp3");
        auto h = b.load(bytes, "elephant");
        EXPECT_DOUBLE_EQ(b.length(h), scanMp3(bytes).durationMs);
        b.stop(b.play(h, 0, 0, 1.0, [] {}));
        EXPECT_NEAR(b.length(h), scanMp3(bytes).durationMs, 3 * frameMs(scanMp3(bytes)));
        EXPECT_GT(b.length(h), 0);
    }

    // Starting 60 ms before the end makes the real completion quick; it arrives through poll().
    auto h = b.load(readSound("apple.mp3"), "apple");
    int done = 0;
    b.play(h, b.length(h) - 60, 0, 0.5, [&] { ++done; });
    EXPECT_EQ(done, 0);
    std::int64_t now = kT0;
    for (int i = 0; i < 500 && done == 0; ++i) {  // bounded real wait: at most 5 s
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        b.poll(now += 10);
    }
    EXPECT_EQ(done, 1);

    // Overlapping plays get more mixer channels; a stopped one never completes.
    std::vector<SoundBackend::ChannelId> ids;
    int stoppedDone = 0;
    for (int i = 0; i < 40; ++i) ids.push_back(b.play(h, 0, 0, 1.0, [&] { ++stoppedDone; }));
    EXPECT_GE(b.mixerChannels(), 40);
    b.stop(ids[0]);
    EXPECT_FALSE(b.position(ids[0]).has_value());
    b.stopAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    b.poll(now += 100000);
    EXPECT_EQ(stoppedDone, 0);
}

TEST(SdlMixerBackend, UndecodableBytesAndAMissingDevicePlaySilentlyByTheClock) {
    {
        EnvVar driver("SDL_AUDIODRIVER", "dummy");
        std::vector<std::string> log;
        SdlMixerBackend b([&](const std::string& l) { log.push_back(l); });
        ASSERT_TRUE(b.audible());
        auto junk = b.load("definitely not audio", "bytes:20");
        EXPECT_TRUE(log.empty());  // loading only keeps the bytes
        // Only one backend holds the device.
        SdlMixerBackend second([&](const std::string& l) { log.push_back(l); });
        EXPECT_FALSE(second.audible());
        ASSERT_EQ(log.size(), 1u);
        b.poll(kT0);
        int done = 0;
        b.play(junk, 0, 0, 1.0, [&] { ++done; });
        ASSERT_EQ(log.size(), 2u);  // the first play tried to decode them
        EXPECT_NE(log[1].find("bytes:20"), std::string::npos);
        EXPECT_EQ(done, 0);
        b.poll(kT0);
        EXPECT_EQ(done, 1);
    }
    {
        // A headless backend opens no device and still completes by the clock.
        std::vector<std::string> log;
        SdlMixerBackend none([&](const std::string& l) { log.push_back(l); }, SdlMixerBackend::Device::None);
        EXPECT_FALSE(none.audible());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(log.empty());
        none.poll(kT0);
        auto h = none.load(readSound("apple.mp3"), "apple");
        EXPECT_NEAR(none.length(h), 705.306, 0.01);
        int done = 0;
        none.play(h, 0, 0, 1.0, [&] { ++done; });
        none.poll(kT0 + 706);
        EXPECT_EQ(done, 1);
    }
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> log;
    SdlMixerBackend b([&](const std::string& l) { log.push_back(l); });
    EXPECT_FALSE(b.audible());
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("silently"), std::string::npos);
    b.poll(kT0);
    auto h = b.load(readSound("apple.mp3"), "apple");
    EXPECT_NEAR(b.length(h), 705.306, 0.01);  // from the frames
    int done = 0;
    b.play(h, 0, 2, 1.0, [&] { ++done; });
    b.poll(kT0 + 1410);
    EXPECT_EQ(done, 0);
    b.poll(kT0 + 1411);
    EXPECT_EQ(done, 1);
}
