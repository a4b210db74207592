// Party, persons and doodads: loading and releasing them, moving them and
// the obstruction test.
#include "map/MapEngineState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The direction of a change in position, or -1 for no change.
int DirectionOf(int dx, int dy) {
    if (dx > 0)
        return dy > 0 ? 3 : dy < 0 ? 1 : 2;
    if (dx < 0)
        return dy > 0 ? 5 : dy < 0 ? 7 : 6;
    if (dy > 0)
        return 4;
    if (dy < 0)
        return 0;
    return -1;
}

int Abs(int value) {
    return value < 0 ? -value : value;
}

// Whether (px, py) lies in the box of half-size (hw, hh) around (cx, cy).
bool InBox(int px, int py, int cx, int cy, int hw, int hh) {
    return cx - hw <= px && px <= cx + hw && cy - hh <= py && py <= cy + hh;
}

std::string Filled(const char* format, const std::string& name) {
    std::string text(format);
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

const SpritesetImages* MapEngineState::LoadSpriteset(const std::string& name) {
    return cache_.Load(name, host_.OpenFile("spritesets/" + name));
}

void MapEngineState::LoadPersons() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        MapEntity& entity = map_.Entity(i);
        if (entity.kind != EntityKind::Person)
            continue;
        auto& personEntity = static_cast<PersonEntity&>(entity);
        const SpritesetImages* spriteset = LoadSpriteset(personEntity.spriteset);
        if (!spriteset) {
            ReleasePersons();
            host_.ExitWithMessage(
                Filled("Error: Cannot load spriteset '%s'", personEntity.spriteset));
            return;
        }
        Person person;
        person.entity = &personEntity;
        person.spriteset = spriteset;
        person.mode = personEntity.movement;
        persons_.push_back(std::move(person));
    }
}

void MapEngineState::LoadDoodads() {
    for (int i = 0; i < map_.EntityCount(); ++i) {
        MapEntity& entity = map_.Entity(i);
        if (entity.kind != EntityKind::Doodad)
            continue;
        auto& doodadEntity = static_cast<DoodadEntity&>(entity);
        const SpritesetImages* spriteset = LoadSpriteset(doodadEntity.spriteset);
        if (!spriteset) {
            ReleaseDoodads();
            host_.ExitWithMessage(
                Filled("Error: Cannot load spriteset '%s'", doodadEntity.spriteset));
            return;
        }
        doodads_.push_back(Doodad{&doodadEntity, spriteset, 0});
    }
}

void MapEngineState::ReleasePersons() {
    for (const Person& person : persons_)
        cache_.Release(person.spriteset);
    persons_.clear();
}

void MapEngineState::ReleaseDoodads() {
    for (const Doodad& doodad : doodads_)
        cache_.Release(doodad.spriteset);
    doodads_.clear();
    currentDoodad_ = -1;
}

void MapEngineState::AddPartyCharacter(const std::string& spritesetFile) {
    const SpritesetImages* spriteset = LoadSpriteset(spritesetFile);
    if (!spriteset) {
        host_.ExitWithMessage(Filled("Error: Could not load '%s'", spritesetFile));
        return;
    }
    PartyMember member;
    member.direction = partyDirection;
    member.x = partyX;
    member.y = partyY;
    member.layer = partyLayer;
    member.spriteset = spriteset;
    party_.push_back(member);
    // The new member's trail starts at the party position.
    TrailEntry here{partyDirection, partyX, partyY, partyLayer};
    trail_.resize(party_.size() * TrailPerMember, here);
}

void MapEngineState::ClearParty() {
    for (const PartyMember& member : party_)
        cache_.Release(member.spriteset);
    party_.clear();
    trail_.clear();
    partyDirection = partyX = partyY = partyLayer = 0;
}

void MapEngineState::PlaceParty() {
    partyDirection = map_.startDirection;
    partyX = map_.startX;
    partyY = map_.startY;
    partyLayer = map_.startLayer;
    for (PartyMember& member : party_) {
        member.direction = partyDirection;
        member.x = partyX;
        member.y = partyY;
        member.layer = partyLayer;
        member.frameCountdown = 0;
        member.frame = 0;
    }
    for (TrailEntry& entry : trail_)
        entry = TrailEntry{partyDirection, partyX, partyY, partyLayer};
}

Person* MapEngineState::FindPerson(const std::string& name) {
    for (Person& person : persons_) {
        if (person.entity->name == name)
            return &person;
    }
    return nullptr;
}

void MapEngineState::SetPersonMode(const std::string& name, int mode) {
    if (Person* person = FindPerson(name)) {
        person->queue.clear();
        person->mode = mode;
    }
}

void MapEngineState::QueueCommand(const std::string& name, int command, bool immediate) {
    if (Person* person = FindPerson(name))
        person->queue.push_back(QueuedCommand{immediate, command});
}

void MapEngineState::ClearCommandQueue(const std::string& name) {
    if (Person* person = FindPerson(name))
        person->queue.clear();
}

