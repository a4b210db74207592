// The converter library on its own: every file it reads goes through the
// TiledFiles it is given, by paths resolved and normalised against the file
// that names them.
#include "common/tiled/TiledImport.h"

#include "MapimportFixture.h"
#include "ToolRunner.h"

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
    std::vector<uint8_t> rmp;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ImportTiledMap("maps/town.tmj", files, TiledImportOptions(), rmp, warnings, error))
        << error;
    EXPECT_EQ(files.asked, (std::vector<std::string>{"maps/town.tmj", "tilesets/town.tsj",
                                                     "tilesets/art/tiles.png"}));

    // The same map written by the tool from the same files gives the same bytes.
    WriteTilesetImage(dir + "/maps");
    WriteText(dir + "/maps/embedded.tmj", TiledJsonMap().dump());
    ASSERT_EQ(RunTool("mapimport", {"--quiet", dir + "/maps/embedded.tmj", dir + "/e.rmp"}).status,
              0);
    EXPECT_EQ(rmp, ReadBytes(dir + "/e.rmp"));

    // A tileset above the sandbox's root is asked for with its "..", and refused.
    map["tilesets"][0]["source"] = "../../town.tsj";
    WriteText(dir + "/maps/outside.tmj", map.dump());
    files.asked.clear();
    EXPECT_FALSE(
        ImportTiledMap("maps/outside.tmj", files, TiledImportOptions(), rmp, warnings, error));
    EXPECT_EQ(files.asked.back(), "../town.tsj");
    EXPECT_EQ(error, "tileset ../town.tsj cannot be read");
}

} // namespace
