#pragma once
// A list of text items from which the player picks one with the keyboard,
// as a vertical list that scrolls with arrow marks or as a horizontal row.
// An execute call takes over the screen until Enter or Escape: it freezes
// the current picture as background and draws a window with the items in
// the given font and a selection arrow on every pass.
#include "graphics/MenuResources.h"

#include <string>
#include <vector>

namespace talvex::graphics {

// One pass of a menu as it is to be drawn.
struct MenuFrame {
    struct Row {
        int item;
        int x, y;
    };
    bool vertical = true;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<Row> rows;
    int arrowX = 0, arrowY = 0;
    // The scroll arrows hang from the window's right edge: the up arrow's
    // top right corner at (x + width, y), the down arrow's bottom right at
    // (x + width, downArrowBottom).
    bool upArrow = false;
    bool downArrow = false;
    int downArrowBottom = 0;
};

// What a running menu needs from the engine; the screen version is behind
// ExecuteVertical and ExecuteHorizontal.
class MenuOutput {
public:
    virtual ~MenuOutput() = default;
    // Empties the key queue and takes the background.
    virtual void Begin() = 0;
    virtual void Draw(const MenuFrame& frame) = 0;
    virtual bool KeyWaiting() = 0;
    virtual int TakeKey() = 0;
    // True ends the menu at once, as Escape would.
    virtual bool Abandoned() { return false; }
    // Releases the background.
    virtual void End() = 0;
};

class Menu {
public:
    // Engine texts are bytes, one character each; scripts give characters.
    void AddItem(const std::string& bytes) {
        std::u32string text;
        for (unsigned char c : bytes)
            text += static_cast<char32_t>(c);
        items_.push_back(std::move(text));
    }
    void AddItem(std::u32string text) { items_.push_back(std::move(text)); }
    void Clear() { items_.clear(); }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const std::u32string& Item(int index) const { return items_[static_cast<size_t>(index)]; }

    // The chosen item's index, or -1 when the player pressed Escape. A line
    // height or column width below 1 counts as 1.
    int ExecuteVertical(const MenuResources& resources, int x, int y, int width, int height,
                        int lineHeight);
    int ExecuteHorizontal(const MenuResources& resources, int x, int y, int width, int height,
                          int columnWidth);

    // The menu's key handling and layout over any output.
    int Run(MenuOutput& output, bool vertical, int x, int y, int width, int height, int step);

private:
    std::vector<std::u32string> items_;
};

} // namespace talvex::graphics