void MapEngineState::SetDoodadFrame(int frame) {
    if (currentDoodad_ >= 0 && currentDoodad_ < static_cast<int>(doodads_.size()))
        doodads_[static_cast<size_t>(currentDoodad_)].frame = frame;
}

void MapEngineState::SetDoodadObstructive(bool obstructive) {
    if (currentDoodad_ >= 0 && currentDoodad_ < static_cast<int>(doodads_.size()))
        doodads_[static_cast<size_t>(currentDoodad_)].entity->obstructive = obstructive;
}

// Every cell of the layer, column 0 and row 0 included, tests its tile;
// points off the layer and cells whose tile is not in the tileset block
// nothing. Only the part of the area on the layer is looked at, and a cell
// the area covers whole asks once whether its tile blocks anywhere, so the
// cost follows the cells covered, not the size of the area.
bool MapEngineState::TilesBlockArea(const PixelArea& area, int layer) const {
    if (!map_.IsValidLayer(layer))
        return false;
    const Tileset& tileset = map_.GetTileset();
    const int64_t tw = tileset.TileWidth();
    const int64_t th = tileset.TileHeight();
    if (tw <= 0 || th <= 0)
        return false;
    const MapLayer& cells = map_.Layer(layer);
    const int64_t left = std::max<int64_t>(area.left, 0);
    const int64_t top = std::max<int64_t>(area.top, 0);
    const int64_t right = std::min<int64_t>(area.right, cells.width * tw - 1);
    const int64_t bottom = std::min<int64_t>(area.bottom, cells.height * th - 1);
    if (left > right || top > bottom)
        return false;

    std::vector<int8_t> blocksAnywhere(static_cast<size_t>(tileset.TileCount()), -1);
    auto blocksIn = [&](const Tile& tile, int x0, int y0, int x1, int y1) {
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                if (tile.IsObstructed(px, py))
                    return true;
        return false;
    };
    for (int64_t row = top / th; row <= bottom / th; ++row) {
        for (int64_t column = left / tw; column <= right / tw; ++column) {
            int index = cells.Cell(static_cast<int>(column), static_cast<int>(row));
            if (!tileset.IsValidTile(index))
                continue;
            const Tile& tile = tileset.TileAt(index);
            const int x0 = static_cast<int>(std::max(left, column * tw) - column * tw);
            const int y0 = static_cast<int>(std::max(top, row * th) - row * th);
            const int x1 = static_cast<int>(std::min(right, column * tw + tw - 1) - column * tw);
            const int y1 = static_cast<int>(std::min(bottom, row * th + th - 1) - row * th);
            bool whole = x0 == 0 && y0 == 0 && x1 == tw - 1 && y1 == th - 1;
            if (whole) {
                int8_t& known = blocksAnywhere[static_cast<size_t>(index)];
                if (known < 0)
                    known = blocksIn(tile, x0, y0, x1, y1) ? 1 : 0;
                if (known)
                    return true;
            } else if (blocksIn(tile, x0, y0, x1, y1)) {
                return true;
            }
        }
    }
    return false;
}

// Doodads block on every layer; an area blocks when it meets a hit box.
bool MapEngineState::DoodadsBlockArea(const PixelArea& area) const {
    for (const Doodad& doodad : doodads_) {
        if (!doodad.entity->obstructive)
            continue;
        const SpritesetBase& base = doodad.spriteset->Base();
        const int64_t hw = Abs(base.x2 - base.x1) / 2;
        const int64_t hh = Abs(base.y2 - base.y1) / 2;
        const int64_t dx = doodad.entity->x;
        const int64_t dy = doodad.entity->y;
        if (dx - hw <= area.right && area.left <= dx + hw && dy - hh <= area.bottom &&
            area.top <= dy + hh)
            return true;
    }
    return false;
}

// The base rectangle centred on (x, y) blocks where any of its points does.
bool MapEngineState::IsObstructed(const SpritesetImages* spriteset, int x, int y, int layer) const {
    if (!spriteset)
        return false;
    const SpritesetBase& base = spriteset->Base();
    int left = std::min(base.x1, base.x2);
    int right = std::max(base.x1, base.x2);
    int top = std::min(base.y1, base.y2);
    int bottom = std::max(base.y1, base.y2);
    int cx = (left + right) / 2;
    int cy = (top + bottom) / 2;
    PixelArea area{int64_t{x} + left - cx, int64_t{y} + top - cy, int64_t{x} + right - cx,
                   int64_t{y} + bottom - cy};
    return TilesBlockArea(area, layer) || DoodadsBlockArea(area);
}

