// The C library's generator as the native engine's has it: glibc's (see
// common/GlibcRandom.h), so whatever in the web build draws from rand() or
// random() gets the native numbers. rand() and random() share one state
// there, so they do here. Defining these names here keeps the web C
// library's own out of the link.
#include "common/GlibcRandom.h"

#include <cstdlib>

namespace {

talvex::GlibcRandom& State() {
    static talvex::GlibcRandom state;
    return state;
}

} // namespace

extern "C" {

int rand(void) {
    return State().Next();
}

void srand(unsigned seed) {
    State().Seed(seed);
}

long random(void) {
    return State().Next();
}

void srandom(unsigned seed) {
    State().Seed(seed);
}

} // extern "C"
