#pragma once
// The party and the persons and doodads of the running map: their
// spritesets (through the cache, which script spritesets share), where they
// stand, the commands scripts queue for persons, the party's walk by the
// arrow keys with the trail its followers take, the obstruction test and
// the sprites' own script calls (touched doodads, talking). The map engine
// owns one; the map it works on is the engine's.
#include "map/Map.h"
#include "map/MapEngineHost.h"
#include "map/PersonView.h"
#include "map/SpriteGrid.h"
#include "map/Sprites.h"
#include "map/SpritesetCache.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvex::map {

class MapSprites {
public:
    MapSprites(MapEngineHost& host, Map& map);
    ~MapSprites();
    MapSprites(const MapSprites&) = delete;
    MapSprites& operator=(const MapSprites&) = delete;

    // The persons and doodads of the map's entities, made when a map is
    // entered and given back when it is left.
    void LoadPersons();
    void LoadDoodads();
    void ReleasePersons();
    void ReleaseDoodads();

    // The party.
    void ClearParty();
    void AddPartyCharacter(const std::string& spriteset);
    // Every member and the whole trail at the map's start, or at `place`.
    void PlaceParty();
    void PlaceParty(const TrailEntry& place);
    // Turns the party and its leader (0 north to 7); other numbers change
    // nothing.
    bool SetPartyDirection(int direction);
    // Teleports the party; false (nothing changed) for a place off the map.
    // The followers line up behind the leader.
    bool SetPartyPosition(int x, int y, int layer);
    // One step by the arrow keys, sliding past corners, and the trail
    // after it.
    void MovePartyByKeys();
    // Where the leader stands and which way it faces: the party position.
    const TrailEntry& PartyPlace() const { return place_; }
    int32_t PartyX() const { return place_.x; }
    int32_t PartyY() const { return place_.y; }
    int32_t PartyLayer() const { return place_.layer; }
    int32_t PartyDirection() const { return place_.direction; }
    // Moves the party position alone; members and trail stay.
    void SetPartyPlace(const TrailEntry& place) { place_ = place; }
    const std::vector<PartyMember>& Party() const { return party_; }
    const std::vector<TrailEntry>& Trail() const { return trail_; }
    // Whether the leader stands in the cell of `entity` on its layer.
    bool PartyStandsOn(const MapEntity& entity) const;

    // The whole party as it stands, kept over a map read again in place.
    struct PartySnapshot {
        TrailEntry place;
        std::vector<PartyMember> members;
        std::vector<TrailEntry> trail;
    };
    PartySnapshot SnapshotParty() const { return PartySnapshot{place_, party_, trail_}; }
    // Puts the party position back; members and trail only when the party
    // kept its size (EnterMap may have changed it).
    void RestoreParty(const PartySnapshot& snapshot);

    // Every person joins and leaves the list here: the map's persons when
    // it is entered and left, those scripts make and destroy. AddPerson
    // appends a person (its entity is the map's or its own `made`, and no
    // other person's) at the end of the map order; RemovePerson gives
    // person `index` back with its spriteset, the later persons moving one
    // place up, and is false for an index out of range. The name index and
    // the grid of places follow both (removing a person other than the
    // last visits the grid and the later persons; a map change removes
    // from the last).
    void AddPerson(Person person);
    bool RemovePerson(int index);

    // Persons, found by name (the first in map order when names repeat, in
    // constant time); unknown names change nothing.
    void SetPersonMode(const std::string& name, int mode);
    void QueueCommand(const std::string& name, int command, bool immediate);
    void ClearCommandQueue(const std::string& name);

    // Persons under script control (MapPersonControl.cpp). A person made by
    // a script comes after the map's persons and lives until the map is
    // left; any person may be destroyed. Unknown names change nothing.
    // True for an unknown name: nothing is queued.
    bool IsCommandQueueEmpty(const std::string& name);
    // Only to a point on that layer of the map (as SetPartyPosition);
    // false, and nothing changes, otherwise.
    bool SetPersonPosition(const std::string& name, int x, int y, int layer);
    // Directions 0 (north) to 7; others change nothing.
    bool SetPersonDirection(const std::string& name, int direction);
    // The person's number in Persons(), or -1.
    int PersonIndex(const std::string& name) const;
    // False (nothing made) for an empty name, a name a person has, a layer
    // the map lacks, or a spriteset that does not load (reported as a
    // person's spriteset is).
    bool CreatePerson(const std::string& name, const std::string& spriteset, int x, int y,
                      int layer);
    bool DestroyPerson(const std::string& name);
    bool SetPersonVisible(const std::string& name, bool visible);
    // Whether the person, standing at (x, y) on its layer, would meet an
    // obstructed tile pixel or an obstructive doodad; with `persons`, also
    // the base rectangle of another person on its layer or of the party's
    // leader. False for an unknown name.
    bool IsPersonObstructed(const std::string& name, int x, int y, bool persons) const;
    // One update of every person's commands and movement mode.
    void UpdatePersons();
    int PersonCount() const { return static_cast<int>(persons_.size()); }
    // Persons by index in map order; false for an index out of range.
    bool GetPerson(int index, PersonView& person) const;
    // Puts person `index` at map pixel (x, y) on its layer; false for an
    // index out of range.
    bool MovePerson(int index, int x, int y);
    const std::vector<Person>& Persons() const { return persons_; }
    // Appends the indices of the persons (doodads) whose picture may meet
    // the map area from (left, top) to (right, bottom), both included, and
    // of perhaps a few more near it, in no particular order. The cost
    // follows the area and the sprites near it, not the number of sprites.
    void PersonsNear(int64_t left, int64_t top, int64_t right, int64_t bottom,
                     std::vector<uint32_t>& persons) const;
    void DoodadsNear(int64_t left, int64_t top, int64_t right, int64_t bottom,
                     std::vector<uint32_t>& doodads) const;

