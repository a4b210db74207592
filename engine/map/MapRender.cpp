// The sprites a frame draws on each layer, in the frame's order.
#include "map/MapHelpers.h"
#include "map/MapView.h"

#include <algorithm>

namespace talvex::map {

namespace {

DrawEntry EntryFor(const Point& at, const SpritesetImages& spriteset, video::Image image) {
    const SpritesetBase& base = spriteset.Base();
    const Spriteset& frames = spriteset.Frames();
    return DrawEntry{at.x,
                     at.y,
                     Abs(base.x1 + base.x2) / 2,
                     Abs(base.y1 + base.y2) / 2,
                     image,
                     frames.FrameWidth(),
                     frames.FrameHeight()};
}

DrawEntry MemberEntry(const Point& at, const PartyMember& member) {
    return EntryFor(at, *member.spriteset,
                    member.spriteset->FrameImage(member.direction, member.frame));
}

// The picture changes every 8 moves.
DrawEntry PersonEntry(const Point& at, const Person& person) {
    return EntryFor(at, *person.spriteset,
                    person.spriteset->FrameImage(person.direction, person.steps / 8));
}

DrawEntry DoodadEntry(const Point& at, const Doodad& doodad) {
    return EntryFor(at, *doodad.spriteset, doodad.spriteset->FrameImage(0, doodad.frame));
}

// Hidden persons are not drawn; doodads always are.
bool IsShown(const Person& person) {
    return person.visible;
}
bool IsShown(const Doodad&) {
    return true;
}

Point Offset(const Point& origin, const MapEntity& entity) {
    return Point{origin.x + entity.X(), origin.y + entity.Y()};
}

// Equal screen y keeps list order: party, then persons, then doodads, each
// in its own order.
void SortByScreenY(std::vector<DrawEntry>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.y < b.y; });
}

} // namespace

std::vector<DrawEntry> MapView::SpritesOnLayer(int layer) const {
    std::vector<DrawEntry> list;
    const Point origin = MapToScreen(0, 0);
    for (const PartyMember& member : sprites_.Party())
        if (member.layer == layer)
            list.push_back(MemberEntry(MapToScreen(member.x, member.y), member));
    for (const Person& person : sprites_.Persons())
        if (person.entity->Layer() == layer && IsShown(person))
            list.push_back(PersonEntry(Offset(origin, *person.entity), person));
    for (const Doodad& doodad : sprites_.Doodads())
        if (doodad.entity->Layer() == layer)
            list.push_back(DoodadEntry(Offset(origin, *doodad.entity), doodad));
    SortByScreenY(list);
    return list;
}

// A sprite whose picture lies wholly off the screen changes no pixel; the
// others keep the order SpritesOnLayer gives them, as the order of the
// whole list restricted to them.
void MapView::FindSpritesOnScreen() {
    const int layers = map_.LayerCount();
    scratch_.sprites.resize(static_cast<size_t>(layers));
    for (std::vector<DrawEntry>& list : scratch_.sprites)
        list.clear();
    const int width = host_.ScreenWidth();
    const int height = host_.ScreenHeight();
    auto add = [&](int layer, const DrawEntry& entry) {
        const int left = entry.x - entry.hx, top = entry.y - entry.hy;
        if (layer >= 0 && layer < layers && left < width && left + entry.width > 0 &&
            top < height && top + entry.height > 0)
            scratch_.sprites[static_cast<size_t>(layer)].push_back(entry);
    };
    for (const PartyMember& member : sprites_.Party())
        add(member.layer, MemberEntry(MapToScreen(member.x, member.y), member));
    const Point origin = MapToScreen(0, 0);
    const int64_t left = -int64_t{origin.x}, top = -int64_t{origin.y};
    // `near` lists indices into `all`; they go in list order.
    auto addNear = [&](const auto& all, auto entryOf) {
        std::sort(scratch_.near.begin(), scratch_.near.end());
        for (uint32_t index : scratch_.near)
            if (IsShown(all[index]))
                add(all[index].entity->Layer(),
                    entryOf(Offset(origin, *all[index].entity), all[index]));
        scratch_.near.clear();
    };
    scratch_.near.clear();
    sprites_.PersonsNear(left, top, left + width - 1, top + height - 1, scratch_.near);
    addNear(sprites_.Persons(), PersonEntry);
    sprites_.DoodadsNear(left, top, left + width - 1, top + height - 1, scratch_.near);
    addNear(sprites_.Doodads(), DoodadEntry);
    for (std::vector<DrawEntry>& list : scratch_.sprites)
        SortByScreenY(list);
}

} // namespace talvex::map
