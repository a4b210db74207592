#pragma once
// What the converter throws inside itself when a map cannot be written;
// ConvertTiledMap returns it as its failure.
#include <string>

namespace talvex::tiled {

struct ConvertError {
    std::string what;
};

} // namespace talvex::tiled
