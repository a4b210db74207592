/*
 * Maps SDL key codes to Windows virtual-key numbers. Letters, digits and function keys are
 * computed from their offset in a contiguous range; other keys are looked up in a table, and 0
 * reports a key with no counterpart. The mapping cannot be reversed, since several SDL keys share
 * one number.
 */
#include "platform/VirtualKeys.h"

#include <SDL.h>

namespace talvex::platform {

namespace {

// One row of the lookup table; rows may repeat a `virtualKey` but each `sdl` code appears once.
struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// Keys outside the contiguous ranges handled in VirtualKeyFromSdlKey. Left
// and right modifier keys share the generic code, as key messages report them.
constexpr KeyPair KeyTable[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D},       {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},        {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},       {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},        {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},      {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},       {SDLK_HELP, 0x2F},        {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D}, {SDLK_SLEEP, 0x5F},
    {SDLK_KP_0, 0x60},         {SDLK_KP_1, 0x61},        {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},         {SDLK_KP_4, 0x64},        {SDLK_KP_5, 0x65},
    {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},        {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},         {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},   {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},       {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},       {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

} // namespace

int VirtualKeyFromSdlKey(int32_t sdlKey) {
    // SDL letter codes are the lower-case characters and virtual keys the upper-case ones: SDLK_c
    // is 2 past SDLK_a and gives 'C'.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return '0' + (sdlKey - SDLK_0);
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return 0x70 + (sdlKey - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow directly after F12, though the virtual keys do: F12
    // is 0x7B, F13 is 0x7C and F24 is 0x7C + 11 = 0x87. One shared range would give wrong numbers.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F24)
        return 0x7C + (sdlKey - SDLK_F13);
    // A linear search, so the order of the rows does not matter.
    for (const KeyPair& pair : KeyTable)
        if (pair.sdl == sdlKey)
            return pair.virtualKey;
    return 0;
}

} // namespace talvex::platform
