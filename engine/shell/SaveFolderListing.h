#pragma once
// What the folders saves are written to hold, listed once for a run of saves:
// the end of a game writes every save still open, and listing the folder
// again for each would make that end take the square of their number.
#include <map>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvex::shell {

class SaveFolderListing {
public:
    // The name in `folder` of the entry called `name`: the exact name when
    // it exists, else the first listed entry that matches without regard to
    // case, else `name` (EntryNameInFolder's rule).
    std::string EntryName(int folder, const std::string& name);
    // Removes what an interrupted save of `name` left in `folder`:
    // temporaries named `name.tmp-` and six characters.
    void RemoveStaleTemporaries(int folder, const std::string& name);
    // `name` was just written into `folder`.
    void Added(int folder, const std::string& name);

    // How many folders were listed (each once).
    size_t ListedFolders() const { return folders_.size(); }

private:
    struct Listing {
        std::unordered_map<std::string, std::string> byUpperCase; // first entry of each
        std::unordered_map<std::string, std::vector<std::string>> temporaries; // by the saved name
    };
    // The listing of `folder`, made on its first use; null when the folder
    // cannot be looked at.
    Listing* Of(int folder);
    static void Add(Listing& listing, const std::string& name);

    std::map<std::pair<dev_t, ino_t>, Listing> folders_;
};

} // namespace talvex::shell
