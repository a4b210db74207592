// headless.so writes presented frames as PNG files when asked to.
#include "graphics/VideoDriver.h"
#include "startup/EngineConfig.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::settings;
using namespace talvex::test;

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<RGBA> pixels;
};

// Reads an 8-bit RGBA PNG with libpng's simplified API.
bool ReadPng(const std::string& path, Picture& picture) {
    // libpng wants a zeroed struct with its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Setting the format after the header is read makes libpng convert to four bytes a pixel,
    // which is what the buffer below is sized for. The row stride of 0 passed later means rows
    // without gaps.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    bool ok = png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Loads the headless driver at width × height capturing into an empty
// `dir`, with `variable` set to `value` (TALVEX_CAPTURE_EVERY, ...).
void StartCapture(const std::string& dir, const char* variable, const char* value, int width,
                  int height) {
    // Pictures from an earlier run would satisfy the Exists checks, so the directory is emptied
    // first. The path is quoted for the shell and must not contain a single quote.
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    setenv("TALVEX_CAPTURE_DIR", dir.c_str(), 1);
    setenv(variable, value, 1);
    // The process stays in this directory afterwards. The capture directory was made before the
    // move and is read after it, so its path must be absolute.
    ASSERT_EQ(chdir(TALVEX_DIST_DIR), 0);
    EngineConfig config;
    config.driver = "headless.so";
    config.defaultWidth = width;
    config.defaultHeight = height;
    ASSERT_TRUE(LoadVideoDriver(nullptr, config));
}

} // namespace

TEST(Capture, EveryNthPresentedFrameAsNumberedPng) {
    const std::string dir = ScratchRoot() + "/capture";
    // An ASSERT inside StartCapture only leaves that function; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(StartCapture(dir, "TALVEX_CAPTURE_EVERY", "2", 3, 2));

    const RGBA frame[6] = {{255, 0, 0, 255}, {0, 255, 0, 255},     {0, 0, 255, 255},
                           {1, 2, 3, 255},   {250, 251, 252, 128}, {9, 9, 9, 0}};
    // Five frames with every second one written give numbers 2 and 4. Files are numbered by frames
    // presented, not by files written.
    for (int i = 0; i < 5; ++i) {
        video::ApplyColorMask(OpaqueBlack);
        video::DirectBlit(0, 0, 3, 2, frame, 2);
        PresentFrame();
    }
    UnloadVideoDriver();

    EXPECT_FALSE(Exists(dir + "/frame-000001.png"));
    EXPECT_TRUE(Exists(dir + "/frame-000004.png"));
    EXPECT_FALSE(Exists(dir + "/frame-000005.png"));
    Picture picture;
    ASSERT_TRUE(ReadPng(dir + "/frame-000002.png", picture));
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    // Frames are blended over opaque black: 250, 251 and 252 at alpha 128 become 125, 126 and 126
    // after rounding, and the pixel with alpha 0 leaves the black.
    const RGBA expected[6] = {{255, 0, 0, 255}, {0, 255, 0, 255},     {0, 0, 255, 255},
                              {1, 2, 3, 255},   {125, 126, 126, 255}, {0, 0, 0, 255}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(picture.pixels[i], expected[i]) << "pixel " << i;
}

// A run writes at most TALVEX_CAPTURE_LIMIT frames, so one that never ends
// cannot fill the disk.
TEST(Capture, StopsWritingAtTheLimit) {
    const std::string dir = ScratchRoot() + "/capture-limit";
    ASSERT_NO_FATAL_FAILURE(StartCapture(dir, "TALVEX_CAPTURE_LIMIT", "3", 2, 2));
    // Capturing spans all six frames and the unloading. Three frames are over the limit, yet the
    // message may appear only once.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i)
        PresentFrame();
    UnloadVideoDriver();
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(Exists(dir + "/frame-000003.png"));
    EXPECT_FALSE(Exists(dir + "/frame-000004.png"));
    EXPECT_FALSE(Exists(dir + "/frame-000006.png"));
    EXPECT_EQ(errors, "headless.so: TALVEX_CAPTURE_LIMIT of 3 frames reached; later frames are not "
                      "written\n");
}
