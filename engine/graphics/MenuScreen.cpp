// The menu drawn on the screen with the font, window style and arrows it is
// given, reading the engine's key queue.
#include "graphics/Font.h"
#include "graphics/Menu.h"
#include "graphics/VideoDriver.h"
#include "graphics/WindowStyle.h"
#include "input/Input.h"
#include "platform/Clock.h"

namespace {

class ScreenMenuOutput : public MenuOutput {
public:
    ScreenMenuOutput(const Menu& menu, const MenuResources& resources)
        : menu_(menu), resources_(resources) {}

    void Begin() override {
        ClearQueuedKeys();
        background_.reset(talvex::video::GrabImage(0, 0, ScreenWidth(), ScreenHeight()));
    }

    void Draw(const MenuFrame& frame) override {
        const uint32_t started = GetMilliseconds();
        talvex::video::BlitImage(background_.get(), 0, 0);
        if (resources_.windowStyle)
            resources_.windowStyle->Draw(frame.x, frame.y, frame.width, frame.height);
        if (Font* font = resources_.font) {
            for (const MenuFrame::Row& row : frame.rows) {
                const std::string& text = menu_.Item(row.item);
                if (frame.vertical) {
                    // A shadow one pixel right and below.
                    font->SetColor(talvex::OpaqueBlack);
                    font->DrawText(row.x + 1, row.y + 1, text);
                    font->SetColor(talvex::OpaqueWhite);
                }
                font->DrawText(row.x, row.y, text);
            }
        }
        talvex::video::BlitImage(resources_.arrow, frame.arrowX, frame.arrowY);
        talvex::video::Image up = resources_.upArrow;
        talvex::video::Image down = resources_.downArrow;
        if (frame.upArrow && up)
            talvex::video::BlitImage(up, frame.x + frame.width - talvex::video::GetImageWidth(up),
                                     frame.y);
        if (frame.downArrow && down)
            talvex::video::BlitImage(down,
                                     frame.x + frame.width - talvex::video::GetImageWidth(down),
                                     frame.downArrowBottom - talvex::video::GetImageHeight(down));
        PresentFrame();
        WaitFrameOrQueuedKey(started);
    }

    bool KeyWaiting() override { return AreKeysLeft(); }
    int TakeKey() override { return GetQueuedKey(); }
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
