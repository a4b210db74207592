// The converter library on its own: every file it reads goes through the
// TiledFiles it is given, by paths resolved and normalised against the file
// that names them.
#include "common/tiled/TiledImport.h"

#include "MapimportFixture.h"
#include "ToolRunner.h"
#include "common/FileHandle.h"
#include "map/Map.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::tiled;
using namespace talvex::test;

using nlohmann::json;

namespace {

// Serves files from a folder, as a game package's sandbox would: a path that
// leaves the folder or is absolute is refused. Records what was asked for.
class SandboxFiles : public TiledFiles {
public:
    explicit SandboxFiles(std::string root) : root_(std::move(root)) {}
    FilePtr Open(const std::string& path) override {
        asked.push_back(path);
        if (path.empty() || path[0] == '/' || path.compare(0, 2, "..") == 0)
            return nullptr;
        return FilePtr(std::fopen((root_ + "/" + path).c_str(), "rb"));
    }
    std::vector<std::string> asked;

private:
    std::string root_;
};

TEST(TiledImport, ReadsEveryFileThroughTheGivenFilesByNormalisedPaths) {
    std::string dir = ScratchDir("tiled-sandbox");
    std::filesystem::create_directories(dir + "/maps");
    std::filesystem::create_directories(dir + "/tilesets/art");
    WriteTilesetImage(dir + "/tilesets/art");
    json map = TiledJsonMap();
    json tileset = map["tilesets"][0];
    tileset.erase("firstgid");
    tileset["image"] = "./art/../art/tiles.png";
    WriteText(dir + "/tilesets/town.tsj", tileset.dump());
    map["tilesets"][0] = json{{"firstgid", 1}, {"source", "../maps/../tilesets/town.tsj"}};
    WriteText(dir + "/maps/town.tmj", map.dump());

    SandboxFiles files(dir);
    std::vector<std::string> warnings;
    Result<std::vector<uint8_t>> rmp =
        ImportTiledMap("maps/town.tmj", files, TiledImportOptions(), warnings);
    ASSERT_TRUE(rmp) << rmp.Error();
    EXPECT_EQ(files.asked, (std::vector<std::string>{"maps/town.tmj", "tilesets/town.tsj",
                                                     "tilesets/art/tiles.png"}));

    // The same map written by the tool from the same files gives the same bytes.
    WriteTilesetImage(dir + "/maps");
    WriteText(dir + "/maps/embedded.tmj", TiledJsonMap().dump());
    ASSERT_EQ(RunTool("mapimport", {"--quiet", dir + "/maps/embedded.tmj", dir + "/e.rmp"}).status,
              0);
    EXPECT_EQ(*rmp, ReadBytes(dir + "/e.rmp"));

    // A tileset above the sandbox's root is asked for with its "..", and refused.
    map["tilesets"][0]["source"] = "../../town.tsj";
    WriteText(dir + "/maps/outside.tmj", map.dump());
    files.asked.clear();
    Result<std::vector<uint8_t>> outside =
        ImportTiledMap("maps/outside.tmj", files, TiledImportOptions(), warnings);
    EXPECT_FALSE(outside);
    EXPECT_EQ(files.asked.back(), "../town.tsj");
    EXPECT_EQ(outside.Error(), "tileset ../town.tsj cannot be read");
}

// Maps the fuzzer found: every one either converts to a map the engine
// reads, or is refused with a message, never a crash or a map the engine
// refuses.
TEST(TiledImport, StrangeSizesGiveAMapTheEngineReadsOrAClearRefusal) {
    const std::string tileset =
        R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">)"
        R"(<image source="tiles.png" width="16" height="16"/></tileset>)";
    auto map = [&](const std::string& tileSize, const std::string& inside) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>)"
               R"(<map version="1.10" orientation="orthogonal" width="2" height="2" )" +
               tileSize + R"( infinite="0">)" + inside + "</map>";
    };
    const std::string layer =
        R"(<layer id="1" name="g" width="2" height="2"><data encoding="csv">0,1,1,0</data></layer>)";
    struct Case {
        const char* what;
        std::string tmx;
        std::string tsx;   // an external tileset "a.tsx", when not empty
        const char* error; // "" when the map must convert
    };
    const Case cases[] = {
        {"negative tile height", map(R"(tilewidth="8" tileheight="-8")", tileset + layer), "",
         "the map's tiles are 8x-8; tiles of 1 to 4096 pixels a side fit"},
        {"no tile width", map(R"(tileheight="8")", tileset + layer), "",
         "the map's tiles are 0x8; tiles of 1 to 4096 pixels a side fit"},
        {"tiles too large to make a blank one of",
         map(R"(tilewidth="20000" tileheight="20000")", tileset + layer), "",
         "the map's tiles are 20000x20000; tiles of 1 to 4096 pixels a side fit"},
        // Layers without a height or width hold no cell, so nothing uses the
        // tileset (of no tile height) and it is left out; the map still
        // needs a tile.
        {"layers without cells and no tileset used",
         map(R"(tilewidth="8" tileheight="8")",
             R"(<tileset firstgid="1" source="a.tsx"/>)"
             R"(<layer id="1" name="g" width="2"><data/></layer>)"
             R"(<layer id="2" name="z" height="2"><data/></layer>)"),
         R"(<?xml version="1.0" encoding="UTF-8"?><tileset name="a" tilewidth="8" tilecount="4" )"
         R"(columns="2"><image source="tiles.png" width="16" height="16"/></tileset>)",
         ""},
    };
    std::string dir = ScratchDir("tiled-strange");
    WriteTilesetImage(dir);
    SandboxFiles files(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(dir + "/map.tmx", c.tmx);
        WriteText(dir + "/a.tsx", c.tsx);
        std::vector<std::string> warnings;
        Result<std::vector<uint8_t>> rmp =
            ImportTiledMap("map.tmx", files, TiledImportOptions(), warnings);
        if (*c.error) {
            EXPECT_FALSE(rmp);
            EXPECT_EQ(rmp.Error(), c.error);
            continue;
        }
        ASSERT_TRUE(rmp) << rmp.Error();
        WriteBytes(dir + "/map.rmp", *rmp);
        map::Map read;
        EXPECT_TRUE(read.Read(FilePtr(std::fopen((dir + "/map.rmp").c_str(), "rb"))));
    }
}

} // namespace

