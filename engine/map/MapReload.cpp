// Development mode: a map whose files change while it runs is read again at
// the next update. It is entered again as ChangeMap enters a map (LeaveMap,
// persons and doodads made anew, the map script run again, EnterMap), but
// the party and the camera stay where they were and music that did not
// change plays on.
#include "map/MapEngineState.h"

#include <cstdio>

namespace {

std::string StampOf(MapEngineHost& host, const std::vector<std::string>& paths) {
    std::string stamp;
    for (const std::string& path : paths)
        stamp += path + "=" + host.FileStamp(path) + ";";
    return stamp;
}

} // namespace

void MapEngineState::WatchMapSources(const std::string& name) {
    mapName_ = name;
    if (!host_.IsDevelopmentMode())
        return;
    mapSources_ = {"maps/" + name};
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
    if (!probe.Read(host_.OpenFile("maps/" + mapName_))) {
        std::fprintf(stderr, "maps/%s changed but cannot be read; the map runs on unchanged\n",
                     mapName_.c_str());
        std::fflush(stderr);
        return;
    }

    const int32_t direction = partyDirection, x = partyX, y = partyY, layer = partyLayer;
    const std::vector<PartyMember> members = party_;
    const std::vector<TrailEntry> trail = trail_;
    const int32_t camX = cameraX, camY = cameraY;
    const bool follows = cameraFollowsParty;

    reloadingInPlace_ = true;
    ChangeMap(mapName_);
    reloadingInPlace_ = false;
    if (!mapLoaded_ || !map_.IsValidLayer(layer))
        return;
    partyDirection = direction;
    partyX = x;
    partyY = y;
    partyLayer = layer;
    // EnterMap may have changed the party; its places are kept only when it
    // did not.
    if (party_.size() == members.size() && trail_.size() == trail.size()) {
        for (size_t i = 0; i < party_.size(); ++i) {
            PartyMember& member = party_[i];
            member.direction = members[i].direction;
            member.x = members[i].x;
            member.y = members[i].y;
            member.layer = members[i].layer;
            member.frame = members[i].frame;
            member.frameCountdown = members[i].frameCountdown;
        }
        trail_ = trail;
    }
    cameraX = camX;
    cameraY = camY;
    cameraFollowsParty = follows;
}
