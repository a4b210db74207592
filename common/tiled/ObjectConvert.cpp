/*
 * Turns the objects of one layer into map entities, named entrances and the map's start point.
 * ConvertObjects labels an object for messages, leaves out unknown classes and hands the others to
 * Object, which works out the position first and then branches on the class. Object refuses by
 * throwing ConvertError, which ConvertObjects passes on or turns into a warning. A start point
 * found in one call is kept in the caller's ObjectState, so the same state has to go through all
 * layers of a map for a second one to be noticed.
 */
#include "ObjectConvert.h"

#include "ConvertError.h"
#include "PropertyValues.h"
#include "common/PersonNames.h"

#include <cmath>

namespace talvex::tiled {

namespace {

// Rounds to a whole pixel for messages, halves away from zero.
std::string Number(double value) {
    long long rounded = std::llround(value);
    return std::to_string(rounded);
}

// Names the object and where Tiled shows it, for messages.
std::string ObjectWhere(const TiledLayer& layer, const TiledObject& object) {
    std::string where = "object " + std::to_string(object.id);
    if (!object.name.empty())
        where += " '" + object.name + "'";
    return where + " in layer '" + layer.name + "' at " + Number(object.x) + "," + Number(object.y);
}

// Rounds before checking the range, so -0.4 becomes 0 and passes, while 65535.5 becomes 65536 and
// is refused.
int EntityPosition(double value, const std::string& where, const char* axis) {
    long long rounded = std::llround(value);
    if (rounded < 0 || rounded > 65535)
        throw ConvertError{where + " lies at " + axis + " " + std::to_string(rounded) +
                           ", outside 0 to 65535"};
    return static_cast<int>(rounded);
}

// One object: an entity, the start point, or a ConvertError.
void Object(const TiledLayer& layer, const TiledObject& object, const std::string& where,
            int tileLayer, MapData& map, ObjectState& state) {
    const std::string& kind = object.kind;
    // Checked first because the number is stored as the entity's layer, where -1 has no meaning.
    if (tileLayer < 0)
        throw ConvertError{where + ": layer '" + layer.name + "' has no tile layer below it"};
    // Points stand where they are; shapes at their centre.
    double x = object.x, y = object.y;
    // The y of a tile object counts as its bottom edge, that of other shapes as their top. A 16x16
    // tile object at 32,48 stands at 40,40; a rectangle of the same size and place at 40,56.
    if (!object.point) {
        x += object.width / 2;
        y += object.tileObject ? -object.height / 2 : object.height / 2;
    }
    int px = EntityPosition(x, where, "x");
    int py = EntityPosition(y, where, "y");
    const TiledProperties& p = object.properties;
    // Shared by entrances and the start point: a number from 0 to 7 or a direction name, and 4
    // when the property is missing.
    auto direction = [&] {
        return NumberProperty(
            p, "direction", 7,
            std::vector<std::string>(DirectionNames, DirectionNames + DirectionCount), 4, where);
    };
    if (kind == "entrance") {
        MapEntranceData entrance;
        entrance.name = TextProperty(p, "name");
        if (entrance.name.empty())
            entrance.name = object.name;
        if (entrance.name.empty())
            throw ConvertError{where + ": an entrance needs a name"};
        // The search covers entrances from earlier layers too, so a name is unique in the whole
        // map.
        for (const MapEntranceData& other : map.entrances)
            if (other.name == entrance.name)
                throw ConvertError{where + " is a second entrance '" + entrance.name + "'"};
        entrance.x = px;
        entrance.y = py;
        entrance.layer = tileLayer;
        entrance.direction = direction();
        map.entrances.push_back(std::move(entrance));
        return;
    }
    if (kind == "start") {
        // Read before the state is touched: a bad direction throws here, and a later object can
        // still become the start point.
        int startDirection = direction();
        if (state.haveStart)
            throw ConvertError{where + " is a second start point (the first is " +
                               state.startWhere + ")"};
        state.haveStart = true;
        state.startWhere = where;
        map.startX = px;
        map.startY = py;
        map.startLayer = tileLayer;
        map.startDirection = startDirection;
        return;
    }
    MapEntityData e;
    e.x = px;
    e.y = py;
    e.layer = tileLayer;
    // TextProperty gives empty text for a missing property, so missing and empty values are
    // refused alike.
    auto require = [&](const std::string& name) {
        std::string value = TextProperty(p, name);
        if (value.empty())
            throw ConvertError{where + ": " + (kind == "exit" ? "an " : "a ") + kind +
                               " needs the property '" + name + "'"};
        return value;
    };
    if (kind == "exit") {
        e.kind = MapEntityData::Exit;
        e.destination = require("destination");
        e.fadeTime = NumberProperty(p, "fade", 65535, {}, 0, where);
        e.entrance = TextProperty(p, "entrance");
    } else if (kind == "person") {
        e.kind = MapEntityData::Person;
        e.name = TextProperty(p, "name");
        if (e.name.empty())
            e.name = object.name;
        if (e.name.empty())
            throw ConvertError{where + ": a person needs a name"};
        e.spriteset = require("spriteset");
        e.movement = NumberProperty(
            p, "movement", 255,
            std::vector<std::string>(MovementModeNames, MovementModeNames + MovementModeCount), 0,
            where);
        e.function = TextProperty(p, "talk"); // stored as the person's script
    } else if (kind == "trigger") {
        e.kind = MapEntityData::Trigger;
        e.function = require("function");
    } else {
        // Only "doodad" is left here, because ConvertObjects has filtered the classes. A class
        // added to its list without a branch above would become a doodad.
        e.kind = MapEntityData::Doodad;
        e.spriteset = require("spriteset");
        e.function = TextProperty(p, "function");
        e.obstructive = BoolProperty(p, "obstructive", where);
        e.activation = NumberProperty(p, "activation", 255, {"talk", "touch"}, 0, where);
    }
    // Added last, so an exception from a property leaves no half-filled entity in the map.
    map.entities.push_back(std::move(e));
}

} // namespace

void ConvertObjects(const TiledLayer& layer, int tileLayer, const TiledImportOptions& options,
                    MapData& map, ObjectState& state, std::vector<std::string>& warnings) {
    for (const TiledObject& object : layer.objects) {
        std::string where = ObjectWhere(layer, object);
        const std::string& kind = object.kind;
        bool known = kind == "exit" || kind == "person" || kind == "trigger" || kind == "doodad" ||
                     kind == "start" || kind == "entrance";
        if (!known) {
            warnings.push_back(where +
                               (kind.empty() ? " has no class" : " of class '" + kind + "'") +
                               "; left out");
            continue;
        }
        // Object changes the map and the state only after its checks have passed, so skipping a
        // refused object needs no undoing.
        try {
            Object(layer, object, where, tileLayer, map, state);
        } catch (const ConvertError& e) {
            // A map made for another game keeps its other objects.
            if (options.strict)
                throw;
            warnings.push_back(e.what + "; left out");
        }
    }
}

} // namespace talvex::tiled
