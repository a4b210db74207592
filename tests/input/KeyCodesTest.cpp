/*
 * Checks the key table in both directions, from engine code to virtual key and name and back
 * again, then the answers for codes and names it does not hold. The codes are the numbers scripts
 * and the other input tests use, such as 67 for ENTER.
 */
#include "input/KeyCodes.h"

#include <gtest/gtest.h>

using namespace talvex::input;

namespace {

TEST(KeyCodes, TableMatchesTheKeyConstants) {
    struct Case {
        int code;
        const char* name;
        int virtualKey;
    } cases[] = {
        {1, "ESCAPE", 27}, {2, "F1", 112},     {13, "F12", 123},   {14, "TILDE", 192},
        {15, "0", 48},     {24, "9", 57},      {25, "MINUS", 189}, {26, "EQUALS", 187},
        {29, "A", 65},     {54, "Z", 90},      {57, "ALT", 18},    {61, "SEMICOLON", 186},
        {67, "ENTER", 13}, {72, "PAGEUP", 33}, {74, "UP", 38},     {75, "RIGHT", 39},
        {76, "DOWN", 40},  {77, "LEFT", 37},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeTable(c.code), c.virtualKey) << c.name;
        EXPECT_STREQ(KeyName(c.code), c.name);
        EXPECT_EQ(KeyCodeForVirtualKey(c.virtualKey), c.code) << c.name;
    }
    // Codes run from 1 without gaps, so the entry at index 0 has code 1.
    for (int i = 0; i < kKeyCount; ++i)
        EXPECT_EQ(kKeys[i].code, i + 1);
}

TEST(KeyCodes, UnusedCodesHoldNoKey) {
    for (int code : {0, 78, 255, -1, 256})
        EXPECT_EQ(KeyCodeTable(code), 0) << code;
    EXPECT_EQ(KeyName(0), nullptr);
    // An unknown virtual key gives -1, but virtual key 0 gives code 0.
    EXPECT_EQ(KeyCodeForVirtualKey(96), -1);
    EXPECT_EQ(KeyCodeForVirtualKey(0), 0);
}

TEST(KeyCodes, NamesWithOrWithoutPrefixInAnyCase) {
    EXPECT_EQ(KeyCodeByName("ENTER"), 67);
    EXPECT_EQ(KeyCodeByName("key_enter"), 67);
    EXPECT_EQ(KeyCodeByName("KEY_0"), 15);
    EXPECT_EQ(KeyCodeByName("f10"), 11);
    // Starting with the letters KEY is not enough to make a name valid.
    EXPECT_EQ(KeyCodeByName("KEYPAD"), 0);
    EXPECT_EQ(KeyCodeByName(""), 0);
}

} // namespace
