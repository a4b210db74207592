// Image files straight into driver images.
#include "graphics/DriverImages.h"
#include "support/HeadlessScreen.h"
#include "support/PngFile.h"
#include "support/Scratch.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::video;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

// Each call replaces the same file and opens it for reading. If writing fails the result is null,
// for which LoadDriverImage gives no image, so the test stops at its next assertion.
FilePtr PngOf(const Surface& picture) {
    std::filesystem::create_directories(ScratchRoot());
    std::string path = ScratchRoot() + "/driver-image.png";
    std::remove(path.c_str());
    if (!WritePngFile(path, picture))
        return nullptr;
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

// Copies the pixels row by row, so pixel (x, y) is at y * width + x. An image that can't be locked
// gives an empty vector.
std::vector<RGBA> PixelsOf(Image image) {
    std::vector<RGBA> pixels;
    if (RGBA* p = video::LockImage(image)) {
        pixels.assign(p, p + video::GetImageWidth(image) * video::GetImageHeight(image));
        video::UnlockImage(image);
    }
    return pixels;
}

TEST(DriverImages, LoadedAndScaled) {
    // Declared first so that the screen outlives the image handles below.
    HeadlessScreen screen(32, 32);
    ASSERT_TRUE(screen.Loaded());
    Surface picture(2, 2);
    // A different red in each pixel tells which source pixel a result came from; the alpha of 128
    // checks that transparency is kept.
    picture.At(0, 0) = RGBA{1, 0, 0, 255};
    picture.At(1, 0) = RGBA{2, 0, 0, 255};
    picture.At(0, 1) = RGBA{3, 0, 0, 255};
    picture.At(1, 1) = RGBA{4, 0, 0, 128};

    ImageHandle plain(LoadDriverImage(PngOf(picture)));
    ASSERT_TRUE(plain);
    EXPECT_EQ(video::GetImageWidth(plain.get()), 2);
    std::vector<RGBA> pixels = PixelsOf(plain.get());
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(Show(pixels[3]), Show(RGBA{4, 0, 0, 128}));

    ImageHandle scaled(LoadDriverImageScaled(PngOf(picture), 3, 3));
    ASSERT_TRUE(scaled);
    ASSERT_EQ(video::GetImageWidth(scaled.get()), 3);
    ASSERT_EQ(video::GetImageHeight(scaled.get()), 3);
    // Columns and rows 0, 1, 2 come from source 0, 0, 1.
    const int reds[9] = {1, 1, 2, 1, 1, 2, 3, 3, 4};
    // Entry 5, for instance, is column 2 of row 1, taken from source pixel (1, 0), whose red is 2.
    pixels = PixelsOf(scaled.get());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixels[i].red, reds[i]) << i;

    EXPECT_EQ(LoadDriverImage(nullptr), nullptr);
    FilePtr junk(std::tmpfile());
    std::fputs("BM but not really a picture", junk.get());
    // Writing left the position at the end of the file; the loader has to start at the "BM", which
    // is how a BMP file begins.
    std::rewind(junk.get());
    EXPECT_EQ(LoadDriverImage(std::move(junk)), nullptr);
}

} // namespace
