#include "TileVariants.h"

#include <cmath>
#include <vector>

namespace talvex::tiled {

TileVariants::Key TileVariants::KeyOf(int tile, const TileLook& look) const {
    return Key{tile, look.flips, std::llround(look.opacity * 1e6), look.tint};
}

MapTileData TileVariants::Made(const MapTileData& source, const TileLook& look) const {
    const int w = tileset_.tileWidth, h = tileset_.tileHeight;
    MapTileData out = source;
    // Tiled turns a tile by flipping it across its diagonal first, then
    // horizontally, then vertically.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            if (look.flips & FlipDiagonal)
                std::swap(tx, ty);
            if (look.flips & FlipHorizontal)
                tx = w - 1 - tx;
            if (look.flips & FlipVertical)
                ty = h - 1 - ty;
            size_t from = static_cast<size_t>(y) * w + x, to = static_cast<size_t>(ty) * w + tx;
            out.pixels[to] = source.pixels[from];
            out.obstruction[to] = source.obstruction[from];
        }
    if (look.opacity >= 1 && look.tint.Plain())
        return out;
    // A tint multiplies each colour channel by the tint's; the tint's alpha
    // and the layer's opacity scale the alpha.
    const double red = look.tint.red / 255.0, green = look.tint.green / 255.0,
                 blue = look.tint.blue / 255.0;
    const double alpha = look.tint.alpha / 255.0 * look.opacity;
    auto scale = [](uint8_t value, double factor) {
        return static_cast<uint8_t>(std::lround(value * factor));
    };
    for (RGBA& p : out.pixels) {
        p.red = scale(p.red, red);
        p.green = scale(p.green, green);
        p.blue = scale(p.blue, blue);
        p.alpha = scale(p.alpha, alpha);
    }
    return out;
}

int TileVariants::Get(int tile, const TileLook& look) {
    if (look.Plain())
        return tile;
    // Copy the tile and, when it is animated, the frames after it until
    // the chain comes back to a frame already copied with this look.
    std::vector<int> copied;
    for (int t = tile; made_.find(KeyOf(t, look)) == made_.end();) {
        made_[KeyOf(t, look)] = static_cast<int>(tileset_.tiles.size());
        MapTileData variant = Made(tileset_.tiles[t], look);
        tileset_.tiles.push_back(std::move(variant));
        copied.push_back(t);
        if (!tileset_.tiles[t].animated)
            break;
        t = tileset_.tiles[t].nextTile;
    }
    for (int t : copied)
        if (tileset_.tiles[t].animated)
            tileset_.tiles[made_[KeyOf(t, look)]].nextTile =
                made_[KeyOf(tileset_.tiles[t].nextTile, look)];
    return made_[KeyOf(tile, look)];
}

} // namespace talvex::tiled
