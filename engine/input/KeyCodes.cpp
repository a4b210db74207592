/*
 * Holds the fixed key table and the lookups over it. Going from a code to a virtual key or a name
 * is a range check and one index, while going the other way searches the table from the front. The
 * table is const, so the lookups share no changing state and can be called in any order.
 */
#include "input/KeyCodes.h"

#include <cctype>

namespace talvex::input {

// The entry for a code must stay at index code - 1, because KeyCodeTable and KeyName index without
// comparing the code field: 67 reads kKeys[66], which is ENTER with virtual key 13.
const std::array<KeyInfo, kKeyCount> kKeys = {{
    {1, "ESCAPE", 27},      {2, "F1", 112},          {3, "F2", 113},
    {4, "F3", 114},         {5, "F4", 115},          {6, "F5", 116},
    {7, "F6", 117},         {8, "F7", 118},          {9, "F8", 119},
    {10, "F9", 120},        {11, "F10", 121},        {12, "F11", 122},
    {13, "F12", 123},       {14, "TILDE", 192},      {15, "0", 48},
    {16, "1", 49},          {17, "2", 50},           {18, "3", 51},
    {19, "4", 52},          {20, "5", 53},           {21, "6", 54},
    {22, "7", 55},          {23, "8", 56},           {24, "9", 57},
    {25, "MINUS", 189},     {26, "EQUALS", 187},     {27, "BACKSPACE", 8},
    {28, "TAB", 9},         {29, "A", 65},           {30, "B", 66},
    {31, "C", 67},          {32, "D", 68},           {33, "E", 69},
    {34, "F", 70},          {35, "G", 71},           {36, "H", 72},
    {37, "I", 73},          {38, "J", 74},           {39, "K", 75},
    {40, "L", 76},          {41, "M", 77},           {42, "N", 78},
    {43, "O", 79},          {44, "P", 80},           {45, "Q", 81},
    {46, "R", 82},          {47, "S", 83},           {48, "T", 84},
    {49, "U", 85},          {50, "V", 86},           {51, "W", 87},
    {52, "X", 88},          {53, "Y", 89},           {54, "Z", 90},
    {55, "SHIFT", 16},      {56, "CTRL", 17},        {57, "ALT", 18},
    {58, "SPACE", 32},      {59, "OPENBRACE", 219},  {60, "CLOSEBRACE", 221},
    {61, "SEMICOLON", 186}, {62, "APOSTROPHE", 222}, {63, "COMMA", 188},
    {64, "PERIOD", 190},    {65, "SLASH", 191},      {66, "BACKSLASH", 220},
    {67, "ENTER", 13},      {68, "INSERT", 45},      {69, "DELETE", 46},
    {70, "HOME", 36},       {71, "END", 35},         {72, "PAGEUP", 33},
    {73, "PAGEDOWN", 34},   {74, "UP", 38},          {75, "RIGHT", 39},
    {76, "DOWN", 40},       {77, "LEFT", 37},
}};

int KeyCodeTable(int code) {
    if (code < 1 || code > kKeyCount)
        return 0;
    return kKeys[code - 1].virtualKey;
}

int KeyCodeForVirtualKey(int virtualKey) {
    // Code 0 holds virtual key 0, so a key-down of 0 comes back as 0.
    if (virtualKey == 0)
        return 0;
    for (const KeyInfo& key : kKeys)
        if (key.virtualKey == virtualKey)
            return key.code;
    // Not 0, which is already the answer for virtual key 0; 96, for example, has no entry and ends
    // here.
    return -1;
}

const char* KeyName(int code) {
    if (code < 1 || code > kKeyCount)
        return nullptr;
    return kKeys[code - 1].name;
}

int KeyCodeByName(const std::string& name) {
    std::string upper;
    // std::toupper is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the cast.
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name shorter than four characters just compares unequal: "key_up" becomes "UP" and gives
    // 74, and "UP" passes unchanged.
    if (upper.compare(0, 4, "KEY_") == 0)
        upper.erase(0, 4);
    for (const KeyInfo& key : kKeys)
        if (upper == key.name)
            return key.code;
    return 0;
}

} // namespace talvex::input
