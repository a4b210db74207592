#pragma once
// What the converter throws inside itself when a map cannot be written;
// ConvertTiledMap turns it into its false result and message.
#include <string>

namespace talvex::tiled {

struct ConvertError {
    std::string what;
};

} // namespace talvex::tiled
