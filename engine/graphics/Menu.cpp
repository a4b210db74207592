/*
 * Runs a keyboard-driven selection over the item list, with one loop serving both the vertical and
 * the horizontal form. Each pass builds a frame from the scroll position and the selection, hands
 * it to the output, then works through the waiting keys, whose effect shows in the next frame.
 * Begin and End enclose the loop, also when the output abandons the menu.
 */
#include "graphics/Menu.h"

#include "input/KeyCodes.h"

#include <algorithm>

namespace talvex::graphics {

int Menu::Run(MenuOutput& output, bool vertical, int x, int y, int width, int height, int step) {
    step = std::max(step, 1);
    const int count = ItemCount();
    // Counts whole rows or columns only: a height of 100 with a step of 30 shows 3. The step was
    // raised to at least 1 above, so the division is valid.
    const int visible = std::max(0, (vertical ? height : width) / step);
    const int previousKey = vertical ? input::key::Up : input::key::Left;
    const int nextKey = vertical ? input::key::Down : input::key::Right;
    int top = 0;
    int selection = 0;
    bool done = false;

    output.Begin();
    while (!done) {
        MenuFrame frame;
        frame.vertical = vertical;
        frame.x = x;
        frame.y = y;
        frame.width = width;
        frame.height = height;
        for (int j = 0; j < visible && top + j < count; ++j) {
            if (vertical)
                frame.rows.push_back({top + j, x + 16, y + j * step});
            else
                frame.rows.push_back({top + j, x + 16 + j * step, y});
        }
        // The arrow is placed relative to the first visible item and sits 16 pixels left of the
        // selected one.
        frame.arrowX = vertical ? x : x + (selection - top) * step;
        frame.arrowY = vertical ? y + (selection - top) * step : y;
        if (vertical) {
            frame.upArrow = top > 0;
            frame.downArrow = top + visible < count;
            // The lower edge of the last whole row, which can lie above the window's own bottom.
            frame.downArrowBottom = y + visible * step;
        }
        output.Draw(frame);
        if (output.Abandoned()) {
            selection = -1;
            break;
        }

        // Every waiting key is handled, also those after Enter or Escape.
        while (output.KeyWaiting()) {
            int key = output.TakeKey();
            if (key == input::key::Escape) {
                selection = -1;
                done = true;
            } else if (key == input::key::Enter) {
                done = true;
            } else if (key == previousKey) {
                if (selection > 0) {
                    selection -= 1;
                    if (selection < top)
                        top -= 1;
                }
            } else if (key == nextKey) {
                if (selection < count - 1) {
                    selection += 1;
                    // The selection moves by one, so scrolling by one is enough: with 3 visible
                    // from item 0, going from 2 to 3 makes item 1 the first.
                    if (selection >= top + visible)
                        top += 1;
                }
            }
        }
    }
    output.End();
    return selection;
}

} // namespace talvex::graphics
