// Map engine extensions for scripts: teleporting the party, reading the
// persons by index, and a camera that scripts may hold still.
#include "map/MapEngineState.h"

// The followers come along: they line up behind the leader as if it had
// just walked straight to (x, y) in the direction it faces, so member k
// stands 16 × k moves behind it.
void MapEngineState::SetPartyPosition(int x, int y, int layer) {
    if (!mapLoaded_)
        return;
    const Tileset& tileset = map_.GetTileset();
    if (!map_.IsValidLayer(layer) || x < 0 || y < 0)
        return;
    const MapLayer& cells = map_.Layer(layer);
    if (x >= int64_t{cells.width} * tileset.TileWidth() ||
        y >= int64_t{cells.height} * tileset.TileHeight())
        return;
    partyX = x;
    partyY = y;
    partyLayer = layer;
    int direction = partyDirection >= 0 && partyDirection < 8 ? partyDirection : 0;
    const DirectionStep& step = DirectionSteps[direction];
    for (size_t i = 0; i < trail_.size(); ++i) {
        int back = static_cast<int>(i);
        trail_[i] = TrailEntry{partyDirection, x - step.dx * back, y - step.dy * back, layer};
    }
    for (size_t k = 0; k < party_.size(); ++k) {
        const TrailEntry& entry = trail_[k * TrailPerMember];
        PartyMember& member = party_[k];
        member.direction = entry.direction;
        member.x = entry.x;
        member.y = entry.y;
        member.layer = entry.layer;
    }
    if (cameraFollowsParty) {
        cameraX = partyX;
        cameraY = partyY;
    }
}

bool MapEngineState::GetPerson(int index, PersonView& person) const {
    if (index < 0 || index >= PersonCount())
        return false;
    const Person& found = persons_[static_cast<size_t>(index)];
    person.name = found.entity->name;
    person.x = found.entity->x;
    person.y = found.entity->y;
    person.direction = found.direction;
    return true;
}

// A camera placed by a script stays where it is put until FollowParty(true)
// or the next ChangeMap.
void MapEngineState::SetCameraPosition(int x, int y) {
    cameraX = x;
    cameraY = y;
    cameraFollowsParty = false;
}

void MapEngineState::FollowParty(bool on) {
    cameraFollowsParty = on;
    if (on) {
        cameraX = partyX;
        cameraY = partyY;
    }
}
