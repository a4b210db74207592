// Mouse positions reach scripts in screen pixels, also when the window shows
// the screen at twice its size.
#include "graphics/VideoDriver.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "startup/EngineConfig.h"
#include "startup/Messages.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex::graphics;
using namespace talvex::input;
using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::startup;

namespace {

// Runs the test from the run tree, where system/video holds the drivers.
class InRunTree {
public:
    InRunTree() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(TALVEX_DIST_DIR);
    }
    ~InRunTree() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST(MouseScale, WindowPixelsBecomeScreenPixels) {
    // Mouse events reach input through the engine's window procedure.
    InstallEngineMessageHandler();
    // SDL's dummy video has no GL, so the driver draws with SDL's software
    // renderer (the off-screen driver's GL leaks inside the GL library).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    InRunTree runTree;
    EngineConfig config;
    config.driver = "software.so";
    config.scale = 2;
    std::unique_ptr<PlatformWindow> window = CreateMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(LoadVideoDriver(window.get(), config));
    ASSERT_TRUE(InitInput(window.get(), config));

    SDL_Window* sdlWindow = static_cast<SDL_Window*>(NativeWindowHandle(window.get()));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, config.defaultWidth * 2);
    // The driver learns where the picture sits in the window when it draws.
    PresentFrame();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(sdlWindow);
    motion.motion.x = 101;
    motion.motion.y = 61;
    SDL_PushEvent(&motion);
    for (int i = 0; i < 8; ++i)
        RefreshInput();
    EXPECT_EQ(MouseX(), 50);
    EXPECT_EQ(MouseY(), 30);

    CloseInput();
    UnloadVideoDriver();
}

} // namespace