    // Doodads. The frame and obstruction setters work on the doodad whose
    // function runs, and do nothing at other times.
    void SetDoodadFrame(int frame);
    void SetDoodadObstructive(bool obstructive);
    // Runs the function of every doodad with activation 1 the leader touches.
    void CheckDoodadTouch();
    const std::vector<Doodad>& Doodads() const { return doodads_; }

    // Whether the base rectangle of `spriteset` centred on (x, y) meets an
    // obstructed tile pixel of `layer` or an obstructive doodad.
    bool IsObstructed(const SpritesetImages* spriteset, int x, int y, int layer) const;

    // Talking: the nearest person with a talk function or talk doodad whose
    // base lies just in front of the leader's, across the base's whole
    // width, on the party's layer; and talking to it.
    struct Talker {
        Person* person = nullptr;
        int doodad = -1;
    };
    bool FindTalker(Talker& talker);
    void Talk(const Talker& talker);

    const SpritesetCache& Cache() const { return cache_; }
    SpritesetCache& Cache() { return cache_; }

private:
    // How far a picture reaches from its sprite's position, at most, over
    // the spritesets of a kind of sprite: `toLeft` and `up` of the position,
    // `toRight` and `down` of it.
    struct Reach {
        int64_t toLeft = 0, toRight = 0, up = 0, down = 0;
        void Include(const SpritesetImages& spriteset);
        // SpriteGrid::Near of the area grown by the reach.
        void Near(const SpriteGrid& grid, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  std::vector<uint32_t>& found) const;
    };
    // A grid over the map as it is now, with no sprites in it.
    void ResetGrid(SpriteGrid& grid, Reach& reach) const;
    void IndexName(size_t index);
    Person* FindPerson(const std::string& name);
    const Person* FindPerson(const std::string& name) const;
    // Moves a person's entity (to `layer`, or on its own) and keeps its
    // place in the grid: every move of a person goes through here.
    void MovePersonTo(Person& person, int x, int y);
    void MovePersonTo(Person& person, int x, int y, int layer);
    const SpritesetImages* LoadSpriteset(const std::string& name);
    // Map pixels, both corners included.
    struct PixelArea {
        int64_t left, top, right, bottom;
    };
    static PixelArea BaseArea(const SpritesetImages& spriteset, int x, int y);
    bool TilesBlockArea(const PixelArea& area, int layer) const;
    bool DoodadsBlockArea(const PixelArea& area) const;
    bool PersonsBlockArea(const PixelArea& area, int layer, const Person* except) const;
    bool IsOnMap(int x, int y, int layer) const;
    // The map's entity behind a person or doodad, to move or change it.
    PersonEntity& EntityOf(const Person& person);
    DoodadEntity& EntityOf(const Doodad& doodad);
    void RunCommand(Person& person, int32_t command);
    void MovePartyTrail();
    // Runs the map function of doodad `index` with it as the current doodad.
    void RunDoodadFunction(size_t index);

    MapEngineHost& host_;
    Map& map_;
    SpritesetCache cache_;
    TrailEntry place_;
    std::vector<PartyMember> party_;
    std::vector<TrailEntry> trail_;
    std::vector<Person> persons_;
    std::vector<Doodad> doodads_;
    int currentDoodad_ = -1;
    // Per name, the first person in map order with it and how many have it.
    struct NameEntry {
        size_t first = 0;
        size_t count = 0;
    };
    std::unordered_map<std::string, NameEntry> personNames_;
    SpriteGrid personGrid_;
    SpriteGrid doodadGrid_;
    Reach personReach_;
    Reach doodadReach_;
};

} // namespace talvex::map
