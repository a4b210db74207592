#pragma once
// The running game's memory limit ([Script] HeapLimit). What counts is
// everything the process holds beyond what it held when the game's script
// context was made: the script engine's collected heap and what it
// allocates outside it (array elements, buffer contents, tables, text), and
// the engine's own pictures, driver images, fonts, window styles, sounds,
// music and maps. The game is full at nine tenths of the limit after a
// collection (the last tenth keeps the collector from running on every
// allocation): the script then ends with the script engine's out-of-memory
// error, and an allocation of the engine's own fails where it would fail
// on a full machine.
#include "common/MemoryGate.h"

#include <cstddef>
#include <string>
#include <thread>

struct JSContext;

namespace talvex::script {

// The script line at which the script engine last ran out of memory, taken
// once (the report of an out-of-memory error carries no file or line).
struct OutOfMemorySite {
    bool known = false;
    std::string file;
    int line = 0;
};

// The limit of one game, owned by its script runtime: made with the
// context, it counts from what is in use then and is the engine's memory
// gate until it goes; allocations are admitted again without a check after.
class GameMemory final : public MemoryGate {
public:
    GameMemory(JSContext* cx, size_t limitBytes);
    ~GameMemory() override;
    GameMemory(const GameMemory&) = delete;
    GameMemory& operator=(const GameMemory&) = delete;

    // The engine's own allocations: admitted while they fit; a game that
    // would be full first has its garbage collected (dropped surfaces and
    // images free their pixels then), on the game's thread and outside a
    // collection only.
    bool Admit(size_t bytes) override;
    // Asked on every interrupt: true when the game is full even after a
    // collection.
    bool Exhausted();
    OutOfMemorySite TakeOutOfMemorySite();

    // Filled inside the script engine's out-of-memory report, where nothing
    // may allocate: fixed storage.
    struct RecordedSite {
        bool known = false;
        char file[512] = {};
        unsigned line = 0;
    };

private:
    size_t InUse() const;
    size_t Used() const;
    bool Fits(size_t bytes) const;
    void Collect();
    void UpdateCeiling();

    JSContext* cx_;
    size_t full_;
    size_t baseline_;
    std::thread::id thread_;
    RecordedSite site_;
};

} // namespace talvex::script
