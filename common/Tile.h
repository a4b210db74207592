#pragma once
// One tile of a tileset: a picture, its animation data and a per-pixel
// obstruction map that always has the picture's size.
#include "common/Surface.h"

#include <cstdint>
#include <vector>

namespace talvex {

class Tile : public Surface {
public:
    // 16 × 16, opaque black, not animated, nothing obstructed.
    Tile();

    bool animated = false;
    int32_t nextTile = 0;
    int32_t delay = 0;
    bool reservedFlag = false;

    // Points outside the map read as not obstructed and are not written.
    bool IsObstructed(int x, int y) const;
    void SetObstructed(int x, int y, bool obstructed);
    int ObstructionWidth() const { return obstructionWidth_; }
    int ObstructionHeight() const { return obstructionHeight_; }
    // Row by row, ObstructionWidth() × ObstructionHeight() bytes.
    uint8_t* Obstruction() { return obstruction_.data(); }
    const uint8_t* Obstruction() const { return obstruction_.data(); }

protected:
    void OnSizeChanged(int oldWidth, int oldHeight) override;

private:
    std::vector<uint8_t> obstruction_;
    int obstructionWidth_ = 0;
    int obstructionHeight_ = 0;
};

} // namespace talvex
