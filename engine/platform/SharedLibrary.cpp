/*
 * Holds one dynamically loaded library, unloads it when replaced or closed, and keeps the loader's
 * message when opening fails.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace talvex::platform {

void SharedLibrary::Unloader::operator()(void* handle) const {
    if (handle)
        dlclose(handle);
}

bool SharedLibrary::Open(const std::string& path) {
    Close();
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols from resolving those of libraries loaded later.
    handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    const char* error = handle_ ? nullptr : dlerror();
    error_ = error ? error : "";
    // The loader's text starts with the path, which the caller names itself.
    if (error_.compare(0, path.size() + 2, path + ": ") == 0)
        error_.erase(0, path.size() + 2);
    return handle_ != nullptr;
}

void SharedLibrary::Close() {
    handle_.reset();
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

} // namespace talvex::platform
