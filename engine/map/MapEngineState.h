#pragma once
// The map engine of a running game: the one map, the map's persons and
// doodads, the party and its trail, the spriteset cache, frame hooks, key
// bindings, the camera and the colour mask; and the operations that enter
// maps, update and draw them and run them at 60 updates a second. The Game
// owns one and forwards its map-engine services to it.
#include "map/Map.h"
#include "map/MapEngineHost.h"
#include "map/PersonView.h"
#include "map/Sprites.h"
#include "map/SpritesetCache.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One sprite to draw: its map position on screen, the offset of its base
// centre, its picture and the picture's height.
struct DrawEntry {
    int x = 0;
    int y = 0;
    int hx = 0;
    int hy = 0;
    Image image = nullptr;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The cells a layer visits around the camera, inclusive.
struct CellRange {
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
};

struct FrameHook {
    std::string name;
    int32_t interval = 0;
    int32_t counter = 0;
    uint64_t addedInPass = 0; // a hook added during a pass waits for the next one
};

class MapEngineState {
public:
    explicit MapEngineState(MapEngineHost& host);
    ~MapEngineState();
    MapEngineState(const MapEngineState&) = delete;
    MapEngineState& operator=(const MapEngineState&) = delete;

    // Services of the game, in slot order.
    void AddFrameHook(int interval, const std::string& name);
    void RemoveFrameHook(const std::string& name);
    void MapEngine();
    void UpdateMap();
    void RenderMap();
    void ChangeMap(const std::string& name);
    // The map as last read, loaded or not: LeaveMap and the end of the
    // game still work on the map being left.
    Map* CurrentMap() { return &map_; }
    void BindKey(int key, const std::string& name);
    void UnbindKey(int key);
    void SetColorMask(RGBA color, int milliseconds);
    // A new game starts without a colour mask.
    void ClearColorMasks();
    void SetDoodadFrame(int frame);
    void SetDoodadObstructive(bool obstructive);
    void ClearParty();
    void AddPartyCharacter(const std::string& spriteset);
    void SetPersonMode(const std::string& name, int mode);
    void QueueCommand(const std::string& name, int command, bool immediate);
    void ClearCommandQueue(const std::string& name);

    // Extensions (MapQueries.cpp): teleporting the party, persons by index
    // in map order, the camera. Out-of-range requests change nothing.
    void SetPartyPosition(int x, int y, int layer);
    int PersonCount() const { return static_cast<int>(persons_.size()); }
    bool GetPerson(int index, PersonView& person) const;
    void SetCameraPosition(int x, int y);
    void FollowParty(bool on);

    // Parts of an update and a frame.
    void LoadPersons();
    void LoadDoodads();
    void ReleasePersons();
    void ReleaseDoodads();
    void PlaceParty();
    void MovePartyByKeys();
    bool IsObstructed(const SpritesetImages* spriteset, int x, int y, int layer) const;
    void UpdatePersons();
    void CheckDoodadTouch();
    void UpdateColorMask();
    void RenderMapFrame();
    // Talking (MapTalk.cpp): StartTalkKeys when MapEngine starts, TalkOnKey
    // in every frame after the party moved.
    void StartTalkKeys();
    void TalkOnKey();
    // Map files (MapSources.cpp): reading an .rmp or a Tiled map into `map`
    // (with tile images when `images`), `sources` getting the files read;
    // and in development mode the watch over the current map's files, which
    // reads it again in place at the start of an update when they changed.
    bool ReadMapFile(const std::string& name, Map& map, bool images,
                     std::vector<std::string>& sources, std::string& error);
    void WatchMapSources(const std::string& name, const std::vector<std::string>& sources);
    void ReloadChangedMap();

    // Drawing arithmetic.
    ScreenPoint GetCamera() const;
    ScreenPoint MapToScreen(int mx, int my) const;
    CellRange VisibleCells() const;
    // The sprites standing on `layer`, sorted by screen y (equal y keeps
    // list order).
    std::vector<DrawEntry> SpritesOnLayer(int layer) const;

    // State, read by tests and by the game.
    bool IsMapLoaded() const { return mapLoaded_; }
    Map& GetMap() { return map_; }
    int32_t partyDirection = 0;
    int32_t partyX = 0;
    int32_t partyY = 0;
    int32_t partyLayer = 0;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    bool cameraFollowsParty = false;
    const std::vector<PartyMember>& Party() const { return party_; }
    const std::vector<TrailEntry>& Trail() const { return trail_; }
    std::vector<Person>& Persons() { return persons_; }
    std::vector<Doodad>& Doodads() { return doodads_; }
    const SpritesetCache& Cache() const { return cache_; }
    SpritesetCache& Cache() { return cache_; }
    const std::vector<FrameHook>& Hooks() const { return hooks_; }
    RGBA CurrentColorMask() const { return maskCurrent_; }
    bool IsFrameRateShown() const { return showFrameRate_; }

private:
    void ChangeMapOnce(const std::string& name);
    void CheckEntityFunctions(const std::string& path);
    Person* FindPerson(const std::string& name);
    const SpritesetImages* LoadSpriteset(const std::string& name);
    bool PartyStandsOn(const MapEntity& entity) const;
    // Map pixels, both corners included.
    struct PixelArea {
        int64_t left, top, right, bottom;
    };
    bool TilesBlockArea(const PixelArea& area, int layer) const;
    bool DoodadsBlockArea(const PixelArea& area) const;
    void RunCommand(Person& person, int32_t command);
    void RunExits();
    void RunTriggers();
    void MovePartyTrail();
    void DrawLayerTiles(int layer);
    int TalkKeyPressed();
    bool IsCellAhead(const MapEntity& entity) const;
    void RenderLayerByLayer();
    void RenderInBands();

    MapEngineHost& host_;
    Map map_;
    bool mapLoaded_ = false;
    uint64_t mapGeneration_ = 0;
    int changeDepth_ = 0;
    SpritesetCache cache_;
    std::vector<PartyMember> party_;
    std::vector<TrailEntry> trail_;
    std::vector<Person> persons_;
    std::vector<Doodad> doodads_;
    int currentDoodad_ = -1;
    std::vector<FrameHook> hooks_;
    uint64_t hookPass_ = 0;
    std::map<int, std::string> bindings_;
    bool onTrigger_ = false;
    bool showFrameRate_ = false;
    bool f1WasDown_ = false;
    uint32_t talkKeyDowns_[2] = {0, 0}; // Enter, Space
    std::string mapName_;               // as ChangeMap was given it
    std::vector<std::string> mapSources_;
    std::string mapSourcesStamp_;
    bool reloadingInPlace_ = false;
    RGBA maskStart_{};
    RGBA maskCurrent_{};
    RGBA maskTarget_{};
    int32_t maskDuration_ = 0;
    int32_t maskElapsed_ = 0;
};
