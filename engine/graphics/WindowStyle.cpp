#include "graphics/WindowStyle.h"

#include "common/image/ByteSource.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace talvex::graphics {

namespace {

constexpr size_t HeaderSize = 64;

// Pixels are read before the piece is sized, so a size larger than the
// file costs nothing.
bool ReadPiece(std::FILE* file, int width, int height, Surface& piece) {
    std::vector<uint8_t> data;
    if (!ReadExactly(file, static_cast<size_t>(width) * height * 4, data))
        return false;
    piece.ResizeCanvas(width, height);
    if (piece.Width() != width || piece.Height() != height)
        return false;
    if (!data.empty())
        std::memcpy(piece.Pixels(), data.data(), data.size());
    return true;
}

// The tiles i = 0 .. length / tile (both included) start at start + i * tile.
// Narrows that to the tiles that can touch [visibleStart, visibleEnd);
// false when none can (or the piece has no size to tile with).
bool VisibleTiles(long long start, long long length, long long tile, long long visibleStart,
                  long long visibleEnd, long long& first, long long& last) {
    if (tile <= 0)
        return false;
    first = 0;
    last = length / tile; // truncates toward zero, like the drawing rule
    if (visibleStart > start)
        first = std::max(first, (visibleStart - start) / tile);
    if (visibleEnd <= start)
        return false;
    last = std::min(last, (visibleEnd - start - 1) / tile);
    return first <= last;
}

// Positions far outside the screen are computed in 64 bits and handed to
// the driver clamped, so no coordinate arithmetic can overflow.
int Clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

WindowStyle::WindowStyle() = default;
WindowStyle::~WindowStyle() = default;

bool WindowStyle::Load(FilePtr file) {
    for (ImageHandle& image : images_)
        image.reset();
    loaded_ = false;
    if (!file)
        return false;
    std::vector<uint8_t> header;
    if (!ReadExactly(file.get(), HeaderSize, header) || std::memcmp(header.data(), ".rws", 4) != 0)
        return false;
    const int version = LoadU16(header.data() + 4);
    const int edgeSize = header[6];
    if (version != 1 && version != 2)
        return false;

    std::array<Surface, PieceCount> pieces;
    for (Surface& piece : pieces) {
        int width = edgeSize;
        int height = edgeSize;
        if (version == 2) {
            std::vector<uint8_t> size;
            if (!ReadExactly(file.get(), 4, size))
                return false;
            width = LoadU16(size.data());
            height = LoadU16(size.data() + 2);
            if (width > MaxSurfaceSide || height > MaxSurfaceSide)
                return false;
        }
        if (!ReadPiece(file.get(), width, height, piece))
            return false;
    }
    file.reset();
    pieces_ = std::move(pieces);

    // A piece without pixels gets no image: there is nothing to draw of it.
    for (int i = 0; i < PieceCount; ++i) {
        if (pieces_[i].Width() == 0 || pieces_[i].Height() == 0)
            continue;
        images_[i].reset(
            video::CreateImage(pieces_[i].Width(), pieces_[i].Height(), pieces_[i].Pixels()));
        if (!images_[i]) {
            for (ImageHandle& image : images_)
                image.reset();
            return false;
        }
    }
    loaded_ = true;
    return true;
}

void WindowStyle::Draw(int x, int y, int width, int height) {
    // Never loaded, or the last load failed: there is nothing to draw with.
    if (!loaded_)
        return;
    int clipX, clipY, clipWidth, clipHeight;
    video::GetClippingRectangle(&clipX, &clipY, &clipWidth, &clipHeight);
    const long long screenWidth = ScreenWidth();
    const long long screenHeight = ScreenHeight();

    // Tiles `piece` over the area (ax, ay, aw, ah) clipped to itself, in
    // columns when `across` and in rows when `down`. Tiles that cannot
    // touch the visible part of the area are not blitted at all.
    auto tile = [&](Piece piece, long long ax, long long ay, long long aw, long long ah,
                    bool across, bool down) {
        const Surface& surface = pieces_[piece];
        const long long tw = surface.Width();
        const long long th = surface.Height();
        if (!images_[piece] || (across && tw <= 0) || (down && th <= 0))
            return;
        video::SetClippingRectangle(Clamp(ax), Clamp(ay), Clamp(aw), Clamp(ah));
        long long firstI = 0, lastI = 0, firstJ = 0, lastJ = 0;
        if (across && !VisibleTiles(ax, aw, tw, std::max(ax, 0LL), std::min(ax + aw, screenWidth),
                                    firstI, lastI))
            return;
        if (down && !VisibleTiles(ay, ah, th, std::max(ay, 0LL), std::min(ay + ah, screenHeight),
                                  firstJ, lastJ))
            return;
        for (long long j = firstJ; j <= lastJ; ++j)
            for (long long i = firstI; i <= lastI; ++i)
                video::BlitImage(images_[piece].get(), Clamp(ax + i * tw), Clamp(ay + j * th));
    };

    const long long X = x, Y = y, W = width, H = height;
    tile(Background, X, Y, W, H, true, true);
    tile(Top, X, Y - pieces_[Top].Height(), W, pieces_[Top].Height(), true, false);
    tile(Bottom, X, Y + H, W, pieces_[Bottom].Height(), true, false);
    tile(Left, X - pieces_[Left].Width(), Y, pieces_[Left].Width(), H, false, true);
    tile(Right, X + W, Y, pieces_[Right].Width(), H, false, true);
    video::SetClippingRectangle(clipX, clipY, clipWidth, clipHeight);

    video::BlitImage(images_[UpperLeft].get(), Clamp(X - pieces_[UpperLeft].Width()),
                     Clamp(Y - pieces_[UpperLeft].Height()));
    video::BlitImage(images_[UpperRight].get(), Clamp(X + W),
                     Clamp(Y - pieces_[UpperRight].Height()));
    video::BlitImage(images_[LowerRight].get(), Clamp(X + W), Clamp(Y + H));
    video::BlitImage(images_[LowerLeft].get(), Clamp(X - pieces_[LowerLeft].Width()), Clamp(Y + H));
}

} // namespace talvex::graphics
