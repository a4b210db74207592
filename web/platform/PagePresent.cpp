#include "web/platform/PagePresent.h"

#include "web/platform/PageMessages.h"

#include <emscripten.h>
#include <vector>

namespace talvex::web {

namespace {

constexpr double RefreshMilliseconds = 15.0;

struct Presenter {
    std::vector<RGBA> kept; // the newest presented frame, opaque
    int width = 0;
    int height = 0;
    bool waiting = false; // kept has not been posted yet
    bool posted = false;  // any frame has
    double lastPost = 0;
};

Presenter& ThePresenter() {
    static Presenter presenter;
    return presenter;
}

void PostKept(Presenter& presenter) {
    PostFrame(presenter.kept.data(), presenter.width, presenter.height);
    presenter.waiting = false;
    presenter.posted = true;
    presenter.lastPost = emscripten_get_now();
}

bool Due(const Presenter& presenter) {
    return !presenter.posted || emscripten_get_now() - presenter.lastPost >= RefreshMilliseconds;
}

} // namespace

void PresentToPage(const RGBA* pixels, int width, int height) {
    Presenter& presenter = ThePresenter();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    presenter.kept.resize(count);
    // A window shows the screen opaque, whatever its alpha; the canvas
    // would blend it.
    for (size_t i = 0; i < count; ++i) {
        presenter.kept[i] = pixels[i];
        presenter.kept[i].alpha = 255;
    }
    presenter.width = width;
    presenter.height = height;
    presenter.waiting = true;
    if (Due(presenter))
        PostKept(presenter);
}

void PostKeptFrameIfDue() {
    Presenter& presenter = ThePresenter();
    if (presenter.waiting && Due(presenter))
        PostKept(presenter);
}

} // namespace talvex::web

// The worker calls it when the engine has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void talvex_post_kept_frame() {
    talvex::web::Presenter& presenter = talvex::web::ThePresenter();
    if (presenter.waiting)
        talvex::web::PostKept(presenter);
}
