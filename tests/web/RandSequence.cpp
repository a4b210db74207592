// rand_sequence OUTPUT: writes what the C library's generator gives, first
// unseeded, then after srand() with seeds at the edges of its seeding (0,
// which counts as 1, the largest positive word, the ones that make the
// first word negative) and some ordinary ones, with random() calls mixed in
// (they share rand()'s state). Built natively and for the web; `make
// test-web` compares the two files: the map engine's random walks must go
// the same way in the browser.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rand_sequence OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "unseeded\n");
    for (int i = 0; i < 1000; ++i)
        std::fprintf(out, "%d\n", std::rand());
    const unsigned seeds[] = {0u,          1u,          2u,          42u,         12345u,
                              1767225600u, 0x7fffffffu, 0x80000000u, 0xdeadbeefu, 0xffffffffu};
    for (unsigned seed : seeds) {
        std::fprintf(out, "srand %u\n", seed);
        std::srand(seed);
        for (int i = 0; i < 30000; ++i)
            std::fprintf(out, "%d\n", std::rand());
        std::fprintf(out, "srandom %u, mixed\n", seed);
        srandom(seed);
        for (int i = 0; i < 1000; ++i) {
            // In locals: compilers order a call's arguments differently.
            long first = random();
            int second = std::rand();
            std::fprintf(out, "%ld %d\n", first, second);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
