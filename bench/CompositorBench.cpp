// Our compositor, SDL2's surface blitter and pixman on the same pictures:
// four layers of 16 × 16 tiles, 200 sprites of 32 × 32, a colour mask and
// a full-screen blend, with the memcpy of one frame as the floor.
#include "bench/BenchResults.h"
#include "bench/BenchTables.h"
#include "drivers/video/compositor/Compositor.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <pixman.h>
#include <random>
#include <string>
#include <vector>

namespace talvex::bench {

namespace {

struct Size {
    int width;
    int height;
};
// The widths must differ from each other, because SceneFor finds a scene by its width alone.
const Size Sizes[] = {{320, 240}, {640, 480}, {1920, 1080}};
constexpr int TileSide = 16;
// MakeTile goes by the kind modulo 10, so 40 kinds give 28 opaque tiles, 8 with hard-edged holes
// and 4 with soft alpha.
constexpr int TileKinds = 40;
constexpr int Layers = 4;
constexpr int SpriteSide = 32;
constexpr int SpriteCount = 200;
constexpr RGBA MaskColor{40, 80, 160, 128};

using Picture = std::vector<RGBA>;

// Most tiles opaque; some with fully transparent areas (a shape on
// nothing); some with soft alpha.
Picture MakeTile(int kind, std::mt19937& random) {
    Picture tile(TileSide * TileSide);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            RGBA& p = tile[y * TileSide + x];
            // Random colours with full alpha; the special kinds below change only the alpha.
            p = RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                     static_cast<uint8_t>(byte(random)), 255};
            int type = kind % 10;
            if (type == 7 || type == 8) {
                // A blob on transparency, hard edges.
                int dx = x - 8, dy = y - 8;
                // The blob is centred on (8, 8): the pixel at (8, 3) has a squared distance of 25
                // and stays opaque, while (8, 2) has 36 and becomes transparent.
                p.alpha = dx * dx + dy * dy < 30 ? 255 : 0;
            } else if (type == 9) {
                // The alpha stays within 64 to 223, so each pixel of this kind needs real
                // blending. At (15, 15) the sum is 165, the remainder 5 and the alpha 69.
                p.alpha = static_cast<uint8_t>(64 + (x * 8 + y * 3) % 160); // soft alpha
            }
        }
    return tile;
}

// A disc with a soft edge: transparent corners, partial rim, opaque inside.
Picture MakeSprite(std::mt19937& random) {
    Picture sprite(SpriteSide * SpriteSide);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < SpriteSide; ++y)
        for (int x = 0; x < SpriteSide; ++x) {
            // 15.5 is the middle of pixels 0 to 31, which keeps the disc symmetric.
            double d = std::hypot(x - 15.5, y - 15.5);
            // The rim falls linearly from 1 at distance 13 to 0 at 16, so there is no jump at
            // either end. A distance of 14.5 gives 0.5, stored as alpha 128.
            double a = d < 13 ? 1.0 : d > 16 ? 0.0 : (16 - d) / 3;
            sprite[y * SpriteSide + x] =
                RGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                     static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(a * 255 + 0.5)};
        }
    return sprite;
}

// Stops at the first pixel that is not fully opaque. The answer decides whether SDL and pixman get
// a tile as a plain copy or as a blend.
bool IsOpaque(const Picture& picture) {
    for (RGBA p : picture)
        if (p.alpha != 255)
            return false;
    return true;
}

// Premultiplied copy for pixman (made outside the timing).
Picture Premultiplied(const Picture& picture) {
    Picture out(picture);
    for (RGBA& p : out) {
        // Adding 127 rounds the division to the nearest value: 200 at alpha 128 gives 25727 / 255
        // = 100. Alpha 255 leaves a channel unchanged and alpha 0 makes it 0. The alpha itself is
        // kept, so all three channels use the same factor.
        p.red = static_cast<uint8_t>((p.red * p.alpha + 127) / 255);
        p.green = static_cast<uint8_t>((p.green * p.alpha + 127) / 255);
        p.blue = static_cast<uint8_t>((p.blue * p.alpha + 127) / 255);
    }
    return out;
}