// Named entrances (objects of class entrance, with a direction) and the
// entrance an exit leads to go into the extension block after the
// tileset: the bytes before it are the map without them, which is all a
// reader of the plain format reads. A nameless or second entrance of a name
// is left out with a warning.
TEST(TiledImport, EntrancesGoIntoTheExtensionBlockAfterTheTileset) {
    std::string dir = ScratchDir("tiled-entrances");
    WriteTilesetImage(dir);
    json map = TiledJsonMap();
    WriteText(dir + "/plain.tmj", map.dump());
    json& objects = map["layers"][1]["objects"];
    objects[0]["properties"].push_back(Prop("entrance", "string", "gate"));
    auto entrance = [](int id, const std::string& name, double x, double y, json properties) {
        return json{{"id", id},    {"name", name},  {"type", "entrance"},
                    {"x", x},      {"y", y},        {"width", 0},
                    {"height", 0}, {"point", true}, {"properties", properties}};
    };
    objects.push_back(
        entrance(7, "gate", 12, 4, json::array({Prop("direction", "string", "west")})));
    objects.push_back(entrance(8, "", 2, 2, json::array({Prop("name", "string", "well")})));
    objects.push_back(entrance(9, "gate", 0, 0, json::array()));
    objects.push_back(entrance(10, "", 1, 1, json::array()));
    WriteText(dir + "/entrances.tmj", map.dump());

    SandboxFiles files(dir);
    std::vector<std::string> warnings;
    Result<std::vector<uint8_t>> plainMap =
        ImportTiledMap("plain.tmj", files, TiledImportOptions(), warnings);
    ASSERT_TRUE(plainMap) << plainMap.Error();
    warnings.clear();
    Result<std::vector<uint8_t>> withMap =
        ImportTiledMap("entrances.tmj", files, TiledImportOptions(), warnings);
    ASSERT_TRUE(withMap) << withMap.Error();
    const std::vector<uint8_t>& plain = *plainMap;
    const std::vector<uint8_t>& with = *withMap;
    ASSERT_GT(with.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), with.begin()));
    ASSERT_EQ(warnings.size(), 3u); // the note of the fixture, and the two entrances
    EXPECT_NE(warnings[1].find("object 9 'gate'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("is a second entrance 'gate'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("an entrance needs a name"), std::string::npos) << warnings[2];

    WriteBytes(dir + "/map.rmp", with);
    map::Map read;
    ASSERT_TRUE(read.Read(FilePtr(std::fopen((dir + "/map.rmp").c_str(), "rb"))));
    ASSERT_EQ(read.Entrances().size(), 2u);
    const map::MapEntrance* gate = read.FindEntrance("gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->x, 12);
    EXPECT_EQ(gate->y, 4);
    EXPECT_EQ(gate->layer, 0);
    EXPECT_EQ(gate->direction, 6);
    const map::MapEntrance* well = read.FindEntrance("well");
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->direction, 4); // south unless told
    ASSERT_EQ(read.Entity(0).Kind(), map::EntityKind::Exit);
    EXPECT_EQ(static_cast<const map::ExitEntity&>(read.Entity(0)).Entrance(), "gate");
    EXPECT_EQ(read.FindEntrance("Gate"), nullptr);
}
