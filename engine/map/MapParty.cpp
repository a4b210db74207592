// The party: its members, the trail its followers walk, the party position
// and the walk by the arrow keys.
#include "map/MapHelpers.h"
#include "map/MapSprites.h"

namespace talvex::map {

namespace {

// The direction of a change in position, or -1 for no change.
int DirectionOf(int dx, int dy) {
    // Directions run clockwise in eighths of a turn from 0 at the top of the screen, and y grows
    // downwards: a change of (1, -1) gives 1, (0, 1) gives 4 and (-1, 0) gives 6. Only the signs
    // count.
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

} // namespace

// Nothing is added when the spriteset fails to load, so party_ holds no member without one, and
// MovePartyTrail can use the pointer unchecked. The member keeps it until ClearParty hands it back
// to the cache.
void MapSprites::AddPartyCharacter(const std::string& spritesetFile) {
    const SpritesetImages* spriteset = LoadSpriteset(spritesetFile);
    if (!spriteset) {
        host_.ExitWithMessage(Filled("Error: Could not load '%s'", spritesetFile));
        return;
    }
    PartyMember member;
    member.direction = place_.direction;
    member.x = place_.x;
    member.y = place_.y;
    member.layer = place_.layer;
    member.spriteset = spriteset;
    party_.push_back(member);
    // The new member's trail starts at the party position.
    TrailEntry here{place_.direction, place_.x, place_.y, place_.layer};
    // Growing fills only the new tail; the entries that earlier members follow stay as they are.
    // The trail holds TrailPerMember entries per member, which MovePartyTrail relies on for its
    // indices.
    trail_.resize(party_.size() * TrailPerMember, here);
}

void MapSprites::ClearParty() {
    // The release comes before the clear, which drops the only pointers the party holds.
    for (const PartyMember& member : party_)
        cache_.Release(member.spriteset);
    party_.clear();
    trail_.clear();
    place_.direction = place_.x = place_.y = place_.layer = 0;
}

void MapSprites::PlaceParty() {
    PlaceParty(TrailEntry{map_.StartDirection(), map_.StartX(), map_.StartY(), map_.StartLayer()});
}

// Everyone lands on the same spot. Followers then set off one after another, as the leader's moves
// reach their part of the trail.
void MapSprites::PlaceParty(const TrailEntry& place) {
    place_ = place;
    for (PartyMember& member : party_) {
        member.direction = place_.direction;
        member.x = place_.x;
        member.y = place_.y;
        member.layer = place_.layer;
        // At zero, the next move already counts below zero and picks a new frame.
        member.frameCountdown = 0;
        member.frame = 0;
    }
    // Old entries left here would pull the followers back to their former places on the next
    // moves.
    for (TrailEntry& entry : trail_)
        entry = TrailEntry{place_.direction, place_.x, place_.y, place_.layer};
}

// Only the leader turns at once; followers take their direction from the trail as they move.
bool MapSprites::SetPartyDirection(int direction) {
    if (direction < 0 || direction >= 8)
        return false;
    place_.direction = direction;
    if (!party_.empty())
        party_[0].direction = direction;
    return true;
}

// The followers come along: they line up behind the leader as if it had
// just walked straight to (x, y) in the direction it faces, so member k
// stands 16 × k moves behind it.
bool MapSprites::SetPartyPosition(int x, int y, int layer) {
    if (!IsOnMap(x, y, layer))
        return false;
    place_.x = x;
    place_.y = y;
    place_.layer = layer;
    // The fallback to 0 serves only the table lookup; the trail entries still record the direction
    // as it is.
    int direction = place_.direction >= 0 && place_.direction < 8 ? place_.direction : 0;
    const DirectionStep& step = DirectionSteps[direction];
    // With a step of (1, 0) and x = 100, entry 0 lies at 100 and entry 16, where member 1 stands,
    // at 84.
    for (size_t i = 0; i < trail_.size(); ++i) {
        int back = static_cast<int>(i);
        trail_[i] = TrailEntry{place_.direction, x - step.dx * back, y - step.dy * back, layer};
    }
    for (size_t k = 0; k < party_.size(); ++k) {
        const TrailEntry& entry = trail_[k * TrailPerMember];
        PartyMember& member = party_[k];
        member.direction = entry.direction;
        member.x = entry.x;
        member.y = entry.y;
        member.layer = entry.layer;
    }
    return true;
}

void MapSprites::RestoreParty(const PartySnapshot& snapshot) {
    place_ = snapshot.place;
    // With a different number of members the saved places fit nobody, so only the party position
    // is restored. The spriteset is not copied back either: members keep the one they hold now, as
    // the saved pointer may have been released in between.
    if (party_.size() == snapshot.members.size() && trail_.size() == snapshot.trail.size()) {
        for (size_t i = 0; i < party_.size(); ++i) {
            PartyMember& member = party_[i];
            const PartyMember& kept = snapshot.members[i];
            member.direction = kept.direction;
            member.x = kept.x;
            member.y = kept.y;
            member.layer = kept.layer;
            member.frame = kept.frame;
            member.frameCountdown = kept.frameCountdown;
        }
        trail_ = snapshot.trail;
    }
}

// Both must be in the same tile, not on the same pixel: with tiles 32 wide, x = 33 and x = 60 are
// both column 1.
bool MapSprites::PartyStandsOn(const MapEntity& entity) const {
    int tw = map_.GetTileset().TileWidth();
    int th = map_.GetTileset().TileHeight();
    if (tw <= 0 || th <= 0)
        return false;
    return place_.x / tw == entity.X() / tw && place_.y / th == entity.Y() / th &&
           place_.layer == entity.Layer();
}

// Moves at most one pixel per axis in a call. The wanted place is written to place_ first and then
// corrected if the leader cannot stand there; opposite keys cancel out.
void MapSprites::MovePartyByKeys() {
    int x0 = place_.x;
    int y0 = place_.y;
    if (host_.IsKeyPressed(input::key::Left))
        --place_.x;
    if (host_.IsKeyPressed(input::key::Right))
        ++place_.x;
    if (host_.IsKeyPressed(input::key::Up))
        --place_.y;
    if (host_.IsKeyPressed(input::key::Down))
        ++place_.y;
    // Taken from the keys before obstructions are looked at, so the party turns to face a wall it
    // cannot enter, and a slide does not turn it.
    int direction = DirectionOf(place_.x - x0, place_.y - y0);
    if (direction >= 0)
        place_.direction = direction;
    // Without members there is no leader to collide, and the position moves freely.
    if (!party_.empty()) {
        const SpritesetImages* leader = party_[0].spriteset;
        party_[0].direction = place_.direction;
        auto free = [&](int x, int y) { return !IsObstructed(leader, x, y, place_.layer); };
        if (!free(place_.x, place_.y)) {
            bool xChanged = place_.x != x0;
            bool yChanged = place_.y != y0;
            // The slide keeps the step in x: from (10, 20) to the right it tries (11, 19), then
            // (11, 21), and otherwise stays at (10, 20).
            if (xChanged && !yChanged) {
                // Slide past a corner, north first.
                if (free(place_.x, place_.y - 1))
                    --place_.y;
                else if (free(place_.x, place_.y + 1))
                    ++place_.y;
                else
                    place_.x = x0;
            } else if (yChanged && !xChanged) {
                if (free(place_.x - 1, place_.y))
                    --place_.x;
                else if (free(place_.x + 1, place_.y))
                    ++place_.x;
                else
                    place_.y = y0;
            } else if (xChanged && yChanged) {
                // A blocked diagonal keeps one half of the move, x before y.
                if (free(place_.x, y0))
                    place_.y = y0;
                else if (free(x0, place_.y))
                    place_.x = x0;
                else {
                    place_.x = x0;
                    place_.y = y0;
                }
            }
        }
    }
    // A blocked party leaves the trail alone, so followers do not close up and no frame advances.
    if (place_.x != x0 || place_.y != y0)
        MovePartyTrail();
}

void MapSprites::MovePartyTrail() {
    TrailEntry here{place_.direction, place_.x, place_.y, place_.layer};
    // Runs from the back so that each entry takes its predecessor's value before that one is
    // overwritten; entry 0 gets the new place.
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
        // Frames advance by moves, not by time: a delay of 3 counts 2, 1, 0 and changes the frame
        // on the fourth move.
        if (--member.frameCountdown < 0) {
            int count = member.spriteset->FrameCount(member.direction);
            // A direction without frames stays at 0, avoiding a remainder by zero.
            member.frame = count > 0 ? (member.frame + 1) % count : 0;
            member.frameCountdown = member.spriteset->FrameDelay(member.direction, member.frame);
        }
    }
}

} // namespace talvex::map
