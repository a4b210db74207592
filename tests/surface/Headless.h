#pragma once
// Loads the headless video driver from the run tree for the length of a
// test, so that surfaces can be drawn on a real screen and read back.
#include "common/Surface.h"

#include <vector>

namespace talvex::test {

class HeadlessDriver {
public:
    HeadlessDriver(int width, int height);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    bool Loaded() const { return loaded_; }
    // Every screen pixel set to one opaque colour.
    void Fill(RGBA color);
    // The whole screen, read through the driver.
    Surface Screen() const;

private:
    bool loaded_ = false;
};

} // namespace talvex::test
