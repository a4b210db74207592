/*
 * Generates the scene's tiles, sprites and map plan from fixed seeds, so that every run and every
 * build draws the same pictures. SceneMap returns a plan that the caller builds and writes, while
 * WriteBallSprites saves its spriteset to disk itself. The persons of the plan name that
 * spriteset, so it has to be in the game folder before the map is loaded.
 */
#include "bench/SceneFiles.h"

#include "common/Spriteset.h"
#include "common/Tileset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace talvex::bench {

namespace {

// Tile 0 is empty; then ground tiles, and for the upper layers opaque
// tiles, partly transparent ones and ones whose pixels are each any of the
// three.
enum TileKind { Empty, Ground, Opaque, Partial, Mixed };
constexpr int TilesPerKind = 8;
// With eight tiles a kind, Ground starts at 1, Opaque at 9, Partial at 17 and Mixed at 25, which
// makes 33 tiles with the empty one. SceneTiles inverts this numbering, so the two must change
// together.
int FirstTile(TileKind kind) {
    return kind == Empty ? 0 : 1 + (kind - 1) * TilesPerKind;
}

Tileset SceneTiles() {
    Tileset tileset;
    tileset.SetTileSize(TileSide, TileSide);
    tileset.SetTileCount(1 + 4 * TilesPerKind);
    std::mt19937 random(19);
    auto byte = [&](std::mt19937& r) { return SceneDraw(r, 0, 255); };
    // Leaves out 0 and 255, so a partly transparent pixel is never fully clear or fully opaque.
    auto partial = [&](std::mt19937& r) { return SceneDraw(r, 1, 254); };
    auto third = [&](std::mt19937& r) { return SceneDraw(r, 0, 2); };
    for (int t = 0; t < tileset.TileCount(); ++t) {
        // Tiles 1 to 8 give Ground, tile 9 gives 1 + 8 / 8 = 2, Opaque, and tile 32 gives 1 + 31 /
        // 8 = 4, Mixed.
        TileKind kind = t == 0 ? Empty : static_cast<TileKind>(1 + (t - 1) / TilesPerKind);
        Tile& tile = tileset.TileAt(t);
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x) {
                // Braces evaluate their values from left to right, so the colours take the random
                // numbers in the same order on every compiler.
                RGBA p{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                       static_cast<uint8_t>(byte(random)), 255};
                const TileKind mixed[] = {Empty, Opaque, Partial};
                TileKind pixel = kind == Mixed ? mixed[third(random)] : kind;
                if (pixel == Empty)
                    p.alpha = 0;
                else if (pixel == Partial)
                    p.alpha = static_cast<uint8_t>(partial(random));
                tile.At(x, y) = p;
            }
    }
    return tileset;
}

} // namespace

void WriteBallSprites(const std::string& gameFolder) {
    std::filesystem::create_directories(gameFolder + "/spritesets");
    Spriteset spriteset;
    spriteset.SetFrameSize(SpriteSide, SpriteSide);
    spriteset.SetBase(SpritesetBase{8, 24, 23, 31});
    spriteset.Directions().resize(8);
    std::mt19937 random(23);
    auto byte = [&](std::mt19937& r) { return SceneDraw(r, 0, 255); };
    for (auto& direction : spriteset.Directions()) {
        direction.emplace_back(SpriteSide, SpriteSide, 8);
        SpritesetFrame& frame = direction.back();
        for (int y = 0; y < SpriteSide; ++y)
            for (int x = 0; x < SpriteSide; ++x) {
                // A disc with a soft rim.
                double d = std::hypot(x - 15.5, y - 15.5);
                // Opaque up to 13 pixels from the centre, clear beyond 16 and a straight ramp
                // between: at 14.5 the result is 0.5, stored as alpha 128.
                double a = d < 13 ? 1.0 : d > 16 ? 0.0 : (16 - d) / 3;
                frame.At(x, y) =
                    RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                         static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(a * 255 + 0.5)};
            }
    }
    spriteset.Save(gameFolder + "/spritesets/ball.rss");
}

test::fixture::MapPlan SceneMap(int scatterWidth, int scatterHeight, int persons) {
    test::fixture::MapPlan plan;
    plan.tileset = SceneTiles();
    std::mt19937 random(29);
    auto variant = [&](std::mt19937& r) { return SceneDraw(r, 0, TilesPerKind - 1); };
    auto kind = [&](std::mt19937& r) { return SceneDraw(r, 0, 3); };
    // Each kind is equally likely. Empty cells give a quarter of the pixels and Mixed ones a
    // further twelfth, so a third are transparent; the same sum holds for opaque and partial.
    const TileKind upper[] = {Empty, Opaque, Partial, Mixed};
    for (int layer = 0; layer < 4; ++layer) {
        test::fixture::LayerPlan& l = plan.AddLayer(MapSide, MapSide, 0);
        for (unsigned& cell : l.cells) {
            TileKind k = layer == 0 ? Ground : upper[kind(random)];
            cell = static_cast<unsigned>(FirstTile(k) + (k == Empty ? 0 : variant(random)));
        }
    }
    auto x = [&](std::mt19937& r) {
        // For a width of 0 the upper end would be -1 and SceneDraw would take a remainder by zero;
        // the max keeps the range at the single value 0.
        return SceneDraw(r, -scatterWidth / 2, std::max(0, scatterWidth / 2 - 1));
    };
    auto y = [&](std::mt19937& r) {
        return SceneDraw(r, -scatterHeight / 2, std::max(0, scatterHeight / 2 - 1));
    };
    for (int i = 0; i < persons; ++i) {
        // Drawn whether or not they scatter, so the map's cells are the
        // same in every form.
        int dx = x(random), dy = y(random);
        // The offset may be negative, but the sum must not be, as it is cast to unsigned. The
        // layer goes round 0 to 3, so 200 persons put 50 on each.
        plan.AddPerson(static_cast<unsigned>(SceneStartX + dx),
                       static_cast<unsigned>(SceneStartY + dy), static_cast<unsigned>(i % 4),
                       "ball" + std::to_string(i), "ball.rss");
    }
    plan.startX = SceneStartX;
    plan.startY = SceneStartY;
    return plan;
}

} // namespace talvex::bench
