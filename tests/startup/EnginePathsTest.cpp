// Which layout the engine finds itself in, and the folders each one uses.
#include "startup/EnginePaths.h"

#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace talvex::platform;
using namespace talvex::settings;
using namespace talvex::test;

namespace {

namespace fs = std::filesystem;

// The folder is emptied first because the layout is detected from the files present, so leftovers
// of an earlier run could change the answer. Tests need different names to keep out of each
// other's way.
fs::path Scratch(const std::string& name) {
    fs::path root = fs::path(ScratchRoot()) / "paths" / name;
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// The temporary stream closes at the end of its statement, so the text is on disk before the
// caller goes on.
void Touch(const fs::path& file, const std::string& text = "") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    // The lambda keeps its own copy of the map, so the pointers it returns stay valid as long as
    // that lookup object does. As with getenv, an unset variable gives nullptr, while one set to
    // "" gives an empty string.
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

} // namespace

TEST(EnginePaths, RunTreeKeepsEverythingBesideTheProgram) {
    const fs::path root = Scratch("run-tree") / "dist";
    Touch(root / "system" / "system.ini");
    // Even beside an installed layout, a run tree stays a run tree.
    Touch(root.parent_path() / "share" / "talvex" / "system" / "system.ini");
    // Of these lines the comment and the blank one add nothing. "/src/games" loses its carriage
    // return and stays absolute, and "mine" is taken relative to the program's folder; both come
    // after the built-in "games".
    Touch(root / "system" / "game-folders.txt", "# authors' games\n\n/src/games\r\nmine\n");
    const std::string dir = root.string();
    EnginePaths paths = FindEnginePaths(dir, Environment({{"HOME", "/home/p"}}));
    EXPECT_FALSE(paths.installed);
    EXPECT_EQ(dir + "/engine.ini", paths.configFile);
    EXPECT_EQ(paths.configFile, ConfigFileToRead(paths));
    EXPECT_EQ("config.exe", paths.configProgram);
    EXPECT_EQ("", paths.dataDirectory);
    EXPECT_EQ("system/video", paths.driverDirectory);
    EXPECT_EQ((std::vector<std::string>{"games", "/src/games", dir + "/mine"}), paths.gameFolders);
    EXPECT_EQ("", paths.saveRoot);
    EXPECT_EQ(dir + "/screenshots", paths.screenshotDirectory);

    // A copied program without system/ at all is a run tree too.
    const fs::path bare = Scratch("bare") / "dist";
    // Scratch made only the parent, so here not even the program's folder exists.
    EXPECT_FALSE(FindEnginePaths(bare.string(), Environment({})).installed);
    EXPECT_EQ((std::vector<std::string>{"games"}),
              FindEnginePaths(bare.string(), Environment({})).gameFolders);
}

TEST(EnginePaths, InstalledEngineUsesTheXdgFolders) {
    const fs::path prefix = Scratch("prefix");
    // This file, found through ../share from the program's folder, is what makes the layout an
    // installed one.
    Touch(prefix / "share" / "talvex" / "system" / "system.ini");
    const std::string bin = (prefix / "bin").string();
    const std::string p = prefix.string();
    struct Case {
        const char* why;
        std::map<std::string, std::string> environment;
        std::string config; // "" : the shared default only
        std::string data;   // "" : no folder of the player's
    } cases[] = {
        {"XDG variables",
         {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}},
         "/c",
         "/d"},
        {"only HOME", {{"HOME", "/h"}}, "/h/.config", "/h/.local/share"},
        {"relative XDG paths are ignored",
         {{"XDG_CONFIG_HOME", "c"}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.config",
         "/h/.local/share"},
        {"neither", {}, "", ""},
    };
    for (const Case& c : cases) {
        EnginePaths paths = FindEnginePaths(bin, Environment(c.environment));
        EXPECT_TRUE(paths.installed) << c.why;
        EXPECT_EQ(p + "/share/talvex/engine.ini", paths.defaultConfigFile) << c.why;
        // With only HOME=/h, for example, the player's file is /h/.config/talvex/engine.ini; with
        // no usable variable, both paths name the shared default.
        EXPECT_EQ(c.config.empty() ? paths.defaultConfigFile : c.config + "/talvex/engine.ini",
                  paths.configFile)
            << c.why;
        EXPECT_EQ(bin + "/talvex-config", paths.configProgram) << c.why;
        EXPECT_EQ(p + "/share/talvex", paths.dataDirectory) << c.why;
        EXPECT_EQ(p + "/lib/talvex/video", paths.driverDirectory) << c.why;
        std::vector<std::string> games;
        // Order matters: the player's own folder comes before the shared one, and without a data
        // folder the shared one stands alone.
        if (!c.data.empty())
            games.push_back(c.data + "/talvex/games");
        games.push_back(p + "/share/talvex/games");
        EXPECT_EQ(games, paths.gameFolders) << c.why;
        EXPECT_EQ(c.data.empty() ? "" : c.data + "/talvex/saves", paths.saveRoot) << c.why;
        EXPECT_EQ(c.data.empty() ? "" : c.data + "/talvex/screenshots", paths.screenshotDirectory)
            << c.why;
    }
}

TEST(EnginePaths, PlayersSettingsOnceTheyExistElseTheSharedDefaults) {
    const fs::path prefix = Scratch("settings");
    Touch(prefix / "share" / "talvex" / "system" / "system.ini");
    // Unlike the invented paths in the table above, this one lies in the scratch folder, because
    // the choice depends on whether the file really exists.
    const std::string config = (prefix / "config").string();
    EnginePaths paths =
        FindEnginePaths((prefix / "bin").string(), Environment({{"XDG_CONFIG_HOME", config}}));
    // The shared default is the answer although this test never creates that file.
    EXPECT_EQ(paths.defaultConfigFile, ConfigFileToRead(paths));
    ASSERT_TRUE(CreateFolders(config + "/talvex"));
    Touch(config + "/talvex/engine.ini");
    // The same `paths` object now gives another answer: the disk is looked at on each call, not
    // once in FindEnginePaths.
    EXPECT_EQ(config + "/talvex/engine.ini", ConfigFileToRead(paths));
}