// Frees the surface but not the pixels of a view made by SdlView, which belong to the Picture.
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
struct PixmanDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanDeleter>;
struct ImageDeleter {
    void operator()(drivers::VideoImage* i) const { drivers::DeleteImage(i); }
};
using OurImage = std::unique_ptr<drivers::VideoImage, ImageDeleter>;

// RGBA bytes in memory are ABGR8888 to SDL and a8b8g8r8 to pixman.
SdlSurface SdlView(Picture& pixels, int w, int h) {
    // The surface borrows the pixels without copying them, so the Picture must outlive it and must
    // not be resized meanwhile. The pitch is in bytes, four for each pixel.
    return SdlSurface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_ABGR8888));
}
PixmanImage PixmanView(Picture& pixels, int w, int h, pixman_format_code_t format) {
    // Borrows the pixels as SdlView does. The format is a parameter because the same memory is
    // viewed with and without alpha, and once with red and blue swapped.
    return PixmanImage(
        pixman_image_create_bits(format, w, h, reinterpret_cast<uint32_t*>(pixels.data()), w * 4));
}

struct Placement {
    // The index picks a picture in the tile or sprite lists; x and y are its top left corner and
    // can be negative for sprites.
    int x, y, index;
};

// Every picture and placement of one screen size, in each library's form.
struct Scene {
    Size size;
    // The SDL and pixman views below point into these pixels. They are declared later and
    // therefore destroyed first; keep that order, and do not resize a picture once the constructor
    // has made its views.
    std::vector<Picture> tiles, tilesPremultiplied, sprites, spritesPremultiplied;
    std::vector<Placement> tilePlacements, spritePlacements;
    Picture backdrop, backdropPremultiplied;
    // The SDL and pixman benchmarks both draw into frame, while copyTarget takes the memcpy, so
    // the copy leaves frame alone.
    Picture frame, copyTarget;

    std::vector<OurImage> ourTiles, ourSprites;
    std::vector<SdlSurface> sdlTiles, sdlSprites, sdlTilesRle, sdlSpritesRle;
    SdlSurface sdlBackdrop;
    std::vector<PixmanImage> pixmanTiles, pixmanSprites;
    PixmanImage pixmanBackdrop;

