#include "map/TileAnimation.h"

#include "map/Map.h"

namespace talvex::map {

namespace {

// The tile of a cell when it is in the tileset, else nullptr.
inline const Tile* CellTile(const Tileset& tileset, int32_t index) {
    return tileset.IsValidTile(index) ? &tileset.TileAt(index) : nullptr;
}

} // namespace

void TileAnimation::Start(const std::vector<MapLayer>& layers, const Tileset& tileset) {
    layers_.clear();
    layers_.resize(layers.size());
    tracks_.assign(1, Track());
    trackTiles_.assign(1, 0);
    animating_.clear();
    free_.clear();
    byState_.clear();
    updates_ = 0;
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::vector<int32_t>& cells = layers[l].Cells();
        LayerCells& layer = layers_[l];
        layer.tracks.assign(cells.size(), 0);
        layer.countdowns.assign(cells.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Tile* tile = CellTile(tileset, cells[i]);
            if (tile && tile->animated)
                layer.tracks[i] = TrackFor(cells[i], tile->delay);
            else if (tile)
                layer.countdowns[i] = tile->delay;
        }
    }
}

int32_t TileAnimation::Countdown(size_t layer, size_t cell) const {
    if (layer >= layers_.size() || cell >= layers_[layer].tracks.size())
        return 0;
    const uint32_t track = layers_[layer].tracks[cell];
    return track ? TrackCountdown(tracks_[track]) : layers_[layer].countdowns[cell];
}

// The written tile replaces what the cell showed; the countdown goes on.
void TileAnimation::CellChanged(size_t layer, uint32_t cell, int32_t tile, const Tileset& tileset) {
    if (layer >= layers_.size() || cell >= layers_[layer].tracks.size())
        return;
    LayerCells& cells = layers_[layer];
    uint32_t& track = cells.tracks[cell];
    const int32_t countdown = track ? TrackCountdown(tracks_[track]) : cells.countdowns[cell];
    if (track)
        Leave(track);
    track = 0;
    const Tile* written = CellTile(tileset, tile);
    if (written && written->animated)
        track = TrackFor(tile, updates_ + countdown);
    else
        cells.countdowns[cell] = countdown;
}

// A cell moves on at most one tile per update. A track whose next tile is
// outside the tileset stops with its countdown at 0; one that moves onto a
// tile that does not animate stops with that tile's delay; the cells of a
// stopped track show its tile until they are written again.
void TileAnimation::Step(const Tileset& tileset) {
    const int64_t now = ++updates_;
    for (size_t i = 0; i < animating_.size();) {
        const uint32_t id = animating_[i];
        Track& track = tracks_[id];
        const int32_t next = tileset.TileAt(track.tile).nextTile;
        if (!tileset.IsValidTile(next)) {
            StopAnimating(id, 0);
            continue; // the last track took this slot
        }
        if (track.due - now > 0) {
            ++i;
            continue;
        }
        const Tile& shown = tileset.TileAt(next);
        Forget(id);
        track.tile = next;
        trackTiles_[id] = next;
        if (!shown.animated) {
            StopAnimating(id, shown.delay);
            continue;
        }
        track.due = now + shown.delay;
        byState_.emplace(StateKey(track.tile, track.due), id);
        ++i;
    }
}

uint32_t TileAnimation::TrackFor(int32_t tile, int64_t due) {
    auto known = byState_.find(StateKey(tile, due));
    if (known != byState_.end()) {
        Track& track = tracks_[known->second];
        if (track.animates && track.tile == tile && track.due == due) {
            ++track.cells;
            return known->second;
        }
    }
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(tracks_.size());
        tracks_.emplace_back();
        trackTiles_.push_back(0);
    }
    Track& track = tracks_[id];
    track = Track{tile, due, true, static_cast<uint32_t>(animating_.size()), 1};
    trackTiles_[id] = tile;
    animating_.push_back(id);
    byState_[StateKey(tile, due)] = id;
    return id;
}

void TileAnimation::Leave(uint32_t id) {
    Track& track = tracks_[id];
    if (--track.cells > 0)
        return;
    if (track.animates)
        StopAnimating(id, 0);
    free_.push_back(id);
}

// Out of the animating list (the last entry takes its slot) and the
// state index.
void TileAnimation::StopAnimating(uint32_t id, int32_t countdown) {
    Track& track = tracks_[id];
    Forget(id);
    const uint32_t last = animating_.back();
    animating_[track.slot] = last;
    tracks_[last].slot = track.slot;
    animating_.pop_back();
    track.animates = false;
    track.due = countdown;
}

void TileAnimation::Forget(uint32_t id) {
    const Track& track = tracks_[id];
    auto known = byState_.find(StateKey(track.tile, track.due));
    if (known != byState_.end() && known->second == id)
        byState_.erase(known);
}

} // namespace talvex::map
