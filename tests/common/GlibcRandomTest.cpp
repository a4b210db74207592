// The generator of random walks against the C library it copies: after the
// same seed it gives glibc's rand() numbers, for seeds at the edges of the
// seeding (0 counts as 1; 2^31 and more make the first word negative).
#include "common/GlibcRandom.h"

#include <cstdlib>
#include <gtest/gtest.h>

using talvex::GlibcRandom;

TEST(GlibcRandom, GivesTheCLibrarysNumbersForEverySeed) {
    for (unsigned seed : {0u, 1u, 2u, 42u, 1767225600u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        std::srand(seed);
        GlibcRandom generator(seed);
        int differing = 0;
        for (int i = 0; i < 20000; ++i)
            differing += generator.Next() != std::rand();
        EXPECT_EQ(differing, 0) << "seed " << seed;
    }
    std::srand(1);
    EXPECT_EQ(GlibcRandom().Next(), std::rand()) << "unseeded";
}
