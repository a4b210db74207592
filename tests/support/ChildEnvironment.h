#pragma once
// The environment of a child process, made before fork.
//
// Test programs fork while other threads run (games started four at a time,
// the script engine's helper threads, SDL's). Between fork and exec the child
// may only make async-signal-safe calls: setenv or anything that allocates can
// wait forever on a lock another thread held at the fork. So the parent
// builds the child's environment here and the child passes it to execve.
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvex::test {

class ChildEnvironment {
public:
    // Starts as a copy of this process's environment.
    ChildEnvironment() {
        for (char** entry = environ; entry && *entry; ++entry)
            entries_.emplace_back(*entry);
    }

    ChildEnvironment& Set(const std::string& name, const std::string& value) {
        Unset(name);
        entries_.push_back(name + "=" + value);
        return *this;
    }

    ChildEnvironment& Unset(const std::string& name) {
        const std::string prefix = name + "=";
        for (size_t i = 0; i < entries_.size();)
            if (entries_[i].compare(0, prefix.size(), prefix) == 0)
                entries_.erase(entries_.begin() + static_cast<long>(i));
            else
                ++i;
        return *this;
    }

    // The execve form; valid while this object lives and is not changed.
    char* const* Pointers() {
        pointers_.clear();
        for (std::string& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
        return pointers_.data();
    }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

} // namespace talvex::test
