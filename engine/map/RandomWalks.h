#pragma once
// The generator persons in MOVEMENT_RANDOM draw their directions from:
// glibc's rand() generator, seeded at start-up with the C library's seed,
// but a copy of the map engine's own. The C library's state is shared by
// the whole process, and the MIDI synthesiser draws from rand() on the
// mixer's thread while music plays, so walks drawn from it would depend
// on that thread's timing; these repeat from run to run (the virtual
// clock's promise) and in the web build.
#include "common/GlibcRandom.h"

namespace talvex::map {

GlibcRandom& RandomWalks();

} // namespace talvex::map
