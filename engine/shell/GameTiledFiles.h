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

namespace talvex::shell {

class GameTiledFiles : public tiled::TiledFiles {
public:
    explicit GameTiledFiles(const script::ScriptFiles& files) : files_(files) {}
    FilePtr Open(const std::string& path) override {
        asked.push_back(path);
        return files_.OpenScriptFile(path);
    }

    std::vector<std::string> asked;

private:
    const script::ScriptFiles& files_;
};

} // namespace talvex::shell
