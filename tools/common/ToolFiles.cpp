/*
 * Reads input pictures and writes output files for the tools. ReadPicture leaves reporting a
 * failure to its caller, while WriteOutput prints its own and returns the exit status.
 */
#include "tools/common/ToolFiles.h"

#include "common/FileHandle.h"
#include "common/OutputFile.h"
#include "tools/common/CommandLine.h"

#include <cstdio>

namespace talvex::tools {

Result<Surface> ReadPicture(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Failure{"cannot be opened"};
    Surface picture;
    // A picture that loads without pixels is refused too.
    if (!picture.Load(file.get()) || picture.Empty())
        return Failure{"not a picture that can be read"};
    return picture;
}

int WriteOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(path, bytes) ? 0 : Fail(tool, path, "cannot be written");
}

} // namespace talvex::tools