void MapEngineState::MovePartyByKeys() {
    int x0 = partyX;
    int y0 = partyY;
    if (host_.IsKeyPressed(KeyLeft))
        --partyX;
    if (host_.IsKeyPressed(KeyRight))
        ++partyX;
    if (host_.IsKeyPressed(KeyUp))
        --partyY;
    if (host_.IsKeyPressed(KeyDown))
        ++partyY;
    int direction = DirectionOf(partyX - x0, partyY - y0);
    if (direction >= 0)
        partyDirection = direction;
    if (!party_.empty()) {
        const SpritesetImages* leader = party_[0].spriteset;
        party_[0].direction = partyDirection;
        auto free = [&](int x, int y) { return !IsObstructed(leader, x, y, partyLayer); };
        if (!free(partyX, partyY)) {
            bool xChanged = partyX != x0;
            bool yChanged = partyY != y0;
            if (xChanged && !yChanged) {
                // Slide past a corner, north first.
                if (free(partyX, partyY - 1))
                    --partyY;
                else if (free(partyX, partyY + 1))
                    ++partyY;
                else
                    partyX = x0;
            } else if (yChanged && !xChanged) {
                if (free(partyX - 1, partyY))
                    --partyX;
                else if (free(partyX + 1, partyY))
                    ++partyX;
                else
                    partyY = y0;
            } else if (xChanged && yChanged) {
                if (free(partyX, y0))
                    partyY = y0;
                else if (free(x0, partyY))
                    partyX = x0;
                else {
                    partyX = x0;
                    partyY = y0;
                }
            }
        }
    }
    if (partyX != x0 || partyY != y0)
        MovePartyTrail();
}

void MapEngineState::MovePartyTrail() {
    TrailEntry here{partyDirection, partyX, partyY, partyLayer};
    for (int i = static_cast<int>(trail_.size()) - 1; i >= 0; --i) {
        trail_[static_cast<size_t>(i)] = i > 0 ? trail_[static_cast<size_t>(i - 1)] : here;
        if (i % TrailPerMember == 0) {
            PartyMember& member = party_[static_cast<size_t>(i / TrailPerMember)];
            const TrailEntry& entry = trail_[static_cast<size_t>(i)];
            member.direction = entry.direction;
            member.x = entry.x;
            member.y = entry.y;
            member.layer = entry.layer;
        }
    }
    for (PartyMember& member : party_) {
        if (--member.frameCountdown < 0) {
            int count = member.spriteset->FrameCount(member.direction);
            member.frame = count > 0 ? (member.frame + 1) % count : 0;
            member.frameCountdown = member.spriteset->FrameDelay(member.direction, member.frame);
        }
    }
}

void MapEngineState::RunCommand(Person& person, int32_t command) {
    if (command >= CommandWalkNorth && command <= CommandWalkNorthwest) {
        const DirectionStep& step = DirectionSteps[command - CommandWalkNorth];
        person.entity->x += step.dx;
        person.entity->y += step.dy;
    } else if (command >= CommandFaceNorth && command <= CommandFaceNorthwest) {
        person.direction = command - CommandFaceNorth;
    }
}

void MapEngineState::UpdatePersons() {
    for (Person& person : persons_) {
        if (person.queue.empty()) {
            if (person.mode == MovementRandom) {
                int direction = (std::rand() % 4) * 2; // north, east, south or west
                person.queue.push_back({true, CommandFaceNorth + direction});
                for (int i = 0; i < map_.GetTileset().TileWidth(); ++i)
                    person.queue.push_back({false, CommandWalkNorth + direction});
                for (int i = 0; i < 60; ++i)
                    person.queue.push_back({false, CommandWait});
            }
            continue;
        }
        // A repeated queue of only immediate commands goes round once.
        size_t budget = person.queue.size();
        while (budget-- > 0 && !person.queue.empty()) {
            QueuedCommand command = person.queue.front();
            person.queue.pop_front();
            if (person.mode == MovementRepeated)
                person.queue.push_back(command);
            int x = person.entity->x;
            int y = person.entity->y;
            RunCommand(person, command.command);
            if (person.entity->x != x || person.entity->y != y)
                ++person.steps;
            if (!command.immediate)
                break;
        }
    }
}

void MapEngineState::CheckDoodadTouch() {
    int ax = 1;
    int ay = 1;
    if (!party_.empty()) {
        const SpritesetBase& base = party_[0].spriteset->Base();
        ax = Abs(base.x1 - base.x2) / 2 + 2;
        ay = Abs(base.y2 - base.y1) / 2 + 2;
    }
    const int ring[8][2] = {{ax, 0},  {ax, ay},   {0, ay},  {-ax, ay},
                            {-ax, 0}, {-ax, -ay}, {0, -ay}, {ax, -ay}};
    // A doodad's function may change the map; the walk goes on with what
    // is there afterwards.
    for (size_t i = 0; i < doodads_.size(); ++i) {
        const Doodad& doodad = doodads_[i];
        if (doodad.entity->activation != 1)
            continue;
        const SpritesetBase& base = doodad.spriteset->Base();
        int hw = Abs(base.x2 - base.x1) / 2;
        int hh = Abs(base.y2 - base.y1) / 2;
        bool touched = false;
        for (const auto& offset : ring) {
            if (InBox(partyX + offset[0], partyY + offset[1], doodad.entity->x, doodad.entity->y,
                      hw, hh)) {
                touched = true;
                break;
            }
        }
        if (!touched)
            continue;
        std::string function = doodad.entity->function;
        currentDoodad_ = static_cast<int>(i);
        if (host_.HasMapScript())
            host_.CallMapFunction(function);
        currentDoodad_ = -1;
    }
}
