// Sounds and music played through SDL's disk output, which writes the mix
// to a file that the tests then inspect.
#include "audio/Audio.h"

#include "AudioFixtures.h"
#include "audio/AudioStatus.h"
#include "audio/MidiSynth.h"
#include "startup/EngineConfig.h"
#include "support/Scratch.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

using namespace talvex;
using namespace talvex::audio;
using namespace talvex::settings;
using namespace talvex::test;

namespace {

constexpr long kBytesPerSecond = 22050 * 2 * 2; // the default config: 16-bit stereo
constexpr int kLoud = 1000;

long Bytes_(int milliseconds) {
    return kBytesPerSecond * milliseconds / 1000;
}

class AudioOutput : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = TestName();
        output_ = std::make_unique<DiskOutput>(TempPath(name + ".out"));
        std::filesystem::create_directories(std::filesystem::path(output_->Path()).parent_path());
        std::remove(output_->Path().c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_->Path().c_str(), 1);
    }
    void TearDown() override {
        CloseAudio();
        unsetenv("SDL_AUDIODRIVER");
    }
    void Start(int outputDriver = 1) {
        EngineConfig config;
        config.outputDriver = outputDriver;
        ASSERT_TRUE(InitAudio(nullptr, config));
    }
    // Writes `bytes` between `before` and `after` filler bytes and opens the
    // file at the region, as a package member would be handed over.
    FilePtr Region(const std::string& name, const Bytes& bytes, size_t before = 0, size_t after = 0,
                   uint8_t filler = 0x7F) {
        Bytes file(before, filler);
        file.insert(file.end(), bytes.begin(), bytes.end());
        file.insert(file.end(), after, filler);
        const std::string path = TempPath(name);
        WriteFile(path, file);
        FilePtr opened = OpenRead(path);
        if (opened)
            std::fseek(opened.get(), static_cast<long>(before), SEEK_SET);
        return opened;
    }
    bool PlaySound(const std::string& name, const Bytes& bytes) {
        return AudioPlaySound("sounds/" + name, Region(name, bytes),
                              static_cast<long>(bytes.size()));
    }
    // The loudest sample in the `milliseconds` of output that follow now.
    int PeakOfNext(int milliseconds) {
        const long from = output_->Size();
        EXPECT_TRUE(output_->WaitFor(from + Bytes_(milliseconds)));
        return output_->Peak(from, from + Bytes_(milliseconds));
    }
    // The loudest sample after a stop: the output device may still hold up to
    // a buffer or two mixed before the stop, so that much is passed over first.
    int PeakAfterStop(int milliseconds) {
        PeakOfNext(250);
        return PeakOfNext(milliseconds);
    }
    std::unique_ptr<DiskOutput> output_;
};

TEST_F(AudioOutput, PlayedWaveIsHeard) {
    Start();
    EXPECT_TRUE(AudioIsSoundEnabled());
    EXPECT_LT(PeakOfNext(100), kLoud) << "silence before anything plays";
    ASSERT_TRUE(PlaySound("beep.wav", MakeWav(1000)));
    EXPECT_GT(PeakOfNext(250), kLoud);
}

TEST_F(AudioOutput, RawSampleInTheBaseFormatIsHeard) {
    Start();
    const Bytes wav = MakeWav(1000, 22050, 2);
    const Bytes raw(wav.begin() + 44, wav.end()); // signed 16-bit stereo at 22050 Hz
    ASSERT_TRUE(PlaySound("beep.RAW", raw));
    EXPECT_GT(PeakOfNext(250), kLoud);
    // A region that claims far more than the file holds plays what is there.
    AudioPlaySound("", nullptr, 0);
    ASSERT_TRUE(AudioPlaySound("sounds/short.raw", Region("short.raw", raw), 1L << 40));
    EXPECT_GT(PeakAfterStop(250), kLoud);
}

TEST_F(AudioOutput, MissingOrUnknownSoundIsSilentAndFalse) {
    Start();
    EXPECT_FALSE(AudioPlaySound("sounds/none.wav", nullptr, 0));
    EXPECT_FALSE(PlaySound("beep.ogg", MakeWav(300)));
    EXPECT_FALSE(PlaySound("broken.wav", Bytes(100, 0x42)));
    EXPECT_EQ(AudioNextSoundSlot(), 0) << "failures leave the ring where it was";
    EXPECT_LT(PeakOfNext(200), kLoud);
}

