// Frames drawn in screen bands, and in one band for a host that cannot mask
// rectangles, against the same frames drawn layer by layer, all through the
// real headless driver, on random scenes: layers of different sizes, some
// invisible, tiles opaque, empty, soft, mixed and animated, persons and
// doodads on every layer (some persons made, placed or hidden by scripts),
// crowds with many sprites on the same screen row and many more off the
// screen, colour masks, cameras off the tile grid and beyond the map, odd
// screen sizes and clipping rectangles.
#include "LayerByLayerFrame.h"
#include "map/MapEngineState.h"
#include "support/DriverHost.h"

#include <gtest/gtest.h>
#include <random>

using namespace talvex;
using namespace talvex::graphics;
using namespace talvex::map;
using namespace talvex::test;

namespace {

// Tile 0 empty, then opaque, soft, hard-edged and mixed tiles.
Tileset RandomTiles(std::mt19937& random, int tw, int th) {
    Tileset tileset;
    tileset.SetTileSize(tw, th);
    tileset.SetTileCount(13);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 2);
    for (int t = 0; t < tileset.TileCount(); ++t) {
        Tile& tile = tileset.TileAt(t);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                RGBA p{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                       static_cast<uint8_t>(byte(random)), 255};
                switch (t % 4) {
                case 0:
                    p.alpha = t == 0 ? 0 : 255;
                    break;
                case 1:
                    p.alpha = static_cast<uint8_t>(byte(random));
                    break;
                case 2:
                    p.alpha = (x + y) % 3 == 0 ? 0 : 255;
                    break;
                default:
                    p.alpha = kind(random) == 0 ? 0 : kind(random) == 1 ? 255 : byte(random);
                    break;
                }
                tile.At(x, y) = p;
            }
    }
    // Tiles 9 to 12 animate in a loop: soft, hard-edged, mixed, opaque.
    for (int t = 9; t <= 12; ++t) {
        Tile& tile = tileset.TileAt(t);
        tile.animated = true;
        tile.nextTile = t == 12 ? 9 : t + 1;
        tile.delay = t - 8;
    }
    return tileset;
}

void WriteSoftSpriteset(FakeHost& host, const std::string& name, int w, int h,
                        std::mt19937& random) {
    std::filesystem::create_directories(host.root + "/spritesets");
    Spriteset spriteset;
    spriteset.SetFrameSize(w, h);
    // The base is the lower half of the frame: (0, 16)-(15, 31) for a 16 × 32 sprite.
    spriteset.SetBase(SpritesetBase{0, h / 2, w - 1, h - 1});
    spriteset.Directions().resize(8);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& direction : spriteset.Directions()) {
        direction.emplace_back(w, h, 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                direction.back().At(x, y) =
                    RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                         static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
    }
    spriteset.Save(host.root + "/spritesets/" + name);
}

// The choices for one frame, made once so that both ways of drawing get the same ones. The clip
// fields are filled in every scene but used only when `clipped` is set.
struct Scene {
    int screenWidth, screenHeight;
    int cameraX, cameraY;
    RGBA mask;
    bool clipped;
    int clipX, clipY, clipWidth, clipHeight;
};

class BandedRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadHeadlessDriver(error)) << error;
    }
    void TearDown() override {
        video::SetClippingRectangle(0, 0, ::ScreenWidth(), ::ScreenHeight());
    }
};

