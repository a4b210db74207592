// The camera, the cells a frame visits, sprite draw order and the colour
// mask.
#include "MapEngineFixture.h"

#include <algorithm>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

using fixture::MapPlan;

// Enters small built maps, runs single frames or updates, and checks what the view computed
// against what the host recorded. RenderFrame appends to the host's blit and mask lists, so tests
// clear a list before the frame they want to measure. Positions follow from a 320 × 240 screen
// centred on the clamped camera, with tiles of 16 pixels. SpritesOnLayer gives the sorted sprites
// without drawing them, which lets order and pictures be checked apart from the blits.
class Render : public MapEngineTest {};

// The camera at (800, 808) lies in cell (50, 50). The screen alone spans 20 × 15 cells; the
// visited range of 24 × 18 reaches past it on every side.
TEST_F(Render, VisitsTheCellsAroundTheCamera) {
    Enter(OpenMap(100, 100, 800, 808));
    const Rect cells = engine.View().VisibleCells();
    EXPECT_EQ(cells.x, 50 - 12);
    EXPECT_EQ(cells.Right() - 1, 50 + 11);
    EXPECT_EQ(cells.y, 50 - 9);
    EXPECT_EQ(cells.Bottom() - 1, 50 + 8);
    host.blits.clear();
    engine.View().RenderFrame();
    // One layer, no sprites and no skipped tiles, so there is one blit for each visited cell.
    EXPECT_EQ(host.blits.size(), 24u * 18u);
    // Tile (50, 50) is drawn at the screen centre, less the camera's
    // offset within its tile.
    bool found = std::any_of(host.blits.begin(), host.blits.end(),
                             [](const Blit& b) { return b.x == 160 && b.y == 112; });
    EXPECT_TRUE(found);
    // Cleared to opaque black first, the colour mask last.
    ASSERT_EQ(host.masks.size(), 2u);
    EXPECT_EQ(host.masks[0], OpaqueBlack);
    // The mask is applied even when it is fully transparent.
    EXPECT_EQ(host.masks[1], (RGBA{0, 0, 0, 0}));
}

TEST_F(Render, CameraIsClampedToTheMap) {
    Enter(OpenMap(100, 100));
    engine.View().SetCameraPosition(0, 0);
    EXPECT_EQ(engine.View().GetCamera().x, 160);
    EXPECT_EQ(engine.View().GetCamera().y, 120);
    EXPECT_EQ(engine.View().MapToScreen(0, 0).x, 0);
    engine.View().SetCameraPosition(100000, 100000);
    EXPECT_EQ(engine.View().GetCamera().x, 1600 - 160);
    EXPECT_EQ(engine.View().GetCamera().y, 1600 - 120);
    // Clamping happens when the camera is read, not when it is set.
    EXPECT_EQ(engine.View().CameraSetting().x, 100000); // the stored camera is left alone
}

// The map is 160 pixels square, smaller than the screen, so the two camera limits cross: across,
// at least 160 but at most 160 - 160 = 0. The upper limit wins, which leaves the empty space at
// the left and top.
TEST_F(Render, SmallMapLinesUpWithTheBottomRightCorner) {
    Enter(OpenMap(10, 10));
    EXPECT_EQ(engine.View().GetCamera().x, 0);
    EXPECT_EQ(engine.View().GetCamera().y, 40);
    host.blits.clear();
    engine.View().RenderFrame();
    ASSERT_EQ(host.blits.size(), 100u);
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (const Blit& b : host.blits) {
        minX = std::min(minX, b.x);
        minY = std::min(minY, b.y);
        maxX = std::max(maxX, b.x);
        maxY = std::max(maxY, b.y);
    }
    EXPECT_EQ(minX, 160);
    // Map row 0 lands at 0 - 40 + 120 = 80.
    EXPECT_EQ(minY, 80);
    EXPECT_EQ(maxX + 16, 320);
    EXPECT_EQ(maxY + 16, 240);
}

TEST_F(Render, TilesOutsideTheTilesetAreNotDrawnAndInvisibleLayersShowOnlySprites) {
    MapPlan plan = OpenMap(2, 1);
    // Cell value 500 lies past the end of the tileset; it is skipped without an error.
    plan.layers[0].cells = {0, 500};
    fixture::LayerPlan& top = plan.AddLayer(2, 1, 2);
    top.flags = 1;
    WriteSpriteset(host, "p.rss", SpritesetBase{0, 0, 4, 8});
    plan.AddPerson(10, 12, 1, "OnTop", "p.rss");
    Enter(plan);
    host.blits.clear();
    engine.View().RenderFrame();
    // One tile of layer 0 and the person on the invisible layer 1.
    ASSERT_EQ(host.blits.size(), 2u);
    std::vector<DrawEntry> sprites = engine.View().SpritesOnLayer(1);
    ASSERT_EQ(sprites.size(), 1u);
    Point at = engine.View().MapToScreen(10, 12);
    EXPECT_EQ(sprites[0].x, at.x);
    // The hot spot is the centre of the base rectangle (0, 0, 4, 8). An entry keeps it apart from
    // the position, and it is subtracted only when blitting.
    EXPECT_EQ(sprites[0].hx, 2);
    EXPECT_EQ(sprites[0].hy, 4);
    EXPECT_EQ(host.blits[1].x, at.x - 2);
    EXPECT_EQ(host.blits[1].y, at.y - 4);
}

