// The web build links its video driver into the program: "opening" a
// driver's file finds it among the linked drivers by file name, and its
// entry points by their names.
#include "platform/SharedLibrary.h"
#include "web/platform/LinkedDrivers.h"

#include <cstring>

namespace talvex::platform {

bool SharedLibrary::Open(const std::string& path) {
    Close();
    const std::string file = path.substr(path.find_last_of('/') + 1);
    for (const web::LinkedDriver* driver = web::LinkedDrivers(); driver->file; ++driver)
        if (file == driver->file) {
            handle_.reset(const_cast<web::LinkedDriver*>(driver));
            return true;
        }
    return false;
}

void SharedLibrary::Close() {
    handle_.reset();
}

void* SharedLibrary::Symbol(const char* name) const {
    const auto* driver = static_cast<const web::LinkedDriver*>(handle_.get());
    if (!driver)
        return nullptr;
    for (const web::LinkedSymbol* symbol = driver->symbols; symbol->name; ++symbol)
        if (std::strcmp(symbol->name, name) == 0)
            return symbol->address;
    return nullptr;
}

// Nothing was loaded, so nothing is unloaded.
void SharedLibrary::Unloader::operator()(void*) const {}

} // namespace talvex::platform
