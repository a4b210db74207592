#include "common/Tile.h"

namespace talvex {

Tile::Tile() : Surface(16, 16) {
    FillOpaqueBlack();
    OnSizeChanged(0, 0);
}

bool Tile::IsObstructed(int x, int y) const {
    if (x < 0 || y < 0 || x >= obstructionWidth_ || y >= obstructionHeight_)
        return false;
    return obstruction_[static_cast<size_t>(y) * obstructionWidth_ + x] != 0;
}

void Tile::SetObstructed(int x, int y, bool obstructed) {
    if (x < 0 || y < 0 || x >= obstructionWidth_ || y >= obstructionHeight_)
        return;
    obstruction_[static_cast<size_t>(y) * obstructionWidth_ + x] = obstructed ? 1 : 0;
}

// Rebuilds the map at the picture's new size; the shared top-left area
// keeps its bytes. The old map's own size is used for the copy, so a map
// that had fallen out of step is still read only inside itself.
void Tile::OnSizeChanged(int oldWidth, int oldHeight) {
    (void)oldWidth;
    (void)oldHeight;
    int width = Width();
    int height = Height();
    std::vector<uint8_t> rebuilt(static_cast<size_t>(width) * height, 0);
    int sharedWidth = width < obstructionWidth_ ? width : obstructionWidth_;
    int sharedHeight = height < obstructionHeight_ ? height : obstructionHeight_;
    for (int y = 0; y < sharedHeight; ++y) {
        for (int x = 0; x < sharedWidth; ++x)
            rebuilt[static_cast<size_t>(y) * width + x] =
                obstruction_[static_cast<size_t>(y) * obstructionWidth_ + x];
    }
    obstruction_ = std::move(rebuilt);
    obstructionWidth_ = width;
    obstructionHeight_ = height;
}

} // namespace talvex
