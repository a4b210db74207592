/*
 * Keeps one generator for every caller, constructed on the first call.
 */
#include "map/RandomWalks.h"

namespace talvex::map {

GlibcRandom& RandomWalks() {
    static GlibcRandom generator;
    return generator;
}

} // namespace talvex::map
