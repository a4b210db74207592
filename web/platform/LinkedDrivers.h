#pragma once
// The video drivers linked into the web program, by file name, each with
// its entry points by name (web/platform/LinkedDrivers.cpp).

namespace talvex::web {

struct LinkedSymbol {
    const char* name;
    void* address;
};

struct LinkedDriver {
    const char* file;
    const LinkedSymbol* symbols; // ends with a null name
};

// Ends with a null file.
const LinkedDriver* LinkedDrivers();

} // namespace talvex::web