TEST_F(AudioOutput, SeventeenthSoundReusesSlotZero) {
    Start();
    const Bytes long_ = MakeWav(2000);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(PlaySound("s" + std::to_string(i) + ".wav", long_));
    EXPECT_EQ(AudioNextSoundSlot(), 0);
    ASSERT_TRUE(PlaySound("s16.wav", long_));
    EXPECT_EQ(AudioNextSoundSlot(), 1);
    EXPECT_EQ(AudioSoundSlotPath(0), "sounds/s16.wav");
    EXPECT_EQ(AudioSoundSlotPath(1), "sounds/s1.wav");
    // An empty name releases every slot and starts the ring again.
    EXPECT_TRUE(AudioPlaySound("", nullptr, 0));
    EXPECT_EQ(AudioNextSoundSlot(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(AudioSoundSlotPath(i), "") << i;
    EXPECT_LT(PeakAfterStop(200), kLoud) << "released sounds stop";
}

TEST_F(AudioOutput, PackageMemberPlaysOnlyFromItsRegion) {
    Start();
    // A silent wave whose header claims twice the data it has, followed by
    // loud bytes of the next member: reading past the region would be heard.
    Bytes silent = MakeWav(300, 22050, 1, false);
    const uint32_t claimed = (static_cast<uint32_t>(silent.size()) - 44) * 2;
    for (int i = 0; i < 4; ++i)
        silent[40 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    FilePtr member = Region("member.tpk", silent, 777, 50000);
    ASSERT_TRUE(
        AudioPlaySound("sounds/quiet.wav", std::move(member), static_cast<long>(silent.size())));
    EXPECT_LT(PeakOfNext(300), kLoud);

    const Bytes loud = MakeWav(1000);
    FilePtr loudMember = Region("loud.tpk", loud, 1234, 100, 0);
    ASSERT_TRUE(
        AudioPlaySound("sounds/loud.wav", std::move(loudMember), static_cast<long>(loud.size())));
    EXPECT_GT(PeakOfNext(250), kLoud);
}

TEST_F(AudioOutput, AbsoluteVolumeBypassesTheMasterVolume) {
    Start();
    AudioSetSoundVolume(0);
    EXPECT_EQ(AudioGetSoundVolume(), 0);
    ASSERT_TRUE(PlaySound("quiet.wav", MakeWav(300)));
    EXPECT_LT(PeakOfNext(250), kLoud);
    const Bytes loud = MakeWav(1000);
    ASSERT_TRUE(AudioPlaySoundAbsolute("sounds/abs.wav", 255, Region("abs.wav", loud),
                                       static_cast<long>(loud.size())));
    EXPECT_GT(PeakOfNext(250), kLoud);
    AudioSetSoundVolume(300);
    EXPECT_EQ(AudioGetSoundVolume(), 255) << "volumes are kept within 0..255";
    AudioSetMusicVolume(100);
    EXPECT_EQ(AudioGetMusicVolume(), 100);
}

struct MusicCase {
    const char* name;
    Bytes (*make)();
    int kind;
    int loopMilliseconds; // one pass of the track
};

Bytes WaveTrack() {
    return MakeWav(150);
}
Bytes MidiTrack() {
    return MakeMidi(250, 250);
}
Bytes FlacTrack() {
    return MakeFlac(4);
}

TEST_F(AudioOutput, MusicOfEachKindStartsAndLoops) {
    Start();
    const MusicCase cases[] = {
        {"loop.wav", WaveTrack, 1, 150},
        {"tune.MID", MidiTrack, 3, 500},
        {"song.MoD", MakeMod, 2, 320},
        {"stream.flac", FlacTrack, 0, 743},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes track = c.make();
        // Played from inside a larger file, like a package member.
        ASSERT_TRUE(AudioPlayMusic(std::string("music/") + c.name, Region(c.name, track, 300, 300),
                                   static_cast<long>(track.size())));
        EXPECT_EQ(AudioMusicKind(), c.kind);
        EXPECT_TRUE(AudioIsMusicPlaying());
        // Well past the end of the first pass the track still sounds.
        const long start = output_->Size();
        const long from = start + Bytes_(c.loopMilliseconds * 5 / 2);
        const long to = start + Bytes_(c.loopMilliseconds * 4);
        ASSERT_TRUE(output_->WaitFor(to));
        EXPECT_GT(output_->Peak(from, to), kLoud);
        EXPECT_TRUE(AudioIsMusicPlaying());
    }
    EXPECT_TRUE(AudioPlayMusic("", nullptr, 0));
    EXPECT_FALSE(AudioIsMusicPlaying());
    EXPECT_EQ(AudioMusicKind(), -1);
    EXPECT_LT(PeakAfterStop(200), kLoud);
}

TEST_F(AudioOutput, MusicKindFollowsTheEndingInAnyCase) {
    Start();
    const struct {
        const char* name;
        Bytes (*make)();
        int kind;
    } cases[] = {
        {"a.midi", MidiTrack, 3}, {"a.Xm", MakeMod, 2},    {"a.S3M", MakeMod, 2},
        {"a.it", MakeMod, 2},     {"a.WAV", WaveTrack, 1}, {"a.ogg", FlacTrack, 0},
        {"a.dat", FlacTrack, 0},  {"a.Mid", MidiTrack, 3},
    };
    for (const auto& c : cases) {
        const Bytes track = c.make();
        EXPECT_TRUE(AudioPlayMusic(std::string("music/") + c.name, Region(c.name, track),
                                   static_cast<long>(track.size())))
            << c.name;
        EXPECT_EQ(AudioMusicKind(), c.kind) << c.name;
    }
    // Bytes that are no module at all do not load as one.
    EXPECT_FALSE(AudioPlayMusic("music/b.xm", Region("b.xm", Bytes(300, 1)), 300));
    EXPECT_EQ(AudioMusicKind(), -1);
}

TEST_F(AudioOutput, MusicThatDoesNotLoadStopsTheOldTrack) {
    Start();
    const Bytes track = MakeWav(150);
    ASSERT_TRUE(
        AudioPlayMusic("music/a.wav", Region("a.wav", track), static_cast<long>(track.size())));
    EXPECT_FALSE(AudioPlayMusic("music/", nullptr, 0));
    EXPECT_FALSE(AudioIsMusicLoaded());
    EXPECT_FALSE(AudioPlayMusic("music/b.ogg", Region("b.ogg", Bytes(300, 1)), 300));
    EXPECT_LT(PeakAfterStop(200), kLoud);
}

TEST_F(AudioOutput, OutputDriverZeroIsSilentWithVolumeZero) {
    Start(0);
    EXPECT_FALSE(AudioIsSoundEnabled());
    EXPECT_EQ(AudioGetSoundVolume(), 0);
    EXPECT_EQ(AudioGetMusicVolume(), 0);
    AudioSetMusicVolume(50);
    EXPECT_EQ(AudioGetMusicVolume(), 0);
    EXPECT_TRUE(PlaySound("beep.wav", MakeWav(300)));
    const Bytes track = MakeWav(150);
    EXPECT_TRUE(
        AudioPlayMusic("music/a.wav", Region("a.wav", track), static_cast<long>(track.size())));
    EXPECT_FALSE(AudioIsMusicPlaying());
    EXPECT_EQ(output_->Size(), 0) << "the disk output is never opened";
}

TEST_F(AudioOutput, FailingOutputFallsBackToNoSound) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Start(1);
    EXPECT_FALSE(AudioIsSoundEnabled());
    EXPECT_EQ(AudioGetSoundVolume(), 0);
    EXPECT_TRUE(PlaySound("beep.wav", MakeWav(100)));
}

// Changing MIDI music must never wait for the synthesiser: the audio
// thread renders it, and a change only hands the new track over. Thousands
// of changes, stops and switches to a streamed track while every core is
// busy; a change that does not come back within seconds is a freeze.
// TALVEX_MIDI_STRESS_CHANGES sets the count for a longer run.
TEST_F(AudioOutput, MidiMusicChangesThousandsOfTimesUnderLoadWithoutFreezing) {
    Start();
    int changes = 3000;
    if (const char* count = std::getenv("TALVEX_MIDI_STRESS_CHANGES"))
        changes = std::max(1, std::atoi(count));
    const Bytes tracks[] = {MakeMidi(250, 250), MakeMidi(40, 10), MakeWav(150)};
    const char* const names[] = {"a.mid", "b.midi", "c.wav"};
    for (int i = 0; i < 3; ++i)
        WriteFile(TempPath(names[i]), tracks[i]);

    std::atomic<bool> done{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> load;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        load.emplace_back([&done] {
            volatile unsigned long spin = 0;
            while (!done.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    // A change stuck for 20 s ends the program with a message rather than
    // leaving CTest to time out.
    std::thread watchdog([&] {
        int last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int now = finished;
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(20)) {
                std::fprintf(stderr, "music change %d did not return within 20 s\n", now);
                std::abort();
            }
        }
    });

    std::mt19937 random(30);
    double longest = 0;
    for (int change = 0; change < changes; ++change) {
        const auto before = std::chrono::steady_clock::now();
        const unsigned pick = random() % 8;
        if (pick == 7) {
            EXPECT_TRUE(AudioPlayMusic("", nullptr, 0));
        } else {
            // Mostly MIDI, now and then the streamed track in between.
            const int track = pick < 3 ? 0 : pick < 6 ? 1 : 2;
            EXPECT_TRUE(AudioPlayMusic(std::string("music/") + names[track],
                                       OpenRead(TempPath(names[track])),
                                       static_cast<long>(tracks[track].size())));
        }
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - before)
                                        .count());
        // Now and then long enough for the track to be rendered mid-change.
        if (random() % 16 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 4));
        ++finished;
    }
    done = true;
    watchdog.join();
    for (std::thread& thread : load)
        thread.join();
    std::printf("%d changes, the longest %.2f ms\n", changes, longest);

    // The synthesiser still plays what it is given last.
    ASSERT_TRUE(AudioPlayMusic("music/a.mid", OpenRead(TempPath("a.mid")),
                               static_cast<long>(tracks[0].size())));
    EXPECT_TRUE(AudioIsMusicPlaying());
    EXPECT_GT(PeakOfNext(600), kLoud);
}

// [Audio] SoundFont picks the synthesiser's soundfont; one that is missing
// or is no soundfont leaves the installed default in its place.
TEST_F(AudioOutput, SoundFontSettingChoosesTheSynthesisersFont) {
    std::string installedDefault;
    for (const std::string& path : DefaultSoundFonts())
        if (std::filesystem::is_regular_file(path)) {
            installedDefault = path;
            break;
        }
    if (installedDefault.empty())
        GTEST_SKIP() << "no General MIDI soundfont installed (scripts/install-deps installs one)";
    const std::string notASoundFont = TempPath("not-a-soundfont.sf2");
    WriteFile(notASoundFont, MakeWav(50));
    std::string another;
    for (const std::string& path : DefaultSoundFonts())
        if (path != installedDefault && std::filesystem::is_regular_file(path) &&
            std::filesystem::file_size(path) < 20'000'000)
            another = path;
    const struct {
        std::string setting;
        std::string loaded;
    } cases[] = {
        {"", installedDefault},
        {TempPath("missing.sf2"), installedDefault},
        {notASoundFont, installedDefault},
        {another, another.empty() ? installedDefault : another},
    };
    const Bytes track = MakeMidi(250, 250);
    for (const auto& c : cases) {
        SCOPED_TRACE("SoundFont=" + c.setting);
        EngineConfig config;
        config.soundFont = c.setting;
        ASSERT_TRUE(InitAudio(nullptr, config));
        EXPECT_EQ(AudioMidiSoundFont(), "") << "loaded before any MIDI music";
        ASSERT_TRUE(
            AudioPlayMusic("music/t.mid", Region("t.mid", track), static_cast<long>(track.size())));
        EXPECT_EQ(AudioMidiSoundFont(), c.loaded);
        EXPECT_GT(PeakOfNext(400), kLoud);
        CloseAudio();
    }
}

} // namespace
