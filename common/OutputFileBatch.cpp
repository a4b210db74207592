/*
 * Spreads the replacement of many files over two phases. Add writes and closes each temporary
 * without syncing it and records it in `pending_`; Commit groups these by file system, syncs them,
 * renames those that were synced and finally syncs the folders that changed. Entries refer to
 * folders by index into `folders_`, which only grows and runs parallel to `folderDevices_`.
 */
#include "common/OutputFileBatch.h"

#include "common/OutputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex {

namespace {

// Below this many files on one file system each is synced by itself, as
// OutputFile does: syncing the whole file system also waits for whatever
// else is being written there.
constexpr size_t FewFiles = 8;

// Opens the file again because it was closed after writing. fsync acts on the file rather than on
// the descriptor, so opening it for reading is enough.
int SyncOne(int folder, const std::string& name) {
    FileDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Valid())
        return errno;
    return fsync(file.Get()) == 0 ? 0 : errno;
}

} // namespace

OutputFileBatch::~OutputFileBatch() {
    for (const Pending& pending : pending_)
        unlinkat(folders_[pending.folder].Get(), pending.temporary.c_str(), 0);
}

// Recognises a folder by device and inode, so different descriptors of one folder share an entry
// and its final sync. Returns folders_.size() on failure, with errno left for Add to report.
size_t OutputFileBatch::FolderIndex(int folder) {
    struct stat info;
    if (fstat(folder, &info) != 0)
        return folders_.size();
    auto key = std::make_pair(info.st_dev, info.st_ino);
    auto found = folderIndex_.find(key);
    if (found != folderIndex_.end())
        return found->second;
    FileDescriptor copy(DuplicateDescriptor(folder));
    if (!copy.Valid())
        return folders_.size();
    folders_.push_back(std::move(copy));
    folderDevices_.push_back(info.st_dev);
    folderIndex_[key] = folders_.size() - 1;
    return folders_.size() - 1;
}

bool OutputFileBatch::Add(int folder, const std::string& name, const std::string& bytes,
                          int& errorNumber) {
    // Taken before anything can fail, so a failed Add uses up its number too: if the second of
    // three fails, the third is still number 2. Commit does not restart the count.
    size_t file = added_++;
    size_t index = FolderIndex(folder);
    if (index == folders_.size()) {
        errorNumber = errno != 0 ? errno : EBADF;
        return false;
    }
    OutputFile out;
    std::string temporary;
    if (!out.Open(folders_[index].Get(), name) || !out.Write(bytes.data(), bytes.size()) ||
        !out.CloseForBatch(temporary)) {
        errorNumber = out.Error();
        return false;
    }
    pending_.push_back(Pending{index, temporary, name, file});
    errorNumber = 0;
    return true;
}

void OutputFileBatch::Commit(const std::function<void(size_t, int)>& failed) {
    std::map<dev_t, std::vector<size_t>> byDevice;
    for (size_t i = 0; i < pending_.size(); ++i)
        byDevice[folderDevices_[pending_[i].folder]].push_back(i);
    std::vector<int> errors(pending_.size(), 0);
    for (const auto& [device, members] : byDevice) {
        (void)device;
        int first = folders_[pending_[members[0]].folder].Get();
        // Nine or more files on one device share a syncfs; up to eight are synced singly.
        // `members` is never empty, as an entry is made only by adding a file to it.
        bool together = members.size() > FewFiles && syncfs(first) == 0;
        if (!together) // also when the shared sync failed: which file it was
            for (size_t i : members)
                errors[i] = SyncOne(folders_[pending_[i].folder].Get(), pending_[i].temporary);
    }
    std::vector<bool> renamedInto(folders_.size(), false);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& pending = pending_[i];
        int folder = folders_[pending.folder].Get();
        // A file whose sync failed skips the rename, so its target keeps the old content.
        if (errors[i] == 0 &&
            renameat(folder, pending.temporary.c_str(), folder, pending.name.c_str()) != 0)
            errors[i] = errno;
        if (errors[i] != 0) {
            unlinkat(folder, pending.temporary.c_str(), 0);
            // The callback must not call Add on this batch: that would lengthen `pending_` beyond
            // `errors` while the loop is running.
            failed(pending.file, errors[i]);
        } else {
            renamedInto[pending.folder] = true;
        }
    }
    pending_.clear();
    // Makes the renames durable; the new files are in place either way.
    for (size_t i = 0; i < folders_.size(); ++i)
        if (renamedInto[i])
            fsync(folders_[i].Get());
}

} // namespace talvex
