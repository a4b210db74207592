/*
 * Ties dlopen to a unique_ptr whose deleter calls dlclose. Opening again or closing drops this
 * object's hold on the library, so addresses obtained from Symbol must not be used afterwards.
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
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    return handle_ != nullptr;
}

void SharedLibrary::Close() {
    handle_.reset();
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

} // namespace talvex::platform
