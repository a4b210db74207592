#include "map/SpritesetImages.h"

bool SpritesetImages::Load(FilePtr file) {
    Spriteset spriteset;
    if (!spriteset.Load(std::move(file)))
        return false;
    std::vector<std::vector<ImageHandle>> images(spriteset.Directions().size());
    // Without a driver (tools, tests) the frames have no images.
    if (IsVideoDriverLoaded()) {
        for (size_t d = 0; d < images.size(); ++d) {
            for (const SpritesetFrame& frame : spriteset.Directions()[d]) {
                Image image = frame.Empty() ? nullptr
                                            : video::CreateImage(frame.Width(), frame.Height(),
                                                                 frame.Pixels());
                images[d].emplace_back(image);
            }
        }
    }
    spriteset_ = std::move(spriteset);
    images_ = std::move(images);
    return true;
}

Image SpritesetImages::FrameImage(int direction, int frame) const {
    int index = spriteset_.WrappedFrameIndex(direction, frame);
    if (index < 0)
        return nullptr;
    const std::vector<ImageHandle>& row = images_[static_cast<size_t>(direction)];
    return static_cast<size_t>(index) < row.size() ? row[static_cast<size_t>(index)].get()
                                                   : nullptr;
}
