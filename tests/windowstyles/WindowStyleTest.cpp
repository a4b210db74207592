// Window styles: loading both versions, and where Draw puts each piece,
// checked on the headless driver's screen.
#include "graphics/WindowStyle.h"
#include "support/ByteWriter.h"
#include "support/HeadlessScreen.h"
#include "support/StyleFiles.h"

#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::test;

namespace {

using Bytes = std::vector<uint8_t>;

FilePtr FileWith(const Bytes& bytes) {
    FilePtr file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

RGBA PieceColor(int i) {
    return StylePieceColor(i);
}
Bytes StyleV1(int edge) {
    return MakeStyleV1(edge);
}
Bytes StyleV2(const std::vector<PieceSize>& sizes) {
    return MakeStyleV2(sizes);
}

class WindowStyleDrawing : public ::testing::Test {
protected:
    HeadlessScreen screen{80, 60};
    void SetUp() override {
        ASSERT_TRUE(screen.Loaded());
        screen.Fill(OpaqueBlack);
    }
    std::string ColorAt(int x, int y) { return Show(screen.At(x, y)); }
    std::string Piece(int i) { return Show(PieceColor(i)); }
};

TEST_F(WindowStyleDrawing, VersionOneReadsNineSquarePieces) {
    Bytes v1 = StyleV1(16);
    ASSERT_EQ(v1.size(), 64u + 9 * 1024);
    WindowStyle style;
    ASSERT_TRUE(style.Load(FileWith(v1)));
    style.Draw(16, 16, 16, 16);
    EXPECT_EQ(ColorAt(16, 16), Piece(WindowStyle::Background));
    EXPECT_EQ(ColorAt(0, 0), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(47, 47), Piece(WindowStyle::LowerRight));

    Bytes shortFile(v1.begin(), v1.end() - 1);
    EXPECT_FALSE(style.Load(FileWith(shortFile)));
    Bytes version3 = v1;
    version3[4] = 3;
    EXPECT_FALSE(style.Load(FileWith(version3)));
    EXPECT_FALSE(style.Load(nullptr));
}

TEST_F(WindowStyleDrawing, EdgesTileAndAreCutByTheirClip) {
    // Corners 4 x 3, top and bottom edges 16 x 2, side edges 3 x 5,
    // background 10 x 10.
    WindowStyle style;
    ASSERT_TRUE(style.Load(FileWith(
        StyleV2({{4, 3}, {16, 2}, {4, 3}, {3, 5}, {4, 3}, {16, 2}, {4, 3}, {3, 5}, {10, 10}}))));
    // Inner rectangle 10, 10, 32 x 12.
    style.Draw(10, 10, 32, 12);
    // Background fills the inner rectangle exactly, cut at its right and bottom.
    EXPECT_EQ(ColorAt(10, 10), Piece(WindowStyle::Background));
    EXPECT_EQ(ColorAt(41, 21), Piece(WindowStyle::Background));
    // Top edge: copies at 10, 26 and 42; the one at 42 is clipped away, so
    // the pixel right of the inner width is the upper-right corner's.
    EXPECT_EQ(ColorAt(10, 8), Piece(WindowStyle::Top));
    EXPECT_EQ(ColorAt(41, 9), Piece(WindowStyle::Top));
    EXPECT_EQ(ColorAt(42, 9), Piece(WindowStyle::UpperRight));
    EXPECT_EQ(ColorAt(10, 7), Show(OpaqueBlack)); // the top edge is 2 high
    EXPECT_EQ(ColorAt(41, 22), Piece(WindowStyle::Bottom));
    EXPECT_EQ(ColorAt(41, 23), Piece(WindowStyle::Bottom));
    EXPECT_EQ(ColorAt(41, 24), Show(OpaqueBlack));
    // Left and right edges, 3 wide, run the inner height only.
    EXPECT_EQ(ColorAt(7, 10), Piece(WindowStyle::Left));
    EXPECT_EQ(ColorAt(9, 21), Piece(WindowStyle::Left));
    EXPECT_EQ(ColorAt(6, 15), Show(OpaqueBlack));
    EXPECT_EQ(ColorAt(42, 21), Piece(WindowStyle::Right));
    EXPECT_EQ(ColorAt(45, 15), Show(OpaqueBlack));
    // Corners overdraw the edge ends: 4 x 3 each, outside the inner corners.
    EXPECT_EQ(ColorAt(6, 7), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(9, 9), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(45, 7), Piece(WindowStyle::UpperRight));
    EXPECT_EQ(ColorAt(42, 22), Piece(WindowStyle::LowerRight));
    EXPECT_EQ(ColorAt(45, 24), Piece(WindowStyle::LowerRight));
    EXPECT_EQ(ColorAt(6, 24), Piece(WindowStyle::LowerLeft));
    EXPECT_EQ(ColorAt(46, 7), Show(OpaqueBlack));
}

TEST_F(WindowStyleDrawing, ClipIsRestoredAndCornersUseIt) {
    WindowStyle style;
    ASSERT_TRUE(style.Load(FileWith(StyleV1(4))));
    video::SetClippingRectangle(0, 0, 40, 60);
    style.Draw(20, 20, 30, 10);
    int x, y, w, h;
    video::GetClippingRectangle(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 60);
    // The edges clip to their own areas, the corners to the saved clip: the
    // right-hand corners at x 50 lie outside it.
    EXPECT_EQ(ColorAt(16, 16), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(50, 16), Show(OpaqueBlack));
}

TEST_F(WindowStyleDrawing, EmptyWindowStillGetsItsFourCorners) {
    WindowStyle style;
    ASSERT_TRUE(style.Load(FileWith(StyleV1(4))));
    style.Draw(30, 30, 0, 0);
    EXPECT_EQ(ColorAt(26, 26), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(29, 29), Piece(WindowStyle::UpperLeft));
    EXPECT_EQ(ColorAt(30, 26), Piece(WindowStyle::UpperRight));
    EXPECT_EQ(ColorAt(30, 30), Piece(WindowStyle::LowerRight));
    EXPECT_EQ(ColorAt(26, 30), Piece(WindowStyle::LowerLeft));
    // Exactly 4 corner squares of 16 pixels; everything else is untouched.
    int coloured = 0;
    for (RGBA p : screen.Pixels())
        coloured += !(p == OpaqueBlack);
    EXPECT_EQ(coloured, 4 * 16);
}

TEST_F(WindowStyleDrawing, StyleWithoutImagesDrawsNothing) {
    WindowStyle never;
    never.Draw(10, 10, 20, 20);
    WindowStyle failed;
    ASSERT_TRUE(failed.Load(FileWith(StyleV1(4))));
    Bytes bad = StyleV1(4);
    bad[0] = 'x';
    EXPECT_FALSE(failed.Load(FileWith(bad)));
    failed.Draw(10, 10, 20, 20);
    for (RGBA p : screen.Pixels())
        ASSERT_EQ(Show(p), Show(OpaqueBlack));
}

TEST_F(WindowStyleDrawing, HugeWindowsOnlyTileWhatCanBeSeen) {
    WindowStyle style;
    ASSERT_TRUE(style.Load(FileWith(StyleV1(1))));
    // A billion one-pixel tiles each way would never finish; only the
    // screen's worth is drawn.
    style.Draw(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);
    style.Draw(-1000000, 5, 2000000000, 10);
    EXPECT_EQ(ColorAt(40, 10), Piece(WindowStyle::Background));
}

// A piece with no pixels loads and is simply not drawn; the rest of the
// window is drawn as usual.
TEST_F(WindowStyleDrawing, EmptyPiecesLoadAndAreNotDrawn) {
    struct Case {
        const char* what;
        int piece;
        PieceSize size;
        int x, y; // a pixel the piece would cover
    };
    const Case cases[] = {
        {"top edge without width", WindowStyle::Top, {0, 4}, 20, 18},
        {"top edge without height", WindowStyle::Top, {4, 0}, 20, 18},
        {"left edge without height", WindowStyle::Left, {4, 0}, 18, 20},
        {"right edge without width", WindowStyle::Right, {0, 4}, 40, 20},
        {"background without pixels", WindowStyle::Background, {0, 0}, 25, 25},
        {"corner without pixels", WindowStyle::LowerRight, {0, 0}, 41, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.Fill(OpaqueBlack);
        std::vector<PieceSize> sizes(9, PieceSize{4, 4});
        sizes[c.piece] = c.size;
        WindowStyle style;
        ASSERT_TRUE(style.Load(FileWith(StyleV2(sizes))));
        style.Draw(20, 20, 20, 20);
        EXPECT_EQ(ColorAt(c.x, c.y), Show(OpaqueBlack));
        const struct {
            int piece, x, y;
        } others[] = {{WindowStyle::UpperLeft, 17, 17},
                      {WindowStyle::Bottom, 25, 41},
                      {WindowStyle::Background, 30, 30}};
        for (const auto& other : others) {
            if (other.piece != c.piece) {
                EXPECT_EQ(ColorAt(other.x, other.y), Piece(other.piece)) << other.piece;
            }
        }
    }

    // A version-1 style with edge size 0 has nine empty pieces.
    screen.Fill(OpaqueBlack);
    WindowStyle empty;
    ASSERT_TRUE(empty.Load(FileWith(StyleV1(0))));
    empty.Draw(20, 20, 20, 20);
    for (RGBA p : screen.Pixels())
        ASSERT_EQ(Show(p), Show(OpaqueBlack));
}

TEST(WindowStyleLoad, RefusesSizesTheFileCannotHold) {
    Bytes out{'.', 'r', 'w', 's'};
    Put16(out, 2);
    out.resize(64, 0);
    Put16(out, 60000);
    Put16(out, 60000);
    out.resize(out.size() + 100, 0);
    WindowStyle style;
    EXPECT_FALSE(style.Load(FileWith(out)));
}

} // namespace
