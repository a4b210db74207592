/*
 * Checks the menu's key handling, scrolling and layout without a screen, by running it against a
 * scripted output. Each test builds a menu and hands Run a list of key batches; every Draw stores
 * the frame and releases the next batch, so frames[n] shows the state before batch n is handled.
 * The result of Run gives the chosen item or -1, and the stored frames give the rows, arrows and
 * positions. Once the batches are used up, an Escape is supplied so that Run can come to an end.
 */
#include "graphics/Menu.h"

#include <deque>
#include <gtest/gtest.h>

using namespace talvex::graphics;

namespace {

using Batches = std::vector<std::vector<int>>;

constexpr int Escape = 1, Enter = 67, Up = 74, Right = 75, Down = 76, Left = 77, KeyA = 29;

// Hands the menu one batch of keys per drawn frame and keeps the frames.
class FakeOutput : public MenuOutput {
public:
    explicit FakeOutput(std::vector<std::vector<int>> batches) : batches_(std::move(batches)) {}
    void Begin() override { ++begins; }
    void Draw(const MenuFrame& frame) override {
        frames.push_back(frame);
        // Keys left from the previous batch are dropped here, so a batch can never spill over into
        // a later frame.
        pending_.clear();
        if (!batches_.empty()) {
            pending_.assign(batches_.front().begin(), batches_.front().end());
            batches_.erase(batches_.begin());
        } else {
            pending_.push_back(Escape); // never hang a test
        }
    }
    bool KeyWaiting() override { return !pending_.empty(); }
    // Call this only while KeyWaiting is true, since taking the front of an empty deque is
    // undefined.
    int TakeKey() override {
        int key = pending_.front();
        pending_.pop_front();
        return key;
    }
    void End() override { ++ends; }

    std::vector<MenuFrame> frames;
    int begins = 0, ends = 0;

private:
    // Batches are consumed from the front, one per Draw, so an output object serves a single run.
    std::vector<std::vector<int>> batches_;
    std::deque<int> pending_;
};

Menu MenuOf(int count) {
    Menu menu;
    for (int i = 0; i < count; ++i)
        menu.AddItem("item " + std::to_string(i));
    return menu;
}

// Reduces a frame to the item index of each visible row, top to bottom or left to right, so that
// scrolling can be compared as a plain list.
std::vector<int> RowItems(const MenuFrame& frame) {
    std::vector<int> items;
    for (const MenuFrame::Row& row : frame.rows)
        items.push_back(row.item);
    return items;
}

} // namespace

TEST(Menu, KeysDecideTheResult) {
    struct Case {
        const char* what;
        int items;
        std::vector<std::vector<int>> batches;
        int expected;
    };
    // Enter and Escape do not cut a batch short; the keys behind them still move the selection.
    // Enter, Down, Down on five items therefore gives 2, and Down, Escape, Down goes 1, -1, 0.
    const Case cases[] = {
        {"escape", 3, {{Escape}}, -1},
        {"enter on the first item", 3, {{Enter}}, 0},
        {"down twice", 3, {{Down}, {Down}, {Enter}}, 2},
        {"down at the last item", 2, {{Down, Down, Down, Enter}}, 1},
        {"up at the first item", 3, {{Up, Up, Enter}}, 0},
        {"other keys are ignored", 3, {{KeyA, Right, Left, Down, Enter}}, 1},
        {"keys after enter in the same batch", 5, {{Enter, Down, Down}}, 2},
        {"keys after escape in the same batch", 5, {{Down, Escape, Down}}, 0},
        {"empty menu, enter", 0, {{Enter}}, 0},
        {"empty menu, escape", 0, {{Down, Escape}}, -1},
    };
    for (const Case& c : cases) {
        Menu menu = MenuOf(c.items);
        FakeOutput out(c.batches);
        // The arguments after the output are the vertical flag, x, y, width, height and step. A
        // height of 160 with a step of 16 has room for ten rows, so none of these cases scrolls.
        EXPECT_EQ(c.expected, menu.Run(out, true, 16, 64, 288, 160, 16)) << c.what;
        EXPECT_EQ(1, out.begins) << c.what;
        EXPECT_EQ(1, out.ends) << c.what;
    }
}

