/*
 * Reads a spriteset and makes its frames' images in rows that run parallel to its directions, so a
 * wrapped frame index from the spriteset also finds the image.
 */
#include "map/SpritesetImages.h"

namespace talvex::map {

bool SpritesetImages::Load(FilePtr file, ImageMaker& maker) {
    Spriteset spriteset;
    if (!spriteset.Load(std::move(file)))
        return false;
    std::vector<std::vector<MapImage>> images(spriteset.Directions().size());
    for (size_t d = 0; d < images.size(); ++d) {
        for (const SpritesetFrame& frame : spriteset.Directions()[d]) {
            // An empty frame still takes a place in the row; skipping it would shift the images of
            // the frames after it.
            images[d].push_back(
                frame.Empty() ? MapImage()
                              : maker.MakeImage(frame.Width(), frame.Height(), frame.Pixels()));
        }
    }
    spriteset_ = std::move(spriteset);
    images_ = std::move(images);
    return true;
}

video::Image SpritesetImages::FrameImage(int direction, int frame) const {
    int index = spriteset_.WrappedFrameIndex(direction, frame);
    // Tested before `direction` is used as a subscript, since a direction that does not exist has
    // no row in `images_`.
    if (index < 0)
        return nullptr;
    const std::vector<MapImage>& row = images_[static_cast<size_t>(direction)];
    return static_cast<size_t>(index) < row.size() ? row[static_cast<size_t>(index)].get()
                                                   : nullptr;
}

} // namespace talvex::map
