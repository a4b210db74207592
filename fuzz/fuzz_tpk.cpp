// .tpk package directories: the engine's reader with every member read to
// its end, and the packing tool's directory reader.
#include "FuzzFiles.h"
#include "common/PackageWriter.h"
#include "shell/Package.h"

#include <vector>

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ScratchFile(data, size, ".tpk");
    if (path.empty())
        return 0;
    Package package;
    if (package.Open(path)) {
        char buffer[4096];
        for (const Package::Entry& entry : package.Entries()) {
            package.MemberSize(entry.name);
            FilePtr member = package.OpenMember(entry.name);
            if (!member)
                continue;
            // Stops at the first read that returns nothing, whether from the end or an error.
            while (std::fread(buffer, 1, sizeof buffer, member.get()) > 0) {
            }
            // Seeks after the read has run out, so the member stream's own seek and tell are
            // exercised too.
            std::fseek(member.get(), 0, SEEK_END);
            std::ftell(member.get());
        }
        package.Contains("maps/none.rmp");
    }
    // Outside the block above, so the packing tool's reader also gets inputs that Package refuses.
    // The size passed is that of the input written to the scratch file.
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (file) {
        (void)ReadPackageDirectory(file.get(), size);
    }
    return 0;
}
