#pragma once
// Owner for C stdio files. Loaders that take ownership of an opened file
// take a FilePtr, so the file is closed on every path out of them.
#include <cstdio>
#include <memory>

namespace talvex {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace talvex
