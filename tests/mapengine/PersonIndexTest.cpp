// Persons found by name and by place while persons come and go (the map's,
// those scripts make and destroy, a map entered again), move, walk, change
// layers and hide: the name index against a search of the list in map
// order, and the sprites a frame draws against the frame drawn layer by
// layer.
#include "LayerByLayerFrame.h"
#include "MapEngineFixture.h"
#include "support/DriverHost.h"

#include <algorithm>
#include <random>
#include <set>

using namespace talvex;
using namespace talvex::map;
using namespace talvex::test;

namespace {

// The map's persons have the first four names, repeated; scripts make
// persons of any of the first eight (refused while a person has the name).
const char* const Names[] = {"a", "b", "c", "d", "m0", "m1", "m2", "m3", "nobody"};

// The person a command given by name reaches, or -1: the first in map
// order with that name.
int FirstNamed(const MapSprites& sprites, const std::string& name) {
    for (int i = 0; i < sprites.PersonCount(); ++i)
        if (sprites.Persons()[static_cast<size_t>(i)].entity->Name() == name)
            return i;
    return -1;
}

// The person whose queue a command by name lengthened, or -1.
int Reached(MapSprites& sprites, const std::string& name) {
    std::vector<size_t> before;
    for (const Person& person : sprites.Persons())
        before.push_back(person.queue.size());
    sprites.QueueCommand(name, 99, false); // a command that does nothing
    int reached = -1;
    for (size_t i = 0; i < before.size(); ++i)
        if (sprites.Persons()[i].queue.size() != before[i])
            reached = static_cast<int>(i);
    sprites.ClearCommandQueue(name);
    return reached;
}

// The sprite blits of a frame: those of images that are no tile's, and for
// the reference only those that meet the screen.
std::vector<Blit> SpriteBlits(const FakeHost& host, const Map& map, bool onScreenOnly) {
    std::set<video::Image> tiles;
    for (int t = 0; t < map.GetTileset().TileCount(); ++t)
        tiles.insert(map.TileImage(t));
    std::vector<Blit> sprites;
    for (const Blit& blit : host.blits)
        if (!tiles.count(blit.image) &&
            (!onScreenOnly || (blit.x < 320 && blit.x + 16 > 0 && blit.y < 240 && blit.y + 16 > 0)))
            sprites.push_back(blit);
    return sprites;
}

bool SameBlits(const std::vector<Blit>& a, const std::vector<Blit>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Blit& x, const Blit& y) {
        return x.image == y.image && x.x == y.x && x.y == y.y;
    });
}

} // namespace

class PersonIndex : public MapEngineTest {};

