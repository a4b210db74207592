#pragma once
// Typed reads of Tiled custom properties; a value that is not of the asked
// type throws ConvertError naming `where` and the property.
#include "TiledModel.h"

#include <string>
#include <vector>

namespace talvex::tiled {

const TiledProperty* FindProperty(const TiledProperties& properties, const std::string& name);
// Empty when the property is missing.
std::string TextProperty(const TiledProperties& properties, const std::string& name);
// False when the property is missing or empty.
bool BoolProperty(const TiledProperties& properties, const std::string& name,
                  const std::string& where);
// A number from 0 to `max`, or one of `names` standing for its index;
// `fallback` when the property is missing or empty.
int NumberProperty(const TiledProperties& properties, const std::string& name, long max,
                   const std::vector<std::string>& names, int fallback, const std::string& where);

} // namespace talvex::tiled
