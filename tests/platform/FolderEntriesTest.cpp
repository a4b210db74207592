// The one folder lister: by path and by descriptor, without "." and "..".
#include "platform/FolderEntries.h"

#include "common/FileDescriptor.h"
#include "support/Scratch.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::platform;
using namespace talvex::test;

namespace fs = std::filesystem;

TEST(FolderEntries, ListsEveryEntryOnceByPathAndByDescriptor) {
    const fs::path root = fs::path(ScratchRoot()) / "folder-entries";
    fs::remove_all(root);
    fs::create_directories(root / "Sub");
    std::ofstream(root / "a.txt") << "a";
    std::ofstream(root / ".hidden") << "h";

    std::vector<std::string> names;
    ASSERT_TRUE(ListFolderEntries(root.string(), names));
    // Folder order is up to the file system, so the names are sorted; in byte order '.' comes
    // before 'S', and 'S' before 'a'.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {".hidden", "Sub", "a.txt"};
    EXPECT_EQ(names, expected);

    FileDescriptor folder(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.Valid());
    for (int pass = 0; pass < 2; ++pass) { // the descriptor stays usable
        // `names` still holds the earlier result, so a lister that appended would give six names.
        // The second pass would come back empty if reading stayed at the folder's end.
        ASSERT_TRUE(ListFolderEntriesAt(folder.Get(), names));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }

    // A failed listing must also clear what the caller had in the vector.
    names = {"left over"};
    EXPECT_FALSE(ListFolderEntries((root / "missing").string(), names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ListFolderEntriesAt(-1, names));
}
