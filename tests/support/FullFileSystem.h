#pragma once
// A small tmpfs mounted for one test and filled to the last byte, so that
// every write into it fails with "No space left on device". Mounting needs
// the right to mount (root, as in CI); without it `Mounted()` is false and
// the test should skip.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace talvex::test {

class FullFileSystem {
public:
    explicit FullFileSystem(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0;
        if (!mounted_)
            reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~FullFileSystem() {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

    // Takes every free byte with a filler file.
    void Fill() {
        int fd = open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char> block(4096, 'f');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        // Pieces smaller than a block.
        while (fd >= 0 && write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0)
            close(fd);
    }
    // Frees the filler again.
    void Empty() { std::filesystem::remove(folder_ + "/filler"); }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

} // namespace talvex::test
