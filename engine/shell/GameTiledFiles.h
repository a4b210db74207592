#pragma once
// The Tiled converter's files inside a running game: every map, tileset
// and image it asks for is opened as a game file (from the package when it
// holds the name, else from disk), and a path that leaves the game's folder
// opens nothing. Remembers what was asked for, so a map made from these
// files can be watched for changes.
#include "common/tiled/TiledImport.h"
#include "script/ScriptFiles.h"

#include <string>
#include <vector>

class GameTiledFiles : public talvex::tiled::TiledFiles {
public:
    explicit GameTiledFiles(const talvex::script::ScriptFiles& files) : files_(files) {}
    talvex::FilePtr Open(const std::string& path) override {
        asked.push_back(path);
        return files_.OpenScriptFile(path);
    }

    std::vector<std::string> asked;

private:
    const talvex::script::ScriptFiles& files_;
};
