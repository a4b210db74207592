// The files a map is read from: an .rmp as it is, a Tiled map (.tmj, .tmx)
// through the converter mapimport uses. And the development mode's watch
// over them: a map whose files change while it runs is read again at the
// next update. It is entered again as ChangeMap enters a map (LeaveMap,
// persons and doodads made anew, the map script run again, EnterMap), but
// the party and the camera stay where they were and music that did not
// change plays on.
#include "common/CompareNoCase.h"
#include "map/MapEngineState.h"

#include <cstdio>

namespace talvex::map {

namespace {

bool IsTiledMapName(const std::string& name) {
    return EndsWithNoCase(name, ".tmj") || EndsWithNoCase(name, ".tmx");
}

std::string StampOf(MapEngineHost& host, const std::vector<std::string>& paths) {
    std::string stamp;
    for (const std::string& path : paths)
        stamp += path + "=" + host.FileStamp(path) + ";";
    return stamp;
}

} // namespace

Result<std::vector<std::string>> MapEngineState::ReadMapFile(const std::string& name, Map& map,
                                                             bool images) {
    const std::string path = "maps/" + name;
    if (!IsTiledMapName(name)) {
        bool read = images ? map.Load(host_.OpenFile(path), host_) : map.Read(host_.OpenFile(path));
        if (!read)
            return Failure{};
        return std::vector<std::string>{path};
    }
    Result<TiledMapBytes> tiled = host_.ImportTiledMap(path);
    if (!tiled)
        return Failure{tiled.Error()};
    // The map reads the converted bytes as it reads a file.
    std::vector<uint8_t>& rmp = tiled->rmp;
    FilePtr memory(rmp.empty() ? nullptr : fmemopen(rmp.data(), rmp.size(), "rb"));
    if (!memory)
        return Failure{"the converted map could not be read"};
    bool read = images ? map.Load(std::move(memory), host_) : map.Read(std::move(memory));
    if (!read)
        return Failure{};
    return std::move(tiled->sources);
}

void MapEngineState::WatchMapSources(const std::string& name,
                                     const std::vector<std::string>& sources) {
    mapName_ = name;
    if (!host_.IsDevelopmentMode())
        return;
    mapSources_ = sources;
    mapSourcesStamp_ = StampOf(host_, mapSources_);
}

void MapEngineState::ReloadChangedMap() {
    if (!host_.IsDevelopmentMode() || !mapLoaded_ || mapSources_.empty())
        return;
    std::string stamp = StampOf(host_, mapSources_);
    if (stamp == mapSourcesStamp_)
        return;
    mapSourcesStamp_ = stamp;
    // A file caught half written (or broken by the edit) leaves the running
    // map as it is; the next change is looked at again.
    Map probe;
    Result<std::vector<std::string>> read = ReadMapFile(mapName_, probe, false);
    if (!read) {
        const std::string& error = read.Error();
        std::fprintf(stderr, "maps/%s changed but cannot be read%s%s; the map runs on unchanged\n",
                     mapName_.c_str(), error.empty() ? "" : ": ", error.c_str());
        std::fflush(stderr);
        return;
    }

    const MapSprites::PartySnapshot party = sprites_.SnapshotParty();
    const MapView::Camera camera = view_.CameraSetting();

    reloadingInPlace_ = true;
    ChangeMap(mapName_);
    reloadingInPlace_ = false;
    if (!mapLoaded_ || !map_.IsValidLayer(party.place.layer))
        return;
    // EnterMap may have changed the party; its places are kept only when it
    // did not.
    sprites_.RestoreParty(party);
    view_.SetCamera(camera);
}

} // namespace talvex::map
