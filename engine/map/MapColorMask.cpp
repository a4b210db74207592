// The colour mask over the map: set with a duration, it moves from the
// mask shown towards the new one by one step per update.
#include "map/MapView.h"

namespace talvex::map {

void MapView::SetColorMask(RGBA color, int milliseconds) {
    maskStart_ = maskCurrent_;
    maskTarget_ = color;
    maskElapsed_ = 0;
    maskDuration_ = static_cast<int32_t>(static_cast<int64_t>(milliseconds) * 60 / 1000);
}

void MapView::ClearColorMasks() {
    maskStart_ = maskCurrent_ = maskTarget_ = RGBA{};
    maskDuration_ = 0;
    maskElapsed_ = 0;
}

void MapView::UpdateColorMask() {
    if (maskDuration_ <= 0)
        return;
    auto mix = [&](uint8_t start, uint8_t target) {
        int64_t value = (static_cast<int64_t>(start) * (maskDuration_ - maskElapsed_) +
                         static_cast<int64_t>(target) * maskElapsed_) /
                        maskDuration_;
        return static_cast<uint8_t>(value);
    };
    maskCurrent_ =
        RGBA{mix(maskStart_.red, maskTarget_.red), mix(maskStart_.green, maskTarget_.green),
             mix(maskStart_.blue, maskTarget_.blue), mix(maskStart_.alpha, maskTarget_.alpha)};
    if (++maskElapsed_ >= maskDuration_) {
        maskDuration_ = 0;
        maskElapsed_ = 0;
        maskStart_ = maskTarget_;
        maskCurrent_ = maskTarget_;
    }
}

} // namespace talvex::map
