#pragma once
// Objects of an object layer as entities (exit, person, trigger, doodad),
// the start point and named entrances, by the object's class.
#include "TiledImport.h"
#include "TiledModel.h"
#include "common/MapWriter.h"

#include <string>
#include <vector>

namespace talvex::tiled {

struct ObjectState {
    bool haveStart = false;
    std::string startWhere;
};

// `tileLayer` is the tile layer below the object layer (-1: none). Objects
// of other classes are left out with a warning; an object that cannot be
// written (a missing or wrong property, a position the format cannot hold,
// a second start point, no tile layer below) is left out with a warning,
// or throws ConvertError with `options.strict`.
void ConvertObjects(const TiledLayer& layer, int tileLayer, const TiledImportOptions& options,
                    MapData& map, ObjectState& state, std::vector<std::string>& warnings);

} // namespace talvex::tiled