TEST_F(Render, FullyTransparentTilesAreSkipped) {
    MapPlan plan = OpenMap(3, 1);
    plan.layers[0].cells = {0, 2, 1};
    // The colour is not zero, so alpha alone must decide that the tile is blank.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            plan.tileset.TileAt(2).At(x, y) = RGBA{9, 9, 9, 0};
    plan.tileset.TileAt(1).At(5, 5).alpha = 0; // partly transparent: drawn
    Enter(plan);
    EXPECT_TRUE(engine.GetMap().IsTileBlank(2));
    EXPECT_FALSE(engine.GetMap().IsTileBlank(1));
    host.blits.clear();
    engine.View().RenderFrame();
    EXPECT_EQ(host.blits.size(), 2u);
}

TEST_F(Render, SpritesAreDrawnInScreenOrder) {
    MapPlan plan = OpenMap(20, 20, 50, 60);
    WriteSpriteset(host, "p.rss", SpritesetBase{0, 0, 0, 0});
    plan.AddPerson(10, 90, 0, "Low", "p.rss");
    plan.AddPerson(20, 30, 0, "High", "p.rss");
    plan.AddPerson(30, 60, 0, "Level", "p.rss"); // same y as the leader
    plan.AddDoodad(40, 10, 0, "p.rss", "", false, 0);
    engine.Sprites().AddPartyCharacter("p.rss");
    Enter(plan);
    std::vector<DrawEntry> sprites = engine.View().SpritesOnLayer(0);
    ASSERT_EQ(sprites.size(), 5u);
    std::vector<int> xs;
    // Turns screen x back into map x, which differs for each sprite and so identifies it.
    for (const DrawEntry& entry : sprites)
        xs.push_back(engine.View().GetCamera().x - 160 + entry.x);
    // Doodad (y 10), High (30), leader then Level (both 60, list order), Low.
    EXPECT_EQ(xs, (std::vector<int>{40, 20, 50, 30, 10}));
    EXPECT_TRUE(engine.View().SpritesOnLayer(1).empty());
}

TEST_F(Render, ColourMaskFadesOverMapUpdates) {
    Enter(OpenMap(4, 4));
    engine.View().SetColorMask(RGBA{200, 101, 50, 255}, 1000);
    for (int update = 1; update <= 31; ++update)
        engine.View().UpdateColorMask();
    // Half way from transparent to the target, with fractions cut off: 101 gives 50 and 255 gives
    // 127.
    EXPECT_EQ(engine.View().CurrentColorMask(), (RGBA{100, 50, 25, 127}));
    for (int update = 32; update <= 59; ++update)
        engine.View().UpdateColorMask();
    // A fade of 1000 ms takes 60 updates: the target is not yet reached after 59.
    EXPECT_NE(engine.View().CurrentColorMask(), (RGBA{200, 101, 50, 255}));
    engine.View().UpdateColorMask();
    EXPECT_EQ(engine.View().CurrentColorMask(), (RGBA{200, 101, 50, 255}));
    // Under 17 ms there is no fade at all: the mask stays.
    engine.View().SetColorMask(RGBA{0, 0, 0, 0}, 10);
    for (int update = 0; update < 5; ++update)
        engine.View().UpdateColorMask();
    EXPECT_EQ(engine.View().CurrentColorMask(), (RGBA{200, 101, 50, 255}));
    host.masks.clear();
    engine.View().RenderFrame();
    EXPECT_EQ(host.masks.back(), (RGBA{200, 101, 50, 255}));
}

TEST_F(Render, PersonPictureFollowsStepsAndDirection) {
    MapPlan plan = OpenMap(20, 20);
    WriteSpriteset(host, "p.rss", SpritesetBase{0, 0, 0, 0}, 3, 2);
    plan.AddPerson(50, 50, 0, "Walker", "p.rss");
    Enter(plan);
    // A reference, not a copy, so the checks below see the direction and steps as the updates
    // leave them.
    const Person& walker = engine.Sprites().Persons()[0];
    // Direction 4 does not exist in this spriteset: nothing to draw, no fault.
    EXPECT_EQ(engine.View().SpritesOnLayer(0)[0].image, nullptr);
    // Queued as immediate, the turn takes no update of its own: 17 updates carry out this command
    // and all 17 steps. Walking south leaves the direction at 1.
    engine.Sprites().QueueCommand("Walker", CommandFaceNorth + 1, true);
    for (int i = 0; i < 17; ++i)
        engine.Sprites().QueueCommand("Walker", CommandWalkSouth, false);
    for (int i = 0; i < 17; ++i)
        engine.Sprites().UpdatePersons();
    ASSERT_EQ(walker.direction, 1);
    ASSERT_EQ(walker.steps, 17); // frame (17 / 8) mod 2 = 0
    EXPECT_EQ(engine.View().SpritesOnLayer(0)[0].image, walker.spriteset->FrameImage(1, 0));
}
