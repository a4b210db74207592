#include "common/OutputFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    temporaryPath_ = name.data();
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        close(fd);
        Discard();
        return false;
    }
    failed_ = false;
    return true;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!file_ || failed_)
        return false;
    if (size && std::fwrite(data, 1, size, file_.get()) != size)
        failed_ = true;
    return !failed_;
}

bool OutputFile::Commit() {
    if (!file_ || failed_) {
        Discard();
        return false;
    }
    std::FILE* file = file_.release();
    bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // mkstemp makes the file readable by its owner only; give it the usual
    // permissions of a new file.
    mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fileno(file), 0666 & ~mask) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporaryPath_.c_str(), path_.c_str()) == 0) {
        temporaryPath_.clear();
        return true;
    }
    Discard();
    return false;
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

bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string&)>& write) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    ok = close(fd) == 0 && ok;
    std::string temporary = name.data();
    if (ok && write(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
