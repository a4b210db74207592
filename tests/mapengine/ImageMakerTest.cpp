// The map engine's driver images come from its host and go back to it: tile
// images when their map is left, sprite frames when the last sprite using
// the spriteset goes, everything when the engine ends.
#include "map/MapEngineState.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;
using namespace talvex::video;

namespace {

// Hands out images that are addresses of its own tokens and checks that
// each comes back once.
class ImageHost : public FakeHost {
public:
    ImageHost() : FakeHost("mapengine/ImageMaker") {}

    std::map<Image, std::unique_ptr<char>> live;
    int made = 0;
    int wrongReturns = 0; // images given back that are not live here

    // Every image blitted so far is one this host holds.
    bool BlitsUseLiveImages() const {
        for (const Blit& blit : blits)
            if (!live.count(blit.image))
                return false;
        return true;
    }

protected:
    Image CreateImage(int, int, const RGBA*) override {
        auto token = std::make_unique<char>();
        Image image = reinterpret_cast<Image>(token.get());
        live[image] = std::move(token);
        ++made;
        return image;
    }
    void DestroyImage(Image image) override { wrongReturns += live.erase(image) == 1 ? 0 : 1; }
};

// A map of `tiles` tiles, 16 pixels each, with a person using `spriteset`
// when it is not empty.
fixture::MapPlan MapOf(int tiles, const std::string& spriteset) {
    fixture::MapPlan plan;
    plan.AddLayer(4, 4, 0);
    plan.tileset = fixture::PlainTiles(tiles);
    if (!spriteset.empty())
        plan.AddPerson(32, 32, 0, "Ann", spriteset);
    return plan;
}

} // namespace

TEST(MapImages, GoBackToTheHostThatMadeThemWhenTheirOwnerGoes) {
    ImageHost host;
    WriteSpriteset(host, "hero.rss", SpritesetBase{0, 0, 15, 15}, 8, 1);   // 8 frames
    WriteSpriteset(host, "person.rss", SpritesetBase{0, 0, 15, 15}, 8, 2); // 16 frames
    host.Write("maps/first.rmp", MapOf(4, "person.rss").Build());
    host.Write("maps/second.rmp", MapOf(3, "").Build());
    {
        MapEngineState engine(host);
        engine.Sprites().AddPartyCharacter("hero.rss");
        EXPECT_EQ(host.live.size(), 8u);

        engine.ChangeMap("first.rmp");
        ASSERT_TRUE(engine.IsMapLoaded());
        EXPECT_EQ(host.live.size(), 8u + 4u + 16u);
        engine.RenderMap();
        EXPECT_FALSE(host.blits.empty());
        EXPECT_TRUE(host.BlitsUseLiveImages());

        // The first map's tiles and its person's frames go back; the
        // party's frames stay.
        engine.ChangeMap("second.rmp");
        ASSERT_TRUE(engine.IsMapLoaded());
        EXPECT_EQ(host.live.size(), 8u + 3u);
        host.blits.clear();
        engine.RenderMap();
        EXPECT_FALSE(host.blits.empty());
        EXPECT_TRUE(host.BlitsUseLiveImages());
    }
    EXPECT_TRUE(host.live.empty());
    EXPECT_EQ(host.made, 8 + 4 + 16 + 3);
    EXPECT_EQ(host.wrongReturns, 0);
}

TEST(MapImages, MovedMapGivesItsImagesBackOnce) {
    ImageHost host;
    host.Write("maps/plain.rmp", MapOf(5, "").Build());
    {
        Map loaded;
        ASSERT_TRUE(loaded.Load(host.OpenFile("maps/plain.rmp"), host));
        EXPECT_EQ(host.live.size(), 5u);
        Map moved(std::move(loaded));
        Map assigned;
        ASSERT_TRUE(assigned.Load(host.OpenFile("maps/plain.rmp"), host));
        EXPECT_EQ(host.live.size(), 10u);
        assigned = std::move(moved); // the images assigned held go back now
        EXPECT_EQ(host.live.size(), 5u);
        EXPECT_NE(assigned.TileImage(4), nullptr);
        EXPECT_TRUE(host.live.count(assigned.TileImage(4)));
    }
    EXPECT_TRUE(host.live.empty());
    EXPECT_EQ(host.wrongReturns, 0);
}
