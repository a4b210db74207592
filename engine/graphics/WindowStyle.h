#pragma once
// The nine pictures that frame a window (four corners, four edges, a
// background), read from a .rws file.
#include "common/FileHandle.h"
#include "common/Surface.h"
#include "graphics/VideoDriver.h"

#include <array>

namespace talvex::graphics {

class WindowStyle {
public:
    enum Piece {
        UpperLeft,
        Top,
        UpperRight,
        Right,
        LowerRight,
        Bottom,
        LowerLeft,
        Left,
        Background,
        PieceCount
    };

    WindowStyle();
    ~WindowStyle();
    WindowStyle(const WindowStyle&) = delete;
    WindowStyle& operator=(const WindowStyle&) = delete;

    // Closes the file in every case.
    bool Load(FilePtr file);
    // Frames the inner rectangle x, y, width, height; draws nothing before a load.
    void Draw(int x, int y, int width, int height);

private:
    std::array<Surface, PieceCount> pieces_;
    std::array<ImageHandle, PieceCount> images_; // none for a piece without pixels
    bool loaded_ = false;
};

} // namespace talvex::graphics