TEST_F(BandedRender, GivesTheBytesOfTheLayerByLayerFrame) {
    DriverHost host("mapengine/BandedRender");
    std::mt19937 random(1234);
    auto in = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int tileSizes[][2] = {{16, 16}, {8, 8}, {32, 16}, {16, 8}, {7, 5}};
    const int screens[][2] = {{320, 240}, {200, 150}, {333, 211}, {640, 480}, {64, 48}};
    WriteSoftSpriteset(host, "small.rss", 16, 32, random);
    WriteSoftSpriteset(host, "large.rss", 48, 40, random);
    for (int sceneIndex = 0; sceneIndex < 60; ++sceneIndex) {
        SCOPED_TRACE("scene " + std::to_string(sceneIndex));
        // The first scenes have tiny tiles on many layers: a band then has
        // more blits than one call to the driver takes.
        const bool dense = sceneIndex < 2;
        const int denseTiles[2] = {4, 4};
        const int* tileSize = dense ? denseTiles : tileSizes[sceneIndex % 5];
        fixture::MapPlan plan;
        plan.tileset = RandomTiles(random, tileSize[0], tileSize[1]);
        int layers = dense ? 5 : in(1, 5);
        for (int l = 0; l < layers; ++l) {
            fixture::LayerPlan& layer =
                plan.AddLayer(dense ? 200 : in(3, 60), dense ? 150 : in(3, 50), 0);
            // Some layers wholly opaque (whole bands are then covered),
            // others mostly empty.
            const int shares[] = {0, 30, 90, 100, 100};
            int opaqueShare = dense ? 0 : shares[in(0, 4)];
            for (unsigned& cell : layer.cells)
                cell = static_cast<unsigned>(in(0, 99) < opaqueShare ? 4 * in(1, 2) : in(0, 13));
        }
        for (int p = in(0, 40); p > 0; --p)
            plan.AddPerson(static_cast<unsigned>(in(0, 900)), static_cast<unsigned>(in(0, 800)),
                           static_cast<unsigned>(in(0, layers - 1)), "p" + std::to_string(p),
                           in(0, 1) ? "small.rss" : "large.rss");
        // Every third scene: a crowd on a few rows (equal screen y: ties
        // drawn in list order), and many persons far from the screen.
        if (sceneIndex % 3 == 1) {
            const int rows[3] = {in(0, 800), in(0, 800), in(0, 800)};
            for (int p = 0; p < 60; ++p)
                plan.AddPerson(static_cast<unsigned>(in(0, 900)),
                               static_cast<unsigned>(rows[in(0, 2)]),
                               static_cast<unsigned>(in(0, layers - 1)), "crowd",
                               in(0, 1) ? "small.rss" : "large.rss");
            for (int p = 0; p < 300; ++p)
                plan.AddPerson(static_cast<unsigned>(in(0, 60000)),
                               static_cast<unsigned>(in(0, 60000)),
                               static_cast<unsigned>(in(0, layers - 1)), "far", "small.rss");
        }
        for (int d = in(0, 5); d > 0; --d)
            plan.AddDoodad(static_cast<unsigned>(in(0, 900)), static_cast<unsigned>(in(0, 800)),
                           static_cast<unsigned>(in(0, layers - 1)), "large.rss", "", false, 0);
        std::string name = "scene" + std::to_string(sceneIndex) + ".rmp";
        host.Write("maps/" + name, plan.Build());

        const auto& screen = screens[dense ? 3 : in(0, 4)];
        // Masks of alpha 0 and 255 take paths of their own.
        int alphaKind = in(0, 3);
        RGBA mask{static_cast<uint8_t>(in(0, 255)), static_cast<uint8_t>(in(0, 255)),
                  static_cast<uint8_t>(in(0, 255)),
                  static_cast<uint8_t>(alphaKind == 0   ? 0
                                       : alphaKind == 1 ? 255
                                                        : in(1, 254))};
        Scene scene{screen[0],     screen[1],    in(-50, 1000), in(-50, 900), mask,
                    in(0, 2) == 0, in(-20, 200), in(-20, 200),  in(0, 300),   in(0, 300)};
        SwitchResolution(scene.screenWidth, scene.screenHeight);
        MapEngineState engine(host);
        engine.ChangeMap(name);
        ASSERT_TRUE(engine.IsMapLoaded());
        for (int l = 0; l < layers; ++l)
            if (in(0, 3) == 0)
                engine.GetMap().SetLayerVisible(l, false);
        engine.View().SetColorMask(scene.mask, 0);
        engine.View().SetCameraPosition(scene.cameraX, scene.cameraY);
        engine.View().SetCentering(in(0, 3) == 0); // small maps centred on the screen
        for (int update = in(0, 12); update > 0; --update)
            engine.GetMap().UpdateTileAnimation();
        // Persons scripts make, place and hide, from a random stream of
        // their own so that the rest of every scene stays as it was.
        std::mt19937 scripted(static_cast<unsigned>(sceneIndex));
        auto byScript = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(scripted);
        };
        for (int p = byScript(0, 6); p > 0; --p)
            ASSERT_TRUE(engine.CreatePerson(
                "made" + std::to_string(p), byScript(0, 1) ? "small.rss" : "large.rss",
                byScript(0, 900), byScript(0, 800), byScript(0, layers - 1)));
        for (const char* prefix : {"p", "made"})
            for (int p = 1; p <= 40; ++p) {
                const std::string person = prefix + std::to_string(p);
                if (byScript(0, 2) == 0)
                    engine.Sprites().SetPersonVisible(person, false);
                if (byScript(0, 4) == 0)
                    engine.Sprites().SetPersonPosition(person, byScript(0, 900), byScript(0, 800),
                                                       byScript(0, layers - 1));
            }
        engine.Sprites().SetPersonVisible("crowd", false);

        // Whatever the screen held before must not matter either.
        std::vector<RGBA> noise(static_cast<size_t>(scene.screenWidth) * scene.screenHeight);
        for (RGBA& p : noise)
            p = RGBA{static_cast<uint8_t>(in(0, 255)), static_cast<uint8_t>(in(0, 255)),
                     static_cast<uint8_t>(in(0, 255)), 255};
        enum Way { Reference, Bands, OneBand };
        auto draw = [&](Way way) {
            video::SetClippingRectangle(0, 0, scene.screenWidth, scene.screenHeight);
            video::DirectBlit(0, 0, scene.screenWidth, scene.screenHeight, noise.data(), 1);
            if (scene.clipped)
                video::SetClippingRectangle(scene.clipX, scene.clipY, scene.clipWidth,
                                            scene.clipHeight);
            host.bands = way == Bands;
            if (way == Reference)
                DrawLayerByLayer(host, engine.GetMap(), engine.View());
            else
                engine.RenderMap();
            int clip[4];
            video::GetClippingRectangle(&clip[0], &clip[1], &clip[2], &clip[3]);
            return std::make_pair(ScreenPixels(), std::vector<int>(clip, clip + 4));
        };
        auto layerByLayer = draw(Reference);
        auto banded = draw(Bands);
        auto oneBand = draw(OneBand);
        EXPECT_TRUE(banded.first == layerByLayer.first);
        EXPECT_TRUE(oneBand.first == layerByLayer.first) << "one band";
        EXPECT_EQ(banded.second, layerByLayer.second) << "the clipping rectangle is restored";
    }
}

} // namespace
