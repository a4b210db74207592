/*
 * Answers questions about names in save folders from a listing read once per folder. Of finds the
 * listing by device and inode, so different descriptors of one folder share it. A listing is not
 * read again, so a writer has to report new files through Added.
 */
#include "shell/SaveFolderListing.h"

#include "platform/FolderEntries.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex::shell {

namespace {

const std::string TemporaryInfix = ".tmp-";
constexpr size_t TemporarySuffix = 6;

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void SaveFolderListing::Add(Listing& listing, const std::string& name) {
    // emplace keeps the first spelling, so a later name that differs only in case does not replace
    // it.
    listing.byUpperCase.emplace(UpperCase(name), name);
    // For slot.sav.tmp-Ab12Cd the tail is 5 + 6 = 11 of 19 characters, which leaves slot.sav as
    // the key.
    const size_t tail = TemporaryInfix.size() + TemporarySuffix;
    if (name.size() > tail &&
        name.compare(name.size() - tail, TemporaryInfix.size(), TemporaryInfix) == 0)
        listing.temporaries[name.substr(0, name.size() - tail)].push_back(name);
}

SaveFolderListing::Listing* SaveFolderListing::Of(int folder) {
    struct stat info;
    if (fstat(folder, &info) != 0)
        return nullptr;
    auto key = std::make_pair(info.st_dev, info.st_ino);
    auto found = folders_.find(key);
    if (found != folders_.end())
        return &found->second;
    Listing& listing = folders_[key];
    std::vector<std::string> entries;
    platform::ListFolderEntriesAt(folder, entries);
    for (const std::string& entry : entries)
        Add(listing, entry);
    return &listing;
}

std::string SaveFolderListing::EntryName(int folder, const std::string& name) {
    struct stat info;
    // An exact match wins, even a link whose target is gone, since links are not followed.
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    Listing* listing = Of(folder);
    if (!listing)
        return name;
    auto found = listing->byUpperCase.find(UpperCase(name));
    return found != listing->byUpperCase.end() ? found->second : name;
}

void SaveFolderListing::RemoveStaleTemporaries(int folder, const std::string& name) {
    Listing* listing = Of(folder);
    if (!listing)
        return;
    auto found = listing->temporaries.find(name);
    if (found == listing->temporaries.end())
        return;
    for (const std::string& temporary : found->second) {
        unlinkat(folder, temporary.c_str(), 0);
        auto entry = listing->byUpperCase.find(UpperCase(temporary));
        // The key may belong to another entry that differs only in case, and that one has to stay
        // listed.
        if (entry != listing->byUpperCase.end() && entry->second == temporary)
            listing->byUpperCase.erase(entry);
    }
    listing->temporaries.erase(found);
}

void SaveFolderListing::Added(int folder, const std::string& name) {
    if (Listing* listing = Of(folder))
        Add(*listing, name);
}

} // namespace talvex::shell
