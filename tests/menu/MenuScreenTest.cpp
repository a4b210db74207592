// The menu drawn on the headless driver's screen, with keys arriving from
// input playback while it runs.
#include "graphics/Font.h"
#include "graphics/Menu.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "input/InputPlayback.h"
#include "platform/Clock.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"
#include "support/FontFiles.h"
#include "support/HeadlessScreen.h"
#include "support/StyleFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::video;
using namespace talvex::graphics;
using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;
using namespace talvex::test;

namespace {

// The menu presents a frame per pass; on the virtual clock each frame takes
// 1 ms, so keys played 2 ms apart arrive in frames of their own however busy
// the machine is.
const bool kVirtualClock = setenv("TALVEX_CLOCK", "virtual", 1) == 0;

constexpr RGBA Grey{50, 50, 50, 255};
constexpr RGBA Yellow{255, 255, 0, 255};
constexpr RGBA Cyan{0, 255, 255, 255};
constexpr RGBA Magenta{255, 0, 255, 255};

// The font blends its black copy at alpha 254, so a shadow over the window
// keeps a trace of the background.
bool IsShadow(RGBA c) {
    return c.red < 4 && c.green < 4 && c.blue < 4 && c.alpha == 255;
}

Image SolidImage(int width, int height, RGBA color) {
    std::vector<RGBA> pixels(static_cast<size_t>(width) * height, color);
    return video::CreateImage(width, height, pixels.data());
}

// Keys pressed from `delay` ms on, one every 2 ms; an empty name is a pause.
void PlayKeys(const std::vector<std::string>& keys, uint32_t delay) {
    uint32_t at = GetMilliseconds() + delay;
    std::string text;
    for (const std::string& key : keys) {
        if (!key.empty()) // an empty name is a pause
            text += std::to_string(at) + " press " + key + " 1\n";
        at += 2;
    }
    Result<std::vector<PlaybackEvent>> events = ParseInputPlayback(text);
    ASSERT_TRUE(events) << events.Error();
    StartInputPlayback(*events);
}

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kVirtualClock && IsVirtualClock());
        ASSERT_TRUE(screen_.Loaded());
        InstallEngineMessageHandler();
        EngineConfig config;
        ASSERT_TRUE(InitInput(nullptr, config));
        ASSERT_TRUE(font_.Load(FileWith(MakeBlockFont(6, 8))));
        std::vector<uint8_t> style = MakeStyleV1(4);
        ASSERT_TRUE(style_.Load(FileWith(Bytes(style.begin(), style.end()))));
        arrow_.reset(SolidImage(8, 8, Yellow));
        up_.reset(SolidImage(8, 4, Cyan));
        down_.reset(SolidImage(8, 4, Magenta));
        resources_ = MenuResources{&font_, &style_, arrow_.get(), up_.get(), down_.get(), {}};
        screen_.Fill(Grey);
    }
    void TearDown() override {
        StopInputPlayback();
        CloseInput();
    }

    HeadlessScreen screen_{320, 240};
    Font font_;
    WindowStyle style_;
    ImageHandle arrow_, up_, down_;
    MenuResources resources_;
};

} // namespace

TEST_F(MenuScreenTest, VerticalListScrolledByFiveDowns) {
    Menu menu;
    for (int i = 0; i < 10; ++i)
        menu.AddItem("item " + std::to_string(i));
    // Enter well after the Downs, so frames of the scrolled list are drawn.
    PlayKeys({"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "", "", "", "", "", "ENTER"}, 20);

    EXPECT_EQ(5, menu.ExecuteVertical(resources_, 10, 20, 100, 64, 16));

    // The window's background inside, the grabbed background outside.
    EXPECT_EQ(StylePieceColor(8), screen_.At(90, 30));
    EXPECT_EQ(Grey, screen_.At(300, 200));
    // Row 0 shows item 2: the last glyph in white with its shadow one pixel
    // right and below.
    EXPECT_EQ(OpaqueWhite, screen_.At(26 + 35, 24));
    EXPECT_TRUE(IsShadow(screen_.At(26 + 36, 24)));
    EXPECT_TRUE(IsShadow(screen_.At(27, 20 + 8)));
    EXPECT_EQ(StylePieceColor(8), screen_.At(26 + 37, 24));
    // The arrow beside item 5 on the fourth row, and both scroll arrows at
    // the right edge.
    EXPECT_EQ(Yellow, screen_.At(12, 20 + 48 + 2));
    EXPECT_EQ(Cyan, screen_.At(105, 21));
    EXPECT_EQ(Magenta, screen_.At(105, 20 + 64 - 2));
    EXPECT_FALSE(AreKeysLeft());
}

TEST_F(MenuScreenTest, HorizontalRowAndEscape) {
    Menu menu;
    menu.AddItem("a");
    menu.AddItem("b");
    menu.AddItem("c");
    PlayKeys({"RIGHT", "DOWN", "RIGHT", "LEFT", "ENTER"}, 10);
    EXPECT_EQ(1, menu.ExecuteHorizontal(resources_, 40, 100, 120, 16, 40));
    EXPECT_EQ(OpaqueWhite, screen_.At(40 + 16 + 40 + 2, 102)); // item b, no shadow
    EXPECT_EQ(StylePieceColor(8), screen_.At(40 + 16 + 40 + 7, 109));

    PlayKeys({"DOWN", "ESCAPE"}, 10);
    EXPECT_EQ(-1, menu.ExecuteVertical(resources_, 10, 10, 100, 64, 16));
}
