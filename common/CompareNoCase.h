#pragma once
// Compares names as case-blind file systems do: game names, and the
// endings that pick how a file is read or played.
#include <algorithm>
#include <cctype>
#include <string>

namespace talvex {

// Compares upper-case copies of both texts byte by byte (negative, 0, positive).
inline int CompareNoCase(const std::string& a, const std::string& b) {
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        int ca = std::toupper(static_cast<unsigned char>(a[i]));
        int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return static_cast<unsigned char>(ca) - static_cast<unsigned char>(cb);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Whether `text` ends in `ending`, letters compared without regard to case
// (".WAV" ends in ".wav", and "town.TMJ" in ".tmj").
inline bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size())
        return false;
    const size_t start = text.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[start + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

} // namespace talvex
