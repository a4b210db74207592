#include "map/SpritesetImages.h"

bool SpritesetImages::Load(talvex::FilePtr file, ImageMaker& maker) {
    talvex::Spriteset spriteset;
    if (!spriteset.Load(std::move(file)))
        return false;
    std::vector<std::vector<talvex::graphics::ImageHandle>> images(spriteset.Directions().size());
    for (size_t d = 0; d < images.size(); ++d) {
        for (const talvex::SpritesetFrame& frame : spriteset.Directions()[d]) {
            images[d].push_back(
                frame.Empty() ? talvex::graphics::ImageHandle()
                              : maker.CreateImage(frame.Width(), frame.Height(), frame.Pixels()));
        }
    }
    spriteset_ = std::move(spriteset);
    images_ = std::move(images);
    return true;
}

talvex::video::Image SpritesetImages::FrameImage(int direction, int frame) const {
    int index = spriteset_.WrappedFrameIndex(direction, frame);
    if (index < 0)
        return nullptr;
    const std::vector<talvex::graphics::ImageHandle>& row = images_[static_cast<size_t>(direction)];
    return static_cast<size_t>(index) < row.size() ? row[static_cast<size_t>(index)].get()
                                                   : nullptr;
}
