#pragma once
// The running game's files as its scripts and data name them: what the
// natives and the map host may open. Names that are absolute or climb out of
// the game's folder open nothing and have size 0, as a missing file would.
// The shell's GameFiles is the implementation.
#include "common/FileHandle.h"

#include <cstdint>
#include <string>

namespace talvex::script {

class ScriptFiles {
public:
    virtual ~ScriptFiles() = default;

    virtual FilePtr OpenScriptFile(const std::string& path) const = 0;
    virtual uint32_t ScriptFileSize(const std::string& path) const = 0;
    // Changes whenever the file a name stands for changes; empty when it
    // cannot be told (a packaged file, a name leaving the game, no file).
    virtual std::string FileStamp(const std::string& path) const = 0;
};

} // namespace talvex::script
