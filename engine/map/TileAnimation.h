#pragma once
// The tile animation of a map. Cells whose tile animates do not step one by
// one: every cell that shows an animated tile follows a track, and all the
// cells of a track show the same tile and have the same countdown (all the
// cells that held one tile when the map was loaded share one track, since
// they start alike). An update steps the tracks, so its cost follows the
// number of tracks, not the map's area; reading a cell looks its tile up on
// its track. Cells on no track keep the tile written to them and a countdown
// that stands still. The map owns one and tells it of every cell it writes.
#include "common/Tileset.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace talvex::map {

class MapLayer;

// The tiles the cells of one layer show now, for code that reads many
// cells: the written tile of a cell on no track, else its track's tile.
// Valid until the next write or update.
class ShownCells {
public:
    ShownCells(const int32_t* written, const uint32_t* tracks, const int32_t* trackTiles, int width)
        : written_(written), tracks_(tracks), trackTiles_(trackTiles), width_(width) {}
    // 0 <= index < width × height. Track 0 is no track; reading its entry
    // is harmless, so the choice needs no branch.
    int32_t At(size_t index) const {
        const uint32_t track = tracks_[index];
        const int32_t onTrack = trackTiles_[track];
        return track ? onTrack : written_[index];
    }
    int32_t At(int x, int y) const { return At(static_cast<size_t>(y) * width_ + x); }

private:
    const int32_t* written_;
    const uint32_t* tracks_;
    const int32_t* trackTiles_;
    int width_;
};

class TileAnimation {
public:
    // Countdowns from each cell's tile, and the tracks of the animated cells.
    void Start(const std::vector<MapLayer>& layers, const Tileset& tileset);
    // Cell `cell` (in cell order) of `layer` was written `tile`; its
    // countdown runs on from where it was.
    void CellChanged(size_t layer, uint32_t cell, int32_t tile, const Tileset& tileset);
    // One update: every track that still animates counts down, and moves on
    // to its next tile when its countdown runs out.
    void Step(const Tileset& tileset);
    // The countdown of cell `cell` of `layer`; 0 for a layer not started.
    int32_t Countdown(size_t layer, size_t cell) const;
    // The cells of layer `layer` (started) as they show now, given the
    // tiles written to them.
    ShownCells Shown(size_t layer, const int32_t* written, int width) const {
        return ShownCells(written, layers_[layer].tracks.data(), trackTiles_.data(), width);
    }
    // One cell's tile now. (Inline: scripts read cells in tight loops.)
    int32_t ShownTile(size_t layer, size_t cell, int32_t written) const {
        const uint32_t track = layers_[layer].tracks[cell];
        return track ? trackTiles_[track] : written;
    }
    // Tracks in use, for tests and benchmarks.
    size_t TrackCount() const { return tracks_.size() - 1 - free_.size(); }

private:
    struct LayerCells {
        // Per cell, in cell order: its track, or 0.
        std::vector<uint32_t> tracks;
        // Per cell on no track: its countdown, which stands still.
        std::vector<int32_t> countdowns;
    };
    struct Track {
        int32_t tile = 0;
        // While the track animates, the update count at which its countdown
        // reaches 0 (the countdown is due − updates); afterwards the
        // countdown itself, which no longer changes.
        int64_t due = 0;
        bool animates = false;
        // Where the track stands in animating_.
        uint32_t slot = 0;
        // How many cells follow it; at 0 it is free for reuse.
        uint32_t cells = 0;
    };

    int32_t TrackCountdown(const Track& track) const {
        return static_cast<int32_t>(track.animates ? track.due - updates_ : track.due);
    }
    // The animating track showing `tile` with its countdown running out at
    // `due`: one that already does, else a new one.
    uint32_t TrackFor(int32_t tile, int64_t due);
    // One cell fewer follows `track`.
    void Leave(uint32_t track);
    void StopAnimating(uint32_t track, int32_t countdown);
    static uint64_t StateKey(int32_t tile, int64_t due) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(tile)) << 32) ^
               static_cast<uint64_t>(due);
    }
    void Forget(uint32_t track);

    std::vector<LayerCells> layers_;
    // Entry 0 stands for no track.
    std::vector<Track> tracks_;
    // tracks_[k].tile for every k, read by ShownCells.
    std::vector<int32_t> trackTiles_;
    std::vector<uint32_t> animating_;
    std::vector<uint32_t> free_;
    // Animating tracks by (tile, due), so that cells written alike share one.
    std::unordered_map<uint64_t, uint32_t> byState_;
    int64_t updates_ = 0;
};

} // namespace talvex::map
