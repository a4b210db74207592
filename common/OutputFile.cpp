#include "common/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. A folder that cannot be opened or
// synced still holds the new file, so this is not a failure of the save.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    error_ = 0;
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    temporaryPath_ = name.data();
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        Fail(errno);
        close(fd);
        Discard();
        return false;
    }
    return true;
}

void OutputFile::Fail(int errorNumber) {
    if (error_ == 0)
        error_ = errorNumber != 0 ? errorNumber : EIO;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!file_ || error_)
        return false;
    errno = 0;
    if (size && std::fwrite(data, 1, size, file_.get()) != size)
        Fail(errno);
    return error_ == 0;
}

bool OutputFile::Commit() {
    if (!file_) {
        Fail(EBADF);
        Discard();
        return false;
    }
    std::FILE* file = file_.release();
    errno = 0;
    if (std::ferror(file))
        Fail(errno);
    if (!error_ && std::fflush(file) != 0)
        Fail(errno);
    if (!error_ && fsync(fileno(file)) != 0)
        Fail(errno);
    // mkstemp makes the file readable by its owner only; give it the usual
    // permissions of a new file.
    mode_t mask = umask(0);
    umask(mask);
    if (!error_ && fchmod(fileno(file), 0666 & ~mask) != 0)
        Fail(errno);
    if (std::fclose(file) != 0)
        Fail(errno);
    if (!error_ && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        Fail(errno);
    if (error_) {
        Discard();
        return false;
    }
    temporaryPath_.clear();
    SyncFolder(FolderOf(path_));
    return true;
}

void OutputFile::Discard() {
    file_.reset();
    if (!temporaryPath_.empty()) {
        std::remove(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    OutputFile out;
    return out.Open(path) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}
