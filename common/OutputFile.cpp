/*
 * Creates a randomly named temporary in the target's folder, collects writes through a stdio
 * stream and renames the result over the target. Open comes first, then Write or the stream, then
 * either Commit or CloseForBatch. The first error is kept and makes later writes and the commit
 * fail, so a caller may check only at the end. `temporaryName_` is set only while this object owns
 * a file on disk, and Discard relies on that to decide what to remove.
 */
#include "common/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex {

namespace {

// "saves/a.dat" gives "saves", "/a.dat" gives "/", and a bare "a.dat" gives the current folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six characters that make a fresh name, as mkstemp would pick them.
std::string RandomSuffix(std::mt19937& random) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += Letters[random() % (sizeof Letters - 1)];
    return suffix;
}

} // namespace

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& path) {
    FileDescriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        Discard();
        error_ = errno;
        return false;
    }
    return Open(folder.Get(), NameOf(path));
}

bool OutputFile::Open(int folder, const std::string& name) {
    // Opening again drops an unfinished earlier file and clears its error.
    Discard();
    error_ = 0;
    folder_ = FileDescriptor(DuplicateDescriptor(folder));
    if (!folder_.Valid()) {
        Fail(errno);
        return false;
    }
    name_ = name;
    // The usual permissions of a new file: 0666 less the umask.
    std::mt19937 random(std::random_device{}());
    int fd = -1;
    // O_EXCL makes a taken name fail with EEXIST, which draws another suffix, up to 100 times; any
    // other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string candidate = name + ".tmp-" + RandomSuffix(random);
        fd = openat(folder_.Get(), candidate.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            temporaryName_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    // The stream owns the descriptor only once fdopen succeeds, so the failure path closes it by
    // hand, after recording errno, which close could change.
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        Fail(errno);
        close(fd);
        Discard();
        return false;
    }
    return true;
}

// Keeps the first error, since later ones are often its consequences. An errno of 0 becomes EIO,
// so a failure never reads as success.
void OutputFile::Fail(int errorNumber) {
    if (error_ == 0)
        error_ = errorNumber != 0 ? errorNumber : EIO;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!file_ || error_)
        return false;
    // Cleared so that a short write which sets no errno is not reported with a stale one.
    errno = 0;
    if (size && std::fwrite(data, 1, size, file_.get()) != size)
        Fail(errno);
    return error_ == 0;
}

bool OutputFile::CloseStream(bool sync) {
    if (!file_) {
        Fail(EBADF);
        return false;
    }
    // Released first so that the fclose below runs exactly once, whichever step fails. The flush
    // must precede fsync, which cannot see bytes still in stdio's buffer.
    std::FILE* file = file_.release();
    errno = 0;
    if (std::ferror(file))
        Fail(errno);
    if (!error_ && std::fflush(file) != 0)
        Fail(errno);
    if (sync && !error_ && fsync(fileno(file)) != 0)
        Fail(errno);
    if (std::fclose(file) != 0)
        Fail(errno);
    return error_ == 0;
}

bool OutputFile::Commit() {
    // The rename is tried only after a clean close, so the target is never replaced by a file
    // whose bytes failed to reach the disk.
    if (CloseStream(true) &&
        renameat(folder_.Get(), temporaryName_.c_str(), folder_.Get(), name_.c_str()) != 0)
        Fail(errno);
    if (error_) {
        Discard();
        return false;
    }
    temporaryName_.clear();
    // Makes the rename itself durable; the new file is in place either way.
    fsync(folder_.Get());
    folder_.Reset();
    return true;
}

bool OutputFile::CloseForBatch(std::string& temporaryName) {
    if (!CloseStream(false)) {
        Discard();
        return false;
    }
    temporaryName = temporaryName_;
    temporaryName_.clear();
    folder_.Reset();
    return true;
}

// Leaves `error_` alone, so Error() still tells the reason after a failed Commit.
void OutputFile::Discard() {
    file_.reset();
    if (!temporaryName_.empty() && folder_.Valid())
        unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
    temporaryName_.clear();
    folder_.Reset();
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    OutputFile out;
    return out.Open(path) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

} // namespace talvex
