// The system, time, sound and input natives, run from scripts on the real
// script host with the input and audio modules behind them.
#include "audio/Audio.h"
#include "audio/AudioStatus.h"
#include "input/Input.h"
#include "input/InputPlayback.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "script/NativeSupport.h"
#include "script/SpiderMonkeyHost.h"
#include "shell/Directories.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"
#include "support/FakeServices.h"
#include "support/Scratch.h"
#include "support/ScriptEval.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex::audio;
using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::script;
using namespace talvex::settings;
using namespace talvex::shell;
using namespace talvex::startup;
using namespace talvex::test;

namespace fs = std::filesystem;

namespace {

// The clock reads the switch once, at its first use.
const bool virtualClock = setenv("TALVEX_CLOCK", "virtual", 1) == 0;

// Builds a mono 16-bit PCM file at 22050 frames a second. 100 ms give 2205 frames and 4410 bytes
// of samples. The length must not be negative, and the unsigned product wraps above about 194
// seconds.
std::string Wav(int milliseconds) {
    const uint32_t frames = 22050u * milliseconds / 1000;
    std::string out = "RIFF";
    // Writes the low byte first, as RIFF requires, and drops whatever does not fit in `bytes`.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i));
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus two bytes a frame.
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    // Format chunk: 16 bytes long, PCM, one channel, frame rate, bytes per second (22050 × 2),
    // bytes per frame, bits per sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(frames * 2, 4);
    // A square wave that changes sign every 25 frames, so a period is 50 frames, or 441 Hz. The
    // cast turns -12000 into 53536, which has the same 16 bits.
    for (uint32_t i = 0; i < frames; ++i)
        put((i / 25) % 2 ? 12000 : static_cast<uint16_t>(-12000), 2);
    return out;
}

// Input, audio and the clock keep their state outside this object, so SetUp has to open or clear
// what an earlier test may have left, and TearDown has to close it.
class SystemNatives : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting the variable is not enough: if the clock had been used before that, it would
        // have kept its first choice. The exact times below need the virtual clock.
        ASSERT_TRUE(virtualClock && IsVirtualClock());
        InstallEngineMessageHandler();
        root_ = fs::path(ScratchRoot()) / "system" / TestName();
        fs::remove_all(root_);
        for (const char* folder : {"scripts", "sounds", "music"})
            fs::create_directories(root_ / folder);
        // From here on relative names such as sounds/beep.wav are looked up in the scratch folder.
        ASSERT_TRUE(EnterDirectory(root_.string()));
        ASSERT_TRUE(InitScripting(&services_));
        // SDL chooses its audio driver when audio is opened, so this must come before InitAudio.
        // The dummy driver needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineConfig config;
        ASSERT_TRUE(InitAudio(nullptr, config));
        ASSERT_TRUE(InitInput(nullptr, config));
        // Tests count queued keys exactly, so none may be left over from before.
        ClearQueuedKeys();
        RefreshInput();
    }
    // The audio driver variable is removed only after audio has closed, and the folder is left
    // last, when nothing needs it any more.
    void TearDown() override {
        CloseInput();
        CloseAudio();
        unsetenv("SDL_AUDIODRIVER");
        FinishScripting();
        LeaveDirectory();
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    // `name` lets a second host in the same test run a script of its own without overwriting the
    // first file.
    bool Run(ScriptHost& host, const std::string& text, const std::string& name = "main.js") {
        Write("scripts/" + name, text);
        const std::string path = "scripts/" + name;
        return LoadAndRun(host, path, services_.files.OpenGameFile(path));
    }
    std::string Eval(ScriptHost& host, const std::string& expression) {
        return EvalInHost(host, expression);
    }

    fs::path root_;
    // Tests reset it by assigning a new value, which keeps its address, so the pointer given to
    // InitScripting stays good.
    FakeServices services_;
};

TEST_F(SystemNatives, TooFewArgumentsEndTheScriptWithTheMessage) {
    // Each call passes one argument fewer than the native needs.
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"Link()", "Link called with less than 1 parameters"},
        {"ExitMessage()", "ExitMessage called with less than 1 parameters"},
        {"ChangeMusic()", "ChangeMusic called with less than 1 parameters"},
        {"PlaySound()", "PlaySound called with less than 1 parameters"},
        {"PlaySoundAbsolute('a.wav')", "PlaySoundAbsolute called with less than 2 parameters"},
        {"SetSoundVolume()", "SetSoundVolume called with less than 1 parameters"},
        {"SetMusicVolume()", "SetMusicVolume called with less than 1 parameters"},
        {"Delay()", "Delay called with less than 1 parameters"},
        {"KeyPressed()", "KeyPressed called with less than 1 parameters"},
        {"MouseButtonPressed()", "MouseButtonPressed called with less than 1 parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        services_ = FakeServices();
        SpiderMonkeyHost host;
        Run(host, std::string("var after = 0;\n") + c.call + ";\nafter = 1;\n");
        // Compared whole, so the file name, the line number and the blank lines around the message
        // are all fixed by this test.
        EXPECT_EQ(services_.exitMessage,
                  std::string("Script error in 'scripts/main.js', line: 2\n\n") + c.message +
                      "\n\n");
        EXPECT_TRUE(host.Stopped());
    }
}