TEST(Menu, VerticalScrollingWithTenItemsAndFourRows) {
    Menu menu = MenuOf(10);
    FakeOutput out(Batches{{Down, Down, Down, Down, Down}, {Enter}});
    // A height of 64 at 16 per line gives four rows. Selecting item 5 puts it on the last of them,
    // so the first row becomes 5 - 3 = 2.
    EXPECT_EQ(5, menu.Run(out, true, 10, 20, 100, 64, 16));
    ASSERT_EQ(2u, out.frames.size());

    const MenuFrame& first = out.frames[0];
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RowItems(first));
    EXPECT_FALSE(first.upArrow);
    EXPECT_TRUE(first.downArrow);
    EXPECT_EQ(10, first.arrowX);
    EXPECT_EQ(20, first.arrowY);

    const MenuFrame& after = out.frames[1];
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), RowItems(after));
    EXPECT_TRUE(after.upArrow);
    EXPECT_TRUE(after.downArrow);
    EXPECT_EQ(20 + 64, after.downArrowBottom);
    EXPECT_EQ(20 + 3 * 16, after.arrowY); // item 5 on the fourth row
    // Items start 16 pixels right of the window's x, which leaves a column for the selection
    // arrow.
    EXPECT_EQ(26, after.rows[0].x);
    EXPECT_EQ(20, after.rows[0].y);
    EXPECT_EQ(20 + 48, after.rows[3].y);

    // Back up to the top: the rows follow the selection up.
    Menu again = MenuOf(10);
    // All ten keys are handled between two frames, so frame 1 shows just the end state: the list
    // scrolled down to item 2 and back to item 0.
    FakeOutput back(Batches{{Down, Down, Down, Down, Down, Up, Up, Up, Up, Up}, {Enter}});
    EXPECT_EQ(0, again.Run(back, true, 10, 20, 100, 64, 16));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RowItems(back.frames[1]));
    EXPECT_FALSE(back.frames[1].upArrow);

    // At the bottom only the up arrow remains.
    Menu bottom = MenuOf(10);
    // The parentheses matter: they make twelve Downs, while braces would make a list of the two
    // values 12 and Down. The selection stops at item 9 and the first row at 9 - 3 = 6.
    FakeOutput end(Batches{std::vector<int>(12, Down), {Enter}});
    EXPECT_EQ(9, bottom.Run(end, true, 10, 20, 100, 64, 16));
    EXPECT_EQ((std::vector<int>{6, 7, 8, 9}), RowItems(end.frames[1]));
    EXPECT_TRUE(end.frames[1].upArrow);
    EXPECT_FALSE(end.frames[1].downArrow);
}

TEST(Menu, SmallOrEmptyAreas) {
    // A height below the line height shows no rows; the arrow is drawn.
    Menu menu = MenuOf(3);
    FakeOutput out(Batches{{Enter}});
    // 10 / 16 leaves no whole row, yet the arrow keeps its place at the window's corner and Enter
    // still returns the selection.
    EXPECT_EQ(0, menu.Run(out, true, 5, 7, 100, 10, 16));
    EXPECT_TRUE(out.frames[0].rows.empty());
    EXPECT_EQ(5, out.frames[0].arrowX);
    EXPECT_EQ(7, out.frames[0].arrowY);

    // An empty menu draws the window and the arrow at the first row.
    Menu empty;
    FakeOutput none(Batches{{Enter}});
    EXPECT_EQ(0, empty.Run(none, true, 5, 7, 100, 80, 16));
    EXPECT_TRUE(none.frames[0].rows.empty());
    EXPECT_EQ(7, none.frames[0].arrowY);
    EXPECT_FALSE(none.frames[0].downArrow);

    // A line height of 0 or below counts as 1.
    for (int step : {0, -5}) {
        Menu m = MenuOf(3);
        FakeOutput o(Batches{{Down}, {Enter}});
        // With the step taken as 1, the height of 2 holds two rows, and one Down moves the arrow
        // from y 0 to y 1.
        EXPECT_EQ(1, m.Run(o, true, 0, 0, 10, 2, step)) << step;
        EXPECT_EQ((std::vector<int>{0, 1}), RowItems(o.frames[0])) << step;
        EXPECT_EQ(1, o.frames[1].arrowY) << step;
    }
}

TEST(Menu, HorizontalRow) {
    Menu menu = MenuOf(5);
    FakeOutput out(Batches{{Right, Right, Right, Up, Down}, {Left}, {Enter}});
    EXPECT_EQ(2, menu.Run(out, false, 10, 30, 200, 16, 60)); // three columns
    ASSERT_EQ(3u, out.frames.size());
    const MenuFrame& first = out.frames[0];
    EXPECT_EQ((std::vector<int>{0, 1, 2}), RowItems(first));
    EXPECT_EQ(26, first.rows[0].x);
    EXPECT_EQ(86, first.rows[1].x);
    EXPECT_EQ(30, first.rows[1].y);
    EXPECT_FALSE(first.upArrow);
    EXPECT_FALSE(first.downArrow);

    // Three Rights select item 3, which scrolls the row by one and puts the arrow on the third
    // column. Items are hidden at both ends, but the up and down arrows belong to vertical menus
    // and stay off.
    const MenuFrame& scrolled = out.frames[1];
    EXPECT_EQ((std::vector<int>{1, 2, 3}), RowItems(scrolled));
    EXPECT_EQ(10 + 2 * 60, scrolled.arrowX);
    EXPECT_EQ(30, scrolled.arrowY);
    EXPECT_FALSE(scrolled.upArrow);
    EXPECT_FALSE(scrolled.downArrow);
    // Left moves to item 2 without scrolling: the first column is still item 1, so the arrow
    // stands on the second column at 10 + 60.
    EXPECT_EQ(10 + 60, out.frames[2].arrowX);
}
