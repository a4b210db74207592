#pragma once
// Owner of a library loaded at run time (dlopen); unloads it when destroyed.
#include <memory>
#include <string>

namespace talvex::platform {

class SharedLibrary {
public:
    // False when the file does not exist or is not a loadable library.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    // Why the last Open failed, as the dynamic loader said it.
    const std::string& Error() const { return error_; }
    // The address of an exported name; null when it is missing.
    void* Symbol(const char* name) const;

private:
    struct Unloader {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Unloader> handle_;
    std::string error_;
};

} // namespace talvex::platform
