// Talking: Enter or Space pressed while a person or a talk doodad stands
// just in front of the party runs the map-script function the map names
// for it (a person's `script`, a doodad's `function` when its activation
// is 0). The map engine's loop reads the keys; this is the finding and the
// talking.
#include "map/MapHelpers.h"
#include "map/MapSprites.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace talvex::map {

namespace {

// How far in front of the leader's base a base may begin: enough for a
// person in the next tile of a 16-pixel map with an 8 x 6 pixel base, not
// enough for one a tile further on.
constexpr int64_t TalkReach = 12;

// A base rectangle centred on (x, y), both corners included: the hit box
// the doodads and the touch test use.
struct Box {
    int64_t left, top, right, bottom;
};

Box BaseBox(const SpritesetImages* spriteset, int64_t x, int64_t y) {
    const HalfSize half = spriteset ? BaseHalfSize(spriteset->Base()) : HalfSize{};
    return Box{x - half.width, y - half.height, x + half.width, y + half.height};
}

// Along one axis, the part in front of the leader's base when it steps
// `step` (-1, 0 or 1): past its centre up to TalkReach beyond its edge, or
// its whole width when it does not move along the axis.
void FrontSpan(int step, int64_t low, int64_t centre, int64_t high, int64_t& from, int64_t& to) {
    from = step > 0 ? centre + 1 : step < 0 ? low - TalkReach : low;
    to = step > 0 ? high + TalkReach : step < 0 ? centre - 1 : high;
}

// How far `target` begins beyond the leader's edge along one axis (0 when
// it overlaps it); 0 on an axis the leader does not step along.
int64_t GapAlong(int step, int64_t leaderLow, int64_t leaderHigh, int64_t targetLow,
                 int64_t targetHigh) {
    if (step > 0)
        return targetLow > leaderHigh ? targetLow - leaderHigh : 0;
    if (step < 0)
        return leaderLow > targetHigh ? leaderLow - targetHigh : 0;
    return 0;
}

} // namespace

bool MapSprites::FindTalker(Talker& talker) {
    talker = Talker();
    if (place_.direction < 0 || place_.direction >= 8)
        return false;
    const DirectionStep& step = DirectionSteps[place_.direction];
    const Box leader = BaseBox(party_.empty() ? nullptr : party_[0].spriteset, place_.x, place_.y);
    Box front;
    FrontSpan(step.dx, leader.left, place_.x, leader.right, front.left, front.right);
    FrontSpan(step.dy, leader.top, place_.y, leader.bottom, front.top, front.bottom);

    // The nearest base in front wins: the smallest gap, then the one least
    // off to the side, then the first in map order.
    int64_t bestGap = std::numeric_limits<int64_t>::max();
    int64_t bestSide = bestGap;
    auto consider = [&](const Box& box, int64_t x, int64_t y) {
        if (box.right < front.left || front.right < box.left || box.bottom < front.top ||
            front.bottom < box.top)
            return false;
        const int64_t gap = GapAlong(step.dx, leader.left, leader.right, box.left, box.right) +
                            GapAlong(step.dy, leader.top, leader.bottom, box.top, box.bottom);
        const int64_t side = (step.dx == 0 ? std::llabs(x - place_.x) : 0) +
                             (step.dy == 0 ? std::llabs(y - place_.y) : 0);
        if (gap > bestGap || (gap == bestGap && side >= bestSide))
            return false;
        bestGap = gap;
        bestSide = side;
        return true;
    };
    for (Person& person : persons_) {
        const PersonEntity& entity = *person.entity;
        if (entity.Layer() != place_.layer || entity.Script().empty())
            continue;
        if (consider(BaseBox(person.spriteset, entity.X(), entity.Y()), entity.X(), entity.Y())) {
            talker.person = &person;
            talker.doodad = -1;
        }
    }
    for (size_t d = 0; d < doodads_.size(); ++d) {
        const DoodadEntity& entity = *doodads_[d].entity;
        if (entity.Layer() != place_.layer || entity.Activation() != 0 || entity.Function().empty())
            continue;
        if (consider(BaseBox(doodads_[d].spriteset, entity.X(), entity.Y()), entity.X(),
                     entity.Y())) {
            talker.person = nullptr;
            talker.doodad = static_cast<int>(d);
        }
    }
    return talker.person || talker.doodad >= 0;
}

void MapSprites::Talk(const Talker& talker) {
    if (Person* person = talker.person) {
        // The person turns to the party while it talks.
        person->direction = (place_.direction + 4) % 8;
        std::string function = person->entity->Script();
        if (host_.HasMapScript())
            host_.CallMapFunction(function);
    } else if (talker.doodad >= 0) {
        RunDoodadFunction(static_cast<size_t>(talker.doodad));
    }
}

} // namespace talvex::map