TEST_F(PersonIndex, FollowsPersonsThatComeGoMoveAndWalk) {
    // Images of their own for the tiles and sprites, to tell them apart.
    std::string error;
    ASSERT_TRUE(LoadHeadlessDriver(error)) << error;
    fixture::MapPlan plan = OpenMap(40, 40);
    plan.AddLayer(40, 40, 0);
    WriteSpriteset(host, "p.rss", SpritesetBase{0, 0, 15, 15});
    std::mt19937 random(77);
    auto in = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 40; ++i)
        plan.AddPerson(static_cast<unsigned>(in(0, 640)), static_cast<unsigned>(in(0, 640)), 0,
                       Names[in(0, 3)], "p.rss");
    Enter(plan);
    engine.View().SetCameraPosition(320, 320);
    MapSprites& sprites = engine.Sprites();
    EXPECT_FALSE(sprites.RemovePerson(-1));
    EXPECT_FALSE(sprites.RemovePerson(sprites.PersonCount()));
    size_t drawn = 0, hiddenOnScreen = 0;
    auto anyName = [&] { return std::string(Names[in(0, 7)]); };
    // Half the places scripts choose are about the screen, which shows map
    // pixels 160 to 479 across and 200 to 439 down.
    auto place = [&] { return in(0, 1) ? in(150, 490) : in(-100, 800); };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (in(0, 8)) {
        case 0:
            if (sprites.PersonCount() > 0) {
                ASSERT_TRUE(sprites.RemovePerson(in(0, sprites.PersonCount() - 1)));
            }
            break;
        case 1: { // a person back for an entity of the map that has none
            std::set<int> used;
            for (const Person& person : sprites.Persons())
                used.insert(person.entityIndex);
            std::vector<int> unused;
            for (int e = 0; e < engine.GetMap().EntityCount(); ++e)
                if (!used.count(e))
                    unused.push_back(e);
            if (unused.empty())
                break;
            Person person;
            person.entityIndex =
                unused[static_cast<size_t>(in(0, static_cast<int>(unused.size()) - 1))];
            person.entity =
                static_cast<const PersonEntity*>(&engine.GetMap().Entity(person.entityIndex));
            person.spriteset = sprites.Cache().Load("p.rss", host.OpenFile("spritesets/p.rss"));
            ASSERT_NE(person.spriteset, nullptr);
            sprites.AddPerson(std::move(person));
            break;
        }
        case 2: // anywhere, on the map or off it
            if (sprites.PersonCount() > 0)
                sprites.MovePerson(in(0, sprites.PersonCount() - 1), in(-100, 800), in(-100, 800));
            break;
        case 3: { // made by a script: refused while a person has the name
            const std::string name = anyName();
            const bool free = FirstNamed(sprites, name) < 0;
            ASSERT_EQ(engine.CreatePerson(name, "p.rss", place(), place(), in(0, 1)), free) << name;
            break;
        }
        case 4: { // destroyed by a script: the first with the name
            const std::string name = anyName();
            const int first = FirstNamed(sprites, name);
            const PersonEntity* gone = first < 0 ? nullptr : sprites.Persons()[first].entity;
            ASSERT_EQ(sprites.DestroyPerson(name), first >= 0) << name;
            for (const Person& person : sprites.Persons())
                ASSERT_NE(person.entity, gone);
            break;
        }
        case 5: { // placed by a script, perhaps on the other layer; off the map refused
            const std::string name = anyName();
            const int x = place(), y = place();
            const bool onMap = x >= 0 && y >= 0 && x < 640 && y < 640;
            ASSERT_EQ(sprites.SetPersonPosition(name, x, y, in(0, 1)),
                      onMap && FirstNamed(sprites, name) >= 0);
            break;
        }
        case 6:
            sprites.SetPersonVisible(anyName(), in(0, 2) == 0);
            break;
        case 7: // the map entered again: its own persons, none made
            if (in(0, 9) == 0) {
                Enter(plan);
                engine.View().SetCameraPosition(320, 320);
                for (const Person& person : sprites.Persons())
                    ASSERT_TRUE(person.visible && !person.made);
                ASSERT_EQ(sprites.PersonCount(), 40);
            }
            break;
        default:
            for (int i = 0; i < 20; ++i)
                sprites.QueueCommand(anyName(), CommandWalkNorth + in(0, 7), false);
            for (int i = in(1, 40); i > 0; --i)
                sprites.UpdatePersons();
            break;
        }
        for (const char* name : Names) {
            ASSERT_EQ(Reached(sprites, name), FirstNamed(sprites, name)) << name;
            ASSERT_EQ(sprites.PersonIndex(name), FirstNamed(sprites, name)) << name;
        }
        host.blits.clear();
        DrawLayerByLayer(host, engine.GetMap(), engine.View());
        std::vector<Blit> expected = SpriteBlits(host, engine.GetMap(), true);
        host.blits.clear();
        engine.View().RenderFrame();
        ASSERT_TRUE(SameBlits(SpriteBlits(host, engine.GetMap(), false), expected));
        // The reference leaves out exactly the hidden persons on the screen.
        size_t shown = 0;
        for (const Person& person : sprites.Persons()) {
            const Point at =
                engine.View().MapToScreen(person.entity->X() - 7, person.entity->Y() - 7);
            if (at.x < 320 && at.x + 16 > 0 && at.y < 240 && at.y + 16 > 0)
                ++(person.visible ? shown : hiddenOnScreen);
        }
        ASSERT_EQ(expected.size(), shown);
        drawn += expected.size();
    }
    EXPECT_GT(drawn, 600u * 5) << "sprites were on the screen";
    EXPECT_GT(hiddenOnScreen, 50u) << "hidden persons were on the screen";
}
