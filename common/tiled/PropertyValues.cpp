/*
 * Reads one custom property by name as text, true or false, or a number, with FindProperty as the
 * shared lookup and a ConvertError for a value that does not fit.
 */
#include "PropertyValues.h"

#include "ConvertError.h"
#include "common/TextNumbers.h"

namespace talvex::tiled {

// The pointer leads into `properties` and is good only while that entry stays there.
const TiledProperty* FindProperty(const TiledProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

std::string TextProperty(const TiledProperties& properties, const std::string& name) {
    const TiledProperty* p = FindProperty(properties, name);
    return p ? p->value : std::string();
}

bool BoolProperty(const TiledProperties& properties, const std::string& name,
                  const std::string& where) {
    const TiledProperty* p = FindProperty(properties, name);
    if (!p)
        return false;
    if (p->value == "true" || p->value == "1")
        return true;
    if (p->value == "false" || p->value == "0" || p->value.empty())
        return false;
    throw ConvertError{where + ": property '" + name + "' is not true or false"};
}

int NumberProperty(const TiledProperties& properties, const std::string& name, long max,
                   const std::vector<std::string>& names, int fallback, const std::string& where) {
    const TiledProperty* p = FindProperty(properties, name);
    if (!p || p->value.empty())
        return fallback;
    long value = 0;
    // Numbers come before names: with `max` 3 and `names` {"", "north", "south"}, "2" gives 2 and
    // so does "south", while "7" matches neither and ends in the error.
    if (ParseInt(p->value, 0, max, value))
        return static_cast<int>(value);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == p->value)
            return static_cast<int>(i);
    std::string allowed = "a number from 0 to " + std::to_string(max);
    // An empty name holds its index but is not offered in the message.
    for (const std::string& n : names)
        allowed += n.empty() ? "" : ", " + n;
    throw ConvertError{where + ": property '" + name + "' is '" + p->value + "', not " + allowed};
}

} // namespace talvex::tiled
