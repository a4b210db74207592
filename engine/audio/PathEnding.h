#pragma once
// Case-blind test of a file name's ending, which picks how a file is played.
#include <cctype>
#include <string>

namespace talvex::audio {

inline bool EndsWithNoCase(const std::string& path, const std::string& ending) {
    if (path.size() < ending.size())
        return false;
    const size_t start = path.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[start + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

} // namespace talvex::audio
