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
#include <cstddef>
#include <string>

struct JSContext;

namespace talvex::script {

// Starts the limit for `cx`, counting from what is in use now.
void StartGameMemory(JSContext* cx, size_t limitBytes);
// Ends it; allocations are admitted again without a check.
void StopGameMemory();
// Asked on every interrupt: true when the game is full even after a
// collection.
bool GameMemoryExhausted();

// The script line at which the script engine last ran out of memory, taken
// once (the report of an out-of-memory error carries no file or line).
struct OutOfMemorySite {
    bool known = false;
    std::string file;
    int line = 0;
};
OutOfMemorySite TakeOutOfMemorySite();

} // namespace talvex::script
