// The menu drawn on the screen with the font, window style and arrows it is
// given, reading the engine's key queue.
#include "graphics/Font.h"
#include "graphics/Menu.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "platform/Clock.h"

namespace talvex::graphics {

namespace {

// Lives on the stack for one Run. It keeps references to the menu and the resources, so both must
// outlast it. The picture grabbed in Begin ties the calls together: Draw paints it first on each
// frame and End releases it.
class ScreenMenuOutput : public MenuOutput {
public:
    ScreenMenuOutput(const Menu& menu, const MenuResources& resources)
        : menu_(menu), resources_(resources) {}

    void Begin() override {
        // Presses left over from before the menu opened must not choose or cancel an item.
        input::ClearQueuedKeys();
        // The screen under the menu is kept so that a moved arrow or scrolled text leaves no
        // trace. If the grab is refused the handle is null and the blit in Draw does nothing.
        background_.reset(video::GrabImage(0, 0, ScreenWidth(), ScreenHeight()));
    }

    void Draw(const MenuFrame& frame) override {
        // Read before any drawing, so that the wait at the end counts the drawing time as part of
        // the frame.
        const uint32_t started = platform::GetMilliseconds();
        video::BlitImage(background_.get(), 0, 0);
        if (resources_.windowStyle)
            resources_.windowStyle->Draw(frame.x, frame.y, frame.width, frame.height);
        if (Font* font = resources_.font) {
            for (const MenuFrame::Row& row : frame.rows) {
                const std::u32string& text = menu_.Item(row.item);
                // Only a vertical menu sets colours; a horizontal one is drawn in whatever colour
                // the font already has.
                if (frame.vertical) {
                    // A shadow one pixel right and below.
                    font->SetColor(OpaqueBlack);
                    font->DrawText(row.x + 1, row.y + 1, text);
                    font->SetColor(OpaqueWhite);
                }
                font->DrawText(row.x, row.y, text);
            }
        }
        // BlitImage ignores a null image, so a missing arrow needs no test here.
        video::BlitImage(resources_.arrow, frame.arrowX, frame.arrowY);
        video::Image up = resources_.upArrow;
        video::Image down = resources_.downArrow;
        // Flush with the right edge: at x 10 and width 200, an arrow 16 wide starts at 194.
        if (frame.upArrow && up)
            video::BlitImage(up, frame.x + frame.width - video::GetImageWidth(up), frame.y);
        if (frame.downArrow && down)
            video::BlitImage(down, frame.x + frame.width - video::GetImageWidth(down),
                             frame.downArrowBottom - video::GetImageHeight(down));
        PresentFrame();
        input::WaitFrameOrQueuedKey(started);
    }

    bool KeyWaiting() override { return input::AreKeysLeft(); }
    // The menu reads keys for the script: an Escape that ends it is the
    // script's (see input::WasLastPressReceived).
    int TakeKey() override { return input::ReceiveQueuedKey(); }
    // Calling an empty std::function throws, hence the test before the call.
    bool Abandoned() override { return resources_.abandoned && resources_.abandoned(); }
    void End() override { background_.reset(); }

private:
    const Menu& menu_;
    const MenuResources& resources_;
    ImageHandle background_;
};

} // namespace

int Menu::ExecuteVertical(const MenuResources& resources, int x, int y, int width, int height,
                          int lineHeight) {
    ScreenMenuOutput output(*this, resources);
    return Run(output, true, x, y, width, height, lineHeight);
}

int Menu::ExecuteHorizontal(const MenuResources& resources, int x, int y, int width, int height,
                            int columnWidth) {
    ScreenMenuOutput output(*this, resources);
    return Run(output, false, x, y, width, height, columnWidth);
}

} // namespace talvex::graphics
