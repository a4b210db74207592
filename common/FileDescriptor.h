#pragma once
// Owner for a POSIX file descriptor: closed on every path out.
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace talvex {

// A new descriptor for what `fd` refers to, closed on exec; -1 and errno
// when it cannot be made.
inline int DuplicateDescriptor(int fd) {
#ifdef __EMSCRIPTEN__
    // Emscripten's fcntl does not know F_DUPFD_CLOEXEC (it answers 0), and
    // the web build starts no processes: a plain dup does.
    return dup(fd);
#else
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        // Without this test, a self-move would close the descriptor and leave the object empty.
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives up ownership without closing; the caller must close it.
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

} // namespace talvex