TEST_F(SystemNatives, NativesWithoutParametersIgnoreExtraOnes) {
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var v = GetSoundVolume(1, 2) + GetMusicVolume('x');\n"
                          "var t = typeof GetTime(5);\nClearKeyQueue(1);\n"
                          "var k = KeysLeft(3);\nvar x = GetMouseX(1) + GetMouseY(1);\n"
                          "var a = AnyKeyPressed(9);\n"));
    // 510 is the sum of the two volumes as they stand after SetUp. KeysLeft gives 0 because the
    // queue is empty, and both mouse coordinates are still 0.
    EXPECT_EQ(Eval(host, "[v, t, k, x, a].join()"), "510,number,0,0,false");
    EXPECT_FALSE(host.Stopped());
}

TEST_F(SystemNatives, LinkEvaluatesOncePerHostWithoutRegardToCase) {
    // lib.js links main.js back, which makes a circle; a count of 1 proves that its body still ran
    // only once. The string on its last line is the value that Link returns.
    Write("scripts/lib.js", "var count = (typeof count == 'number' ? count : 0) + 1;\n"
                            "Link('main.js');\n'lib value';");
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var first = Link('lib.js');\nvar second = Link('Lib.JS');\n"));
    // The second Link differs only in case, is taken for the same file and returns undefined
    // instead of running it.
    EXPECT_EQ(Eval(host, "count + ',' + first + ',' + typeof second"), "1,lib value,undefined");
    // Another host links the file again.
    SpiderMonkeyHost other;
    // Run under another name so that main.js, which lib.js links, keeps its text.
    ASSERT_TRUE(Run(other, "Link('LIB.js');\n", "other.js"));
    // The count would be 2 if the hosts shared their globals, and missing if this host took the
    // file as already linked.
    EXPECT_EQ(Eval(other, "count"), "1");
    // A file that is not there ends the script without a message.
    services_ = FakeServices();
    SpiderMonkeyHost missing;
    // Run itself reports this failure, unlike a missing argument: the host is not marked as
    // stopped and no exit is requested.
    EXPECT_FALSE(Run(missing, "Link('none.js');\n", "m.js"));
    EXPECT_FALSE(missing.Stopped());
    EXPECT_FALSE(services_.exitRequested);
}

TEST_F(SystemNatives, KeysLeftIsTheNumberOneAndGetKeyGivesTheCode) {
    OnKeyDown(65);
    OnKeyDown(96); // keypad 0 has no code
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var left = KeysLeft();\nvar kind = typeof left;\n"
                          "var a = GetKey();\nvar pad = GetKey();\nvar none = KeysLeft();\n"));
    // Two keys were waiting, yet KeysLeft gave 1: it tells whether there is a key, as a number and
    // not a boolean. The key without a code gives -1 but still leaves the queue, so the last
    // answer is 0.
    EXPECT_EQ(Eval(host, "[left, kind, a, pad, none].join()"), "1,number,29,-1,0");
}

TEST_F(SystemNatives, GetKeyWaitsForAKeyWhileTheClockMoves) {
    const uint32_t start = GetMilliseconds();
    // Playback times are absolute, so the press is set 40 ms after the present reading of the
    // clock.
    talvex::Result<std::vector<PlaybackEvent>> events =
        ParseInputPlayback(std::to_string(start + 40) + " press ENTER\n");
    ASSERT_TRUE(events);
    StartInputPlayback(*events);
    SpiderMonkeyHost host;
    ASSERT_TRUE(
        Run(host, "var t0 = GetTime();\nvar key = GetKey();\nvar waited = GetTime() - t0;\n"));
    EXPECT_EQ(Eval(host, "key"), "67");
    // The wait ends no earlier than the press; the few milliseconds above 40 allow for GetKey
    // noticing it a little late.
    EXPECT_EQ(Eval(host, "waited >= 40 && waited < 45"), "true");
}