    explicit Scene(Size s) : size(s) {
        // The fixed seed repeats the same pictures and placements from run to run, so that times
        // can be compared. Another draw from the generator in between would change everything
        // generated after it.
        std::mt19937 random(42);
        for (int k = 0; k < TileKinds; ++k)
            tiles.push_back(MakeTile(k, random));
        for (int k = 0; k < 8; ++k)
            sprites.push_back(MakeSprite(random));
        std::uniform_int_distribution<int> tileIndex(0, TileKinds - 1);
        // The layer is the outer loop, so a whole layer is placed before the next one covers it.
        // At 320x240 this gives 4 x 15 x 20 = 1200 blits. At a height of 1080 the last row starts
        // at 1072 and hangs 8 pixels over the edge.
        for (int layer = 0; layer < Layers; ++layer)
            for (int y = 0; y < size.height; y += TileSide)
                for (int x = 0; x < size.width; x += TileSide)
                    tilePlacements.push_back(Placement{x, y, tileIndex(random)});
        // Sprites may hang over each edge by up to half their side. At a width of 320, x runs from
        // -16 to 304, which leaves at least 16 columns on the screen, so clipping is exercised but
        // no blit is empty.
        std::uniform_int_distribution<int> sx(-SpriteSide / 2, size.width - SpriteSide / 2);
        std::uniform_int_distribution<int> sy(-SpriteSide / 2, size.height - SpriteSide / 2);
        for (int i = 0; i < SpriteCount; ++i)
            spritePlacements.push_back(Placement{sx(random), sy(random), i % 8});
        // A full-screen picture: opaque, with a band of soft alpha.
        backdrop.resize(static_cast<size_t>(size.width) * size.height);
        // Each tenth row gets alpha 128 and the others 255, so a blitter meets both opaque and
        // blended runs. Red and green wrap around after 255.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                backdrop[static_cast<size_t>(y) * size.width + x] =
                    RGBA{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90,
                         static_cast<uint8_t>(y % 10 == 0 ? 128 : 255)};
        frame.assign(backdrop.size(), OpaqueBlack);
        copyTarget.assign(backdrop.size(), OpaqueBlack);

        // Our images are made from the straight-alpha pixels. The premultiplied copies have to
        // exist before the loops below create pixman views of them by index.
        for (Picture& t : tiles) {
            ourTiles.emplace_back(drivers::NewImage(TileSide, TileSide, t.data()));
            tilesPremultiplied.push_back(Premultiplied(t));
        }
        for (Picture& p : sprites) {
            ourSprites.emplace_back(drivers::NewImage(SpriteSide, SpriteSide, p.data()));
            spritesPremultiplied.push_back(Premultiplied(p));
        }
        backdropPremultiplied = Premultiplied(backdrop);

        for (size_t i = 0; i < tiles.size(); ++i) {
            bool opaque = IsOpaque(tiles[i]);
            // Makes a plain and an RLE surface of each tile over the same pixels, kept in separate
            // lists so that BenchSdl can time both.
            for (int rle = 0; rle < 2; ++rle) {
                SdlSurface s = SdlView(tiles[i], TileSide, TileSide);
                // Opaque tiles are plain copies to SDL too.
                SDL_SetSurfaceBlendMode(s.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceRLE(s.get(), rle);
                (rle ? sdlTilesRle : sdlTiles).push_back(std::move(s));
            }
            // Opaque tiles as x8b8g8r8, so pixman turns OVER into a copy.
            pixmanTiles.push_back(PixmanView(tilesPremultiplied[i], TileSide, TileSide,
                                             opaque ? PIXMAN_x8b8g8r8 : PIXMAN_a8b8g8r8));
        }
        // Sprites have transparent corners and a soft rim, so unlike the tiles they are blended
        // without asking IsOpaque.
        for (size_t i = 0; i < sprites.size(); ++i) {
            for (int rle = 0; rle < 2; ++rle) {
                SdlSurface s = SdlView(sprites[i], SpriteSide, SpriteSide);
                SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceRLE(s.get(), rle);
                (rle ? sdlSpritesRle : sdlSprites).push_back(std::move(s));
            }
            pixmanSprites.push_back(
                PixmanView(spritesPremultiplied[i], SpriteSide, SpriteSide, PIXMAN_a8b8g8r8));
        }
        sdlBackdrop = SdlView(backdrop, size.width, size.height);
        SDL_SetSurfaceBlendMode(sdlBackdrop.get(), SDL_BLENDMODE_BLEND);
        pixmanBackdrop =
            PixmanView(backdropPremultiplied, size.width, size.height, PIXMAN_a8b8g8r8);
    }
};

Scene& SceneFor(Size size) {
    // Scenes are built on first request and kept until the program ends. CheckKernelsAgree asks
    // for all sizes at registration, so building them does not fall into a benchmark. The
    // unique_ptr keeps a scene's address fixed while the map grows.
    static std::map<int, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[size.width];
    if (!scene)
        scene = std::make_unique<Scene>(size);
    return *scene;
}

enum class Workload { Tiles, Sprites, Mask, DirectBlit, Memcpy };
// These words become part of the benchmark names, and the start filter in BenchStarts.cpp spells
// out the memcpy one. A new workload needs its own case, or it would share the name "memcpy".
const char* WorkloadName(Workload w) {
    switch (w) {
    case Workload::Tiles:
        return "tiles4";
    case Workload::Sprites:
        return "sprites200";
    case Workload::Mask:
        return "mask128";
    case Workload::DirectBlit:
        return "directblit";
    default:
        return "memcpy";
    }
}

// One frame of a workload with our compositor.
void OursFrame(drivers::Compositor& screen, Scene& scene, Workload w) {
    // Draws over whatever the screen holds, without clearing it. Memcpy falls to the default and
    // draws nothing, since BenchMemcpy times it.
    switch (w) {
    case Workload::Tiles:
        for (const Placement& p : scene.tilePlacements)
            screen.BlitImage(*scene.ourTiles[p.index], p.x, p.y);
        break;
    case Workload::Sprites:
        for (const Placement& p : scene.spritePlacements)
            screen.BlitImage(*scene.ourSprites[p.index], p.x, p.y);
        break;
    case Workload::Mask:
        screen.Mask(MaskColor);
        break;
    case Workload::DirectBlit:
        screen.Blend(0, 0, scene.size.width, scene.size.height, scene.backdrop.data());
        break;
    default:
        break;
    }
}

void BenchOurs(benchmark::State& state, Size size, Workload w, bool portable) {
    Scene& scene = SceneFor(size);
    // The compositor is set up before the loop, so its allocation is not timed. Iterations draw on
    // top of each other, as they do in the SDL and pixman benchmarks.
    drivers::Compositor screen;
    screen.Reset(size.width, size.height);
    screen.UsePortableKernels(portable);
    for (auto _ : state) {
        OursFrame(screen, scene, w);
        // Together these two calls make the compiler treat the pixels as read, so it cannot drop
        // the drawing as unused.
        benchmark::DoNotOptimize(screen.Pixels());
        benchmark::ClobberMemory();
    }
    // Counts the pixels of the screen, not those written: 76800 at 320x240 for each workload.
    // RecordingReporter stores it under this counter's name.
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

void BenchSdl(benchmark::State& state, Size size, Workload w, bool rle) {
    Scene& scene = SceneFor(size);
    SdlSurface target = SdlView(scene.frame, size.width, size.height);
    SDL_SetSurfaceBlendMode(target.get(), SDL_BLENDMODE_NONE);
    // The lists are chosen outside the loop, so the choice costs no measured time.
    auto& tiles = rle ? scene.sdlTilesRle : scene.sdlTiles;
    auto& sprites = rle ? scene.sdlSpritesRle : scene.sdlSprites;
    SdlSurface maskSurface;
    if (w == Workload::Mask) {
        // SDL has no colour mask: a full-screen surface of the colour, blended.
        static Picture maskPixels;
        // assign may move the buffer, so it must come before the surface takes its pointer. The
        // buffer is static and outlives the surface, which goes when this function returns.
        maskPixels.assign(scene.frame.size(), MaskColor);
        maskSurface = SdlView(maskPixels, size.width, size.height);
        SDL_SetSurfaceBlendMode(maskSurface.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(maskSurface.get(), rle);
    }
    for (auto _ : state) {
        switch (w) {
        case Workload::Tiles:
            for (const Placement& p : scene.tilePlacements) {
                // SDL writes the clipped rectangle back into r, so each blit needs a fresh one; a
                // reused one would start from the clipped position.
                SDL_Rect r{p.x, p.y, TileSide, TileSide};
                SDL_BlitSurface(tiles[p.index].get(), nullptr, target.get(), &r);
            }
            break;
        case Workload::Sprites:
            for (const Placement& p : scene.spritePlacements) {
                SDL_Rect r{p.x, p.y, SpriteSide, SpriteSide};
                SDL_BlitSurface(sprites[p.index].get(), nullptr, target.get(), &r);
            }
            break;
        case Workload::Mask: {
            SDL_Rect r{0, 0, size.width, size.height};
            SDL_BlitSurface(maskSurface.get(), nullptr, target.get(), &r);
            break;
        }
        case Workload::DirectBlit: {
            SDL_Rect r{0, 0, size.width, size.height};
            SDL_BlitSurface(scene.sdlBackdrop.get(), nullptr, target.get(), &r);
            break;
        }
        default:
            break;
        }
        // The target surface is a view of frame, so naming frame here covers what SDL drew.
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

void BenchPixman(benchmark::State& state, Size size, Workload w) {
    Scene& scene = SceneFor(size);
    // Without an alpha channel the target counts as opaque, which matches drawing to a screen.
    PixmanImage target = PixmanView(scene.frame, size.width, size.height, PIXMAN_x8b8g8r8);
    // For the solid mask the buffer is viewed as a8r8g8b8 with red and blue
    // swapped in the colour: pixman's fastest solid path.
    PixmanImage swapped = PixmanView(scene.frame, size.width, size.height, PIXMAN_a8r8g8b8);
    auto premultiply = [](uint8_t c) {
        // Multiplies by the alpha, then widens 8 bits to 16, where 257 maps 255 to 65535. Blue 160
        // at alpha 128 becomes 80, then 20560.
        return static_cast<uint16_t>(((c * MaskColor.alpha + 127) / 255) * 257);
    };
    // The fields are in the order red, green, blue, alpha. Blue goes in first because the swapped
    // view writes its red where the frame keeps blue.
    pixman_color_t color{premultiply(MaskColor.blue), premultiply(MaskColor.green),
                         premultiply(MaskColor.red), static_cast<uint16_t>(MaskColor.alpha * 257)};
    PixmanImage solid(pixman_image_create_solid_fill(&color));
    for (auto _ : state) {
        switch (w) {
        case Workload::Tiles:
            for (const Placement& p : scene.tilePlacements)
                pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanTiles[p.index].get(), nullptr,
                                         target.get(), 0, 0, 0, 0, p.x, p.y, TileSide, TileSide);
            break;
        case Workload::Sprites:
            for (const Placement& p : scene.spritePlacements)
                pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanSprites[p.index].get(),
                                         nullptr, target.get(), 0, 0, 0, 0, p.x, p.y, SpriteSide,
                                         SpriteSide);
            break;
        case Workload::Mask:
            pixman_image_composite32(PIXMAN_OP_OVER, solid.get(), nullptr, swapped.get(), 0, 0, 0,
                                     0, 0, 0, size.width, size.height);
            break;
        case Workload::DirectBlit:
            pixman_image_composite32(PIXMAN_OP_OVER, scene.pixmanBackdrop.get(), nullptr,
                                     target.get(), 0, 0, 0, 0, 0, 0, size.width, size.height);
            break;
        default:
            break;
        }
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

void BenchMemcpy(benchmark::State& state, Size size) {
    Scene& scene = SceneFor(size);
    for (auto _ : state) {
        // Source and target are separate buffers of the same size, as memcpy requires. At
        // 1920x1080 one pass copies 8294400 bytes.
        std::memcpy(scene.copyTarget.data(), scene.backdrop.data(),
                    scene.backdrop.size() * sizeof(RGBA));
        benchmark::DoNotOptimize(scene.copyTarget.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

// Screen pixels a workload writes in one frame, blits clipped to the screen.
double PixelsWritten(Workload w, Size size) {
    Scene& scene = SceneFor(size);
    auto clipped = [&](const Placement& p, int side) {
        // Cuts the square to the screen. A sprite at (-10, 0) on 320x240 keeps columns 0 to 21 and
        // 32 rows, so it counts 704 pixels. Transparent pixels inside the square count too.
        int w0 = std::max(p.x, 0), w1 = std::min(p.x + side, size.width);
        int h0 = std::max(p.y, 0), h1 = std::min(p.y + side, size.height);
        // Both sides are tested, since two negative lengths would multiply to a positive area.
        return w1 > w0 && h1 > h0 ? static_cast<double>(w1 - w0) * (h1 - h0) : 0.0;
    };
    double total = 0;
    switch (w) {
    case Workload::Tiles:
        for (const Placement& p : scene.tilePlacements)
            total += clipped(p, TileSide);
        return total;
    case Workload::Sprites:
        for (const Placement& p : scene.spritePlacements)
            total += clipped(p, SpriteSide);
        return total;
    default:
        return static_cast<double>(size.width) * size.height;
    }
}

std::string SizeName(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string Name(Workload w, Size s, const char* who) {
    // Gives names such as "compositor/tiles4/320x240/ours". Registration and table both build them
    // here, so a lookup finds what was registered.
    return std::string("compositor/") + WorkloadName(w) + "/" + SizeName(s) + "/" + who;
}

// Memcpy is left out because it has no competing versions and is registered once for each size.
const Workload Drawn[] = {Workload::Tiles, Workload::Sprites, Workload::Mask, Workload::DirectBlit};

// The AVX2 and portable loops must agree byte for byte before any timing.
void CheckKernelsAgree() {
    for (Size size : Sizes) {
        Scene& scene = SceneFor(size);
        for (Workload w : Drawn) {
            // Fresh screens for each workload keep a difference in one from carrying over into the
            // next.
            drivers::Compositor fast, portable;
            fast.Reset(size.width, size.height);
            portable.Reset(size.width, size.height);
            portable.UsePortableKernels(true);
            // The second frame is drawn over the first, so blending onto an already drawn picture
            // is compared as well.
            for (int i = 0; i < 2; ++i) {
                OursFrame(fast, scene, w);
                OursFrame(portable, scene, w);
            }
            if (std::memcmp(fast.Pixels(), portable.Pixels(),
                            static_cast<size_t>(size.width) * size.height * sizeof(RGBA)) != 0) {
                std::fprintf(stderr, "kernels disagree on %s %s\n", WorkloadName(w),
                             SizeName(size).c_str());
                // A mismatch ends the whole program with status 1, so no times are printed for
                // kernels that draw differently.
                std::exit(1);
            }
        }
    }
}

} // namespace

void RegisterCompositorBenchmarks() {
    // Runs even when a filter later selects none of these benchmarks, because filtering happens at
    // the run.
    CheckKernelsAgree();
    for (Size s : Sizes) {
        for (Workload w : Drawn) {
            benchmark::RegisterBenchmark(Name(w, s, "ours").c_str(), BenchOurs, s, w, false);
            benchmark::RegisterBenchmark(Name(w, s, "ours_portable").c_str(), BenchOurs, s, w,
                                         true);
            benchmark::RegisterBenchmark(Name(w, s, "sdl").c_str(), BenchSdl, s, w, false);
            benchmark::RegisterBenchmark(Name(w, s, "sdl_rle").c_str(), BenchSdl, s, w, true);
            benchmark::RegisterBenchmark(Name(w, s, "pixman").c_str(), BenchPixman, s, w);
        }
        benchmark::RegisterBenchmark(Name(Workload::Memcpy, s, "floor").c_str(), BenchMemcpy, s);
    }
}

void PrintCompositorTable() {
    std::printf("\nCompositor, ns per screen pixel; ratio = peer time / our time "
                "(>= 1.0: we are faster); flr = memcpy of one frame;\n"
                "wr = memcpy of the pixels the workload writes (4 layers: 4 frames)\n");
    std::printf("%-11s %-9s %7s %7s %7s %7s %7s %7s | %9s %9s %9s %8s %8s\n", "workload", "size",
                "ours", "portabl", "sdl", "sdl_rle", "pixman", "floor", "sdl/ours", "pixm/ours",
                "best/ours", "ours/flr", "ours/wr");
    for (Workload w : Drawn)
        for (Size s : Sizes) {
            double px = static_cast<double>(s.width) * s.height;
            double ours = BenchTime(Name(w, s, "ours"));
            // A time of 0 means the benchmark did not run, for example because of a filter.
            // Leaving the row out also avoids dividing by zero below.
            if (ours <= 0)
                continue;
            double portable = BenchTime(Name(w, s, "ours_portable"));
            double sdl = BenchTime(Name(w, s, "sdl"));
            double sdlRle = BenchTime(Name(w, s, "sdl_rle"));
            double pixman = BenchTime(Name(w, s, "pixman"));
            double floor = BenchTime(Name(Workload::Memcpy, s, "floor"));
            // Takes the faster SDL variant, with 0 standing for "did not run": 400 and 500 give
            // 400, but 0 and 500 give 500. The next line weighs pixman against it in the same way,
            // and best stays 0 if no peer ran.
            double bestSdl = sdlRle > 0 && (sdl <= 0 || sdlRle < sdl) ? sdlRle : sdl;
            double best = pixman > 0 && (bestSdl <= 0 || pixman < bestSdl) ? pixman : bestSdl;
            // Scales the copy time per pixel to the pixels written. For four tile layers at
            // 320x240 that is 307200 pixels, or four times the floor.
            double written = floor / px * PixelsWritten(w, s);
            std::printf(
                "%-11s %-9s %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f | %9.2f %9.2f %9.2f %8.2f %8.2f\n",
                WorkloadName(w), SizeName(s).c_str(), ours / px, portable / px, sdl / px,
                sdlRle / px, pixman / px, floor / px, bestSdl / ours, pixman / ours, best / ours,
                floor > 0 ? ours / floor : 0.0, written > 0 ? ours / written : 0.0);
        }
}

} // namespace talvex::bench
