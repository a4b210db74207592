// The video driver without a window: it draws into memory only. With
// TALVEX_CAPTURE_DIR set it writes presented frames there as PNG files
// named by frame number (frame-000001.png, ...), every frame or every Nth
// with TALVEX_CAPTURE_EVERY=N; at most TALVEX_CAPTURE_LIMIT frames a run
// (10000 unless set), so a run that never ends cannot fill the disk.
#include "drivers/video/VideoDriverApi.h"
#include "drivers/video/headless/PngWriter.h"
#include "drivers/video/shared/DriverScreen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The entry points are C functions at global scope; the drivers' own code
// they call is in talvex::drivers.
using talvex::drivers::Compositor;
using talvex::drivers::DriverScreen;
using talvex::drivers::WritePng;

namespace {

struct Capture {
    std::string directory;
    unsigned long every = 1;
    unsigned long limit = 10000;
    unsigned long presented = 0; // frames flipped since the driver was loaded
    unsigned long written = 0;
};

Capture& TheCapture() {
    static Capture capture = [] {
        Capture settings;
        if (const char* directory = std::getenv("TALVEX_CAPTURE_DIR"))
            settings.directory = directory;
        if (const char* every = std::getenv("TALVEX_CAPTURE_EVERY")) {
            unsigned long n = std::strtoul(every, nullptr, 10);
            settings.every = n > 0 ? n : 1;
        }
        if (const char* limit = std::getenv("TALVEX_CAPTURE_LIMIT"))
            settings.limit = std::strtoul(limit, nullptr, 10);
        return settings;
    }();
    return capture;
}

void CaptureFrame(const Compositor& screen) {
    Capture& capture = TheCapture();
    ++capture.presented;
    if (capture.directory.empty() || capture.presented % capture.every != 0 ||
        capture.written > capture.limit)
        return;
    if (capture.written == capture.limit) {
        ++capture.written; // said once
        std::fprintf(stderr,
                     "headless.so: TALVEX_CAPTURE_LIMIT of %lu frames reached; later frames are "
                     "not written\n",
                     capture.limit);
        return;
    }
    ++capture.written;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lu.png", capture.presented);
    WritePng(capture.directory + name, screen.Width(), screen.Height(), screen.Pixels());
}

} // namespace

extern "C" {

bool InitVideoDriver(void*, int width, int height) {
    return DriverScreen().Reset(width, height);
}

bool CloseVideoDriver() {
    DriverScreen().Release();
    return true;
}

void FlipScreen() {
    if (DriverScreen().Width() > 0)
        CaptureFrame(DriverScreen());
}

} // extern "C"