TEST_F(SystemNatives, DelayWaitsOnTheClockAndPumpsMessages) {
    Message move;
    move.type = MessageType::MouseMove;
    move.x = 9;
    move.y = 4;
    // The message waits in the queue, and the mouse position changes only when something pumps it.
    InjectMessage(move);
    SpiderMonkeyHost zero;
    ASSERT_TRUE(Run(zero, "var t0 = GetTime();\nDelay(0);\nvar d = GetTime() - t0;\n"));
    EXPECT_EQ(Eval(zero, "d"), "0");
    EXPECT_EQ(MouseX(), 0) << "Delay(0) returns without pumping";
    SpiderMonkeyHost host;
    // Delay(25) takes exactly 25 ms on the virtual clock and pumps the waiting mouse move. A
    // negative delay takes no time.
    ASSERT_TRUE(Run(host,
                    "var t0 = GetTime();\nDelay(25);\nvar d = GetTime() - t0;\n"
                    "t0 = GetTime();\nDelay(-5);\nvar negative = GetTime() - t0;\n",
                    "more.js"));
    EXPECT_EQ(Eval(host, "d + ',' + negative"), "25,0");
    EXPECT_EQ(MouseX(), 9);
    EXPECT_EQ(MouseY(), 4);
}

TEST_F(SystemNatives, GetTimeKeepsTheLow31Bits) {
    // Move the virtual clock to just past 2^30, then round it back to 0.
    const uint32_t now = GetMilliseconds();
    // The unsigned difference brings the clock to exactly 0x40000005, whatever it showed before.
    WaitSlice(0x40000005u - now);
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "var t = GetTime();\n"));
    // Adding 2^32 minus the present time wraps the 32-bit clock to 0, so later tests in this
    // process do not start from a huge time.
    WaitSlice(0u - GetMilliseconds());
    // Bit 30 is the sign of a 31-bit number, so 0x40000005 reads as 0x40000005 - 0x80000000, which
    // is -0x40000000 + 5.
    EXPECT_EQ(Eval(host, "t"), std::to_string(-0x40000000 + 5));
}

TEST_F(SystemNatives, KeyAndMouseQueriesRefreshFirst) {
    // These events come after the RefreshInput of SetUp, and the test does not refresh again, so
    // the natives must do it themselves to see them.
    OnKeyDown(38);
    OnMouseMove(12, 34);
    OnMouseButtonDown(1);
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host,
                    "var r = [KeyPressed(KEY_UP), KeyPressed(KEY_DOWN), KeyPressed({}),\n"
                    "  KeyPressed(500), AnyKeyPressed(), GetMouseX(), GetMouseY(),\n"
                    "  MouseButtonPressed(1), MouseButtonPressed(0), MouseButtonPressed(7)];\n"));
    // An object, a key code of 500 and the buttons 0 and 7 all count as not pressed and raise no
    // error.
    EXPECT_EQ(Eval(host, "r.join()"), "true,false,false,false,true,12,34,true,false,false");
    // Releases what was pressed, so that the next test does not find it held down.
    OnKeyUp(38);
    OnMouseButtonUp(1);
}

TEST_F(SystemNatives, SoundAndMusicComeFromTheGameFolders) {
    Write("sounds/beep.wav", Wav(100));
    Write("music/loop.wav", Wav(100));
    SpiderMonkeyHost host;
    ASSERT_TRUE(Run(host, "PlaySound('beep.wav');\nChangeMusic('loop.wav');\n"));
    // The script gave only the bare name; the folder was put in front by the native.
    EXPECT_EQ(AudioSoundSlotPath(0), "sounds/beep.wav");
    EXPECT_TRUE(AudioIsMusicPlaying());
    // Missing files and an object for the name fail quietly.
    SpiderMonkeyHost quiet;
    // beep.wav lies in sounds/ and not in the run folder, so PlaySoundAbsolute, which adds no
    // folder, does not find it.
    ASSERT_TRUE(Run(quiet,
                    "PlaySound({});\nPlaySound('none.wav');\nPlaySoundAbsolute('beep.wav', 9);\n"
                    "ChangeMusic('none.ogg');\nvar reached = true;\n",
                    "quiet.js"));
    // `reached` is set on the last line, so it exists only if none of the failing calls ended the
    // script.
    EXPECT_EQ(Eval(quiet, "reached"), "true");
    EXPECT_EQ(AudioNextSoundSlot(), 2);
    EXPECT_FALSE(AudioIsMusicLoaded()) << "a music change stops the old track anyway";
    SpiderMonkeyHost volume;
    ASSERT_TRUE(Run(volume,
                    "ChangeMusic('loop.wav');\nChangeMusic('');\n"
                    "SetSoundVolume(100);\nSetMusicVolume('7');\n"
                    "var v = GetSoundVolume() + ',' + GetMusicVolume();\n",
                    "volume.js"));
    EXPECT_FALSE(AudioIsMusicLoaded());
    // The music volume was passed as the string '7' and comes back as the number 7.
    EXPECT_EQ(Eval(volume, "v"), "100,7");
}

} // namespace
