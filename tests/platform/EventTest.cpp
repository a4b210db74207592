// SDL events become window messages: virtual keys, system keys, mouse
// buttons, close requests; injected messages come first.
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

using namespace talvex::platform;

namespace {

// Each test pushes raw SDL events into an emptied queue, then reads the translated messages back
// with Take and checks their number and order.
class Events : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be gone before InitWindowSystem runs, or the result would depend on
        // the desktop running the tests.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(InitWindowSystem()); // the off-screen stand-in
        EXPECT_FALSE(HasDisplay());
        // The event queue outlives a single test, so anything left in it would shift the message
        // indexes checked later.
        Drain();
    }

    static void Drain() {
        Message ignored;
        while (TakePendingMessage(ignored)) {
        }
    }

    // Pushing an event does not change SDL's own keyboard state, so each test states the modifiers
    // itself: Alt+F4 needs KMOD_LALT in `mod`.
    static void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        // SDL returns 1 for a queued event, 0 for a filtered one and a negative value on error. A
        // failed ASSERT leaves only this helper, not the test.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void PushButton(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.type = type;
        event.button.button = button;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Empties the queue, so the size a test checks also shows that dropped events left nothing
    // behind.
    static std::vector<Message> Take() {
        std::vector<Message> messages;
        Message message;
        while (TakePendingMessage(message))
            messages.push_back(message);
        return messages;
    }
};

bool Is(const Message& m, MessageType type, int code) {
    return m.type == type && m.code == code;
}

} // namespace

TEST_F(Events, KeysBecomeVirtualKeys) {
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE, true); // auto-repeat arrives too
    PushKey(SDL_KEYUP, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN);         // no virtual key: dropped
    PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);   // Alt+F4
    PushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT); // Alt itself
    PushKey(SDL_KEYUP, SDLK_LALT);
    PushKey(SDL_KEYDOWN, SDLK_F10);
    PushKey(SDL_KEYDOWN, SDLK_RSHIFT, KMOD_RSHIFT);
    std::vector<Message> m = Take();
    // Nine events went in and the unknown key left no message, which makes eight.
    ASSERT_EQ(m.size(), 8u);
    EXPECT_TRUE(Is(m[0], MessageType::KeyDown, 'A'));
    EXPECT_TRUE(Is(m[1], MessageType::KeyDown, 'A'));
    EXPECT_TRUE(Is(m[2], MessageType::KeyUp, 'A'));
    // F4 is a system key here because of its Alt modifier, while F10 below is one without any
    // modifier.
    EXPECT_TRUE(Is(m[3], MessageType::SysKeyDown, vk::F4));
    EXPECT_TRUE(Is(m[4], MessageType::SysKeyDown, vk::Menu));
    // Alt goes down as a system key, but its release arrives as a plain KeyUp.
    EXPECT_TRUE(Is(m[5], MessageType::KeyUp, vk::Menu));
    EXPECT_TRUE(Is(m[6], MessageType::SysKeyDown, vk::F10));
    // Right Shift is reported as the general Shift code, without its side.
    EXPECT_TRUE(Is(m[7], MessageType::KeyDown, vk::Shift));
}

TEST_F(Events, VirtualKeyTable) {
    struct Case {
        SDL_Keycode sdl;
        int virtualKey;
    };
    // Letters and digits use their ASCII codes, so Z is 0x5A. Both Enter keys share 0x0D, and a
    // key without a counterpart gives 0.
    const Case cases[] = {
        {SDLK_z, 0x5A},           {SDLK_0, 0x30},
        {SDLK_9, 0x39},           {SDLK_F1, 0x70},
        {SDLK_F12, 0x7B},         {SDLK_ESCAPE, 0x1B},
        {SDLK_RETURN, 0x0D},      {SDLK_KP_ENTER, 0x0D},
        {SDLK_SPACE, 0x20},       {SDLK_BACKSPACE, 0x08},
        {SDLK_TAB, 0x09},         {SDLK_LEFT, 0x25},
        {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},        {SDLK_INSERT, 0x2D},
        {SDLK_DELETE, 0x2E},      {SDLK_HOME, 0x24},
        {SDLK_END, 0x23},         {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22},    {SDLK_LCTRL, 0x11},
        {SDLK_RALT, 0x12},        {SDLK_BACKQUOTE, 0xC0},
        {SDLK_MINUS, 0xBD},       {SDLK_EQUALS, 0xBB},
        {SDLK_LEFTBRACKET, 0xDB}, {SDLK_RIGHTBRACKET, 0xDD},
        {SDLK_SEMICOLON, 0xBA},   {SDLK_QUOTE, 0xDE},
        {SDLK_COMMA, 0xBC},       {SDLK_PERIOD, 0xBE},
        {SDLK_SLASH, 0xBF},       {SDLK_BACKSLASH, 0xDC},
        {SDLK_KP_5, 0x65},        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdlKey(c.sdl), c.virtualKey) << SDL_GetKeyName(c.sdl);
}

TEST_F(Events, MouseButtonsAndCloseRequests) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1); // no such button here: dropped
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<Message> m = Take();
    ASSERT_EQ(m.size(), 4u);
    // SDL numbers left, middle and right as 1, 2 and 3; the messages count them from 0.
    EXPECT_TRUE(Is(m[0], MessageType::MouseButtonDown, 0));
    EXPECT_TRUE(Is(m[1], MessageType::MouseButtonUp, 1));
    EXPECT_TRUE(Is(m[2], MessageType::MouseButtonDown, 2));
    EXPECT_EQ(m[3].type, MessageType::Close);
}

TEST_F(Events, InjectedMessagesComeFirst) {
    // Queued before the injection, so plain arrival order would put this key first and fail the
    // test.
    PushKey(SDL_KEYDOWN, SDLK_b);
    Message injected;
    injected.type = MessageType::MouseMove;
    injected.x = 3;
    injected.y = 4;
    InjectMessage(injected);
    std::vector<Message> m = Take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].type, MessageType::MouseMove);
    EXPECT_EQ(m[0].x, 3);
    EXPECT_TRUE(Is(m[1], MessageType::KeyDown, 'B'));
}

TEST_F(Events, MouseMovesGoThroughTheMapping) {
    std::unique_ptr<PlatformWindow> window = CreateMainWindow();
    ASSERT_TRUE(window);
    // The division drops the remainder: 31 / 3 gives 10 and 7 / 3 gives 2.
    SetMousePositionMapping([](int* x, int* y) {
        *x /= 3;
        *y /= 3;
    });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 31;
    motion.motion.y = 7;
    SDL_PushEvent(&motion);
    std::vector<Message> m = Take();
    // Reset before the assertions, because a failed ASSERT ends the test early and would leave the
    // mapping in place for later ones.
    SetMousePositionMapping(nullptr);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, MessageType::MouseMove);
    EXPECT_EQ(m[0].x, 10);
    EXPECT_EQ(m[0].y, 2);
}
