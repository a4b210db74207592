#pragma once
// Compares game names as case-blind file systems do.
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

} // namespace talvex
