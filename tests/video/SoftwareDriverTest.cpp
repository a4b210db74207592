// The windowed driver in a real X server: the pixels its window shows.
#include "graphics/VideoDriver.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"
#include "support/Xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;
using namespace talvex::test;

namespace {

constexpr int Width = 32;
constexpr int Height = 24;

std::vector<RGBA> Pattern() {
    std::vector<RGBA> pixels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels.push_back(RGBA{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 10),
                                  static_cast<uint8_t>((x + y) % 2 ? 255 : 0), 255});
    return pixels;
}

// One X server for the whole test program: the window system connects to
// it once and stays connected until the program ends.
const Xvfb& Server() {
    static Xvfb server;
    return server;
}

class SoftwareDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Server().Display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", Server().Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
        ASSERT_TRUE(HasDisplay());
        window_ = CreateMainWindow();
        ASSERT_TRUE(window_);
    }
    void TearDown() override {
        UnloadVideoDriver();
        window_.reset();
    }

    bool Load(int scale, bool fullscreen) {
        EngineConfig config;
        config.driver = "software.so";
        config.defaultWidth = Width;
        config.defaultHeight = Height;
        config.scale = scale;
        config.fullscreen = fullscreen;
        return LoadVideoDriver(window_.get(), config);
    }

    // Two frames: an OpenGL drawable takes a new window size at the next
    // buffer swap, so the first frame after a resize may be drawn for the old one.
    static void DrawPatternAndPresent() {
        std::vector<RGBA> pattern = Pattern();
        video::DirectBlit(0, 0, Width, Height, pattern.data(), 1);
        PresentFrame();
        PresentFrame();
    }

    // Checks that the window shows the pattern scaled by `scale` with its
    // top-left at left, top, and black everywhere else.
    static void ExpectPicture(int scale, int left, int top, int windowWidth, int windowHeight) {
        std::vector<RGBA> shown;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ReadVideoWindowPixels(shown, width, height));
        ASSERT_EQ(width, windowWidth);
        ASSERT_EQ(height, windowHeight);
        std::vector<RGBA> pattern = Pattern();
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int sx = (x - left) / scale;
                int sy = (y - top) / scale;
                bool inside = x >= left && y >= top && sx < Width && sy < Height;
                RGBA expected = inside ? pattern[sy * Width + sx] : RGBA{0, 0, 0, 255};
                RGBA actual = shown[static_cast<size_t>(y) * width + x];
                actual.alpha = 255;
                if (actual != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(actual.red) << ","
                                  << int(actual.green) << "," << int(actual.blue) << " expected "
                                  << int(expected.red) << "," << int(expected.green) << ","
                                  << int(expected.blue);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Moves the pointer in the window and returns the position of the last
    // mouse message that arrives, or (-1, -1).
    std::pair<int, int> MouseAt(int windowX, int windowY) {
        Message message;
        while (TakePendingMessage(message)) {
        }
        if (!WarpMouseForTest(window_.get(), windowX, windowY))
            return {-1, -1};
        std::pair<int, int> last(-1, -1);
        int quietPolls = 0;
        for (int attempt = 0; attempt < 300 && quietPolls < 10; ++attempt) {
            bool any = false;
            while (TakePendingMessage(message))
                if (message.type == MessageType::MouseMove) {
                    last = {message.x, message.y};
                    any = true;
                }
            quietPolls = last.first >= 0 && !any ? quietPolls + 1 : 0;
            usleep(10000);
        }
        return last;
    }

    static void AltEnter() {
        Message message;
        message.type = MessageType::SysKeyDown;
        message.code = vk::Return;
        InjectMessage(message);
        InstallEngineMessageHandler();
        DispatchPendingMessages();
    }

    std::unique_ptr<PlatformWindow> window_;
};

} // namespace

TEST_F(SoftwareDriver, WindowShowsTheFrameAtTheGivenScale) {
    ASSERT_TRUE(Load(3, false));
    DrawPatternAndPresent();
    ExpectPicture(3, 0, 0, Width * 3, Height * 3);
}

TEST_F(SoftwareDriver, ScaleZeroTakesTheLargestThatFitsTheDesktop) {
    ASSERT_TRUE(Load(0, false));
    DrawPatternAndPresent();
    // 1280 × 1024 desktop: 40 × 42 would fit, so 40.
    ExpectPicture(40, 0, 0, Width * 40, Height * 40);
}

TEST_F(SoftwareDriver, FullScreenIsLetterboxed) {
    ASSERT_TRUE(Load(2, true));
    DrawPatternAndPresent();
    // 1280 × 1024: scale 40, 960 rows high, centred with 32 black rows above.
    ExpectPicture(40, 0, 32, 1280, 1024);
    // The mouse maps through the scale and the border.
    EXPECT_EQ(MouseAt(40 * 5 + 39, 32 + 40 * 7), (std::pair<int, int>(5, 7)));
    EXPECT_EQ(MouseAt(1279, 10), (std::pair<int, int>(Width - 1, 0)));
}

TEST_F(SoftwareDriver, AltEnterSwitchesBetweenWindowAndFullScreen) {
    ASSERT_TRUE(Load(2, false));
    DrawPatternAndPresent();
    AltEnter();
    DrawPatternAndPresent();
    ExpectPicture(40, 0, 32, 1280, 1024);
    AltEnter(); // back to a window at the configured scale
    DrawPatternAndPresent();
    ExpectPicture(2, 0, 0, Width * 2, Height * 2);
}

// A window made smaller than the picture behind the driver's back (as a
// window manager that refuses the size would) shows the picture's middle,
// cut on every side, and nothing is written outside the window.
TEST_F(SoftwareDriver, WindowSmallerThanThePictureShowsItsMiddle) {
    ASSERT_TRUE(Load(1, false));
    DrawPatternAndPresent();
    SDL_SetWindowSize(window_->Sdl(), 20, 16);
    for (int attempt = 0; attempt < 200; ++attempt) {
        SDL_PumpEvents();
        SDL_Surface* surface = SDL_GetWindowSurface(window_->Sdl());
        if (surface && surface->w == 20 && surface->h == 16)
            break;
        usleep(10000);
    }
    DrawPatternAndPresent();
    ExpectPicture(1, (20 - Width) / 2, (16 - Height) / 2, 20, 16);
}

TEST_F(SoftwareDriver, MousePositionsArriveInScreenPixels) {
    ASSERT_TRUE(Load(4, false));
    DrawPatternAndPresent();
    EXPECT_EQ(MouseAt(4 * 5 + 3, 4 * 7 + 1), (std::pair<int, int>(5, 7)));
    EXPECT_EQ(MouseAt(0, 4 * Height - 1), (std::pair<int, int>(0, Height - 1)));
}
