/*
 * Turns a text script of timed key and mouse events into window messages and injects them as the
 * clock reaches them. The whole text is parsed and sorted before playback starts, so a bad line
 * starts nothing. Starting stores the list in one shared state and registers InjectDueInputEvents
 * as the message source; a cursor then moves through the list until a stop or a new start resets
 * it.
 */
#include "input/InputPlayback.h"

#include "input/KeyCodes.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talvex::input {

namespace {

constexpr uint32_t kDefaultHold = 20;

struct PlaybackState {
    std::vector<PlaybackEvent> events; // sorted by time
    size_t next = 0;
    // The clock reading event times count from: 0 on the virtual clock,
    // which starts with the engine; the reading when playback started on the
    // real one, which counts from the machine's start.
    uint32_t origin = 0;
};
PlaybackState playback;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// 64-bit, so that the time's range (up to 2^32 - 1) fits where long has
// 32 bits (the web build).
bool ParseNumber(const std::string& text, long long minimum, long long maximum, long long& value) {
    // strtoll on an empty string leaves end on the terminator and returns 0, so empty text would
    // otherwise pass as the number 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // Trailing characters, as in 12x, leave end short of the terminator and fail. A number too
    // large for long long is clamped by strtoll and then fails the maximum.
    return *end == '\0' && value >= minimum && value <= maximum;
}

bool ParseKey(const std::string& text, int& virtualKey) {
    const std::string upper = Upper(text);
    long long number = 0;
    // VK numbers reach keys the name table has no row for: vk96 gives 96 directly. A number
    // outside 1 to 255, such as VK0, falls through to the name lookup and fails there.
    if (upper.size() > 2 && upper.compare(0, 2, "VK") == 0 &&
        ParseNumber(upper.substr(2), 1, 255, number)) {
        virtualKey = static_cast<int>(number);
        return true;
    }
    const int code = KeyCodeByName(upper);
    if (code == 0)
        return false;
    virtualKey = KeyCodeTable(code);
    return true;
}

bool ParseButton(const std::string& text, int& button) {
    const std::string upper = Upper(text);
    const char* names[] = {"LEFT", "MIDDLE", "RIGHT"};
    for (int i = 0; i < 3; ++i)
        if (upper == names[i] || upper == std::to_string(i)) {
            button = i;
            return true;
        }
    return false;
}

// Parses one non-empty line into one or two events.
Result<void> ParseLine(const std::vector<std::string>& words, std::vector<PlaybackEvent>& events) {
    long long time = 0;
    if (!ParseNumber(words[0], 0, 0xFFFFFFFFLL, time))
        return Failure{"bad time '" + words[0] + "'"};
    if (words.size() < 2)
        return Failure{"no event after the time"};
    const std::string kind = Upper(words[1]);
    // Fields after the time and the event word; the size check above keeps this unsigned
    // subtraction from wrapping.
    const size_t arguments = words.size() - 2;
    PlaybackEvent event;
    event.time = static_cast<uint32_t>(time);
    const Failure wrongCount{"wrong number of fields for '" + words[1] + "'"};
    auto expect = [&](size_t minimum, size_t maximum) {
        return arguments >= minimum && arguments <= maximum;
    };
    if (kind == "DOWN" || kind == "UP" || kind == "PRESS") {
        if (!expect(1, kind == "PRESS" ? 2 : 1))
            return wrongCount;
        if (!ParseKey(words[2], event.message.code))
            return Failure{"unknown key '" + words[2] + "'"};
        long long hold = kDefaultHold;
        if (arguments == 2 && !ParseNumber(words[3], 0, 0xFFFFFFL, hold))
            return Failure{"bad hold time '" + words[3] + "'"};
        event.message.type =
            kind == "UP" ? platform::MessageType::KeyUp : platform::MessageType::KeyDown;
        events.push_back(event);
        // The list already holds a copy of the key-down, so the same object can be turned into the
        // release: "100 press ENTER" gives key-down at 100 and key-up at 120.
        if (kind == "PRESS") {
            // A release past the clock's end comes at its end.
            const uint64_t release = static_cast<uint64_t>(event.time) + hold;
            event.time = static_cast<uint32_t>(std::min<uint64_t>(release, 0xFFFFFFFFu));
            event.message.type = platform::MessageType::KeyUp;
            events.push_back(event);
        }
        return {};
    }
    if (kind == "MOUSE") {
        long long x = 0;
        long long y = 0;
        if (!expect(2, 2))
            return wrongCount;
        if (!ParseNumber(words[2], 0, 65535, x) || !ParseNumber(words[3], 0, 65535, y))
            return Failure{"bad mouse position"};
        event.message.type = platform::MessageType::MouseMove;
        event.message.x = static_cast<int>(x);
        event.message.y = static_cast<int>(y);
        events.push_back(event);
        return {};
    }
    if (kind == "MOUSEDOWN" || kind == "MOUSEUP") {
        if (!expect(1, 1))
            return wrongCount;
        if (!ParseButton(words[2], event.message.code))
            return Failure{"unknown mouse button '" + words[2] + "'"};
        event.message.type = kind == "MOUSEDOWN" ? platform::MessageType::MouseButtonDown
                                                 : platform::MessageType::MouseButtonUp;
        events.push_back(event);
        return {};
    }
    if (kind == "CLOSE") {
        if (!expect(0, 0))
            return wrongCount;
        event.message.type = platform::MessageType::Close;
        events.push_back(event);
        return {};
    }
    return Failure{"unknown event '" + words[1] + "'"};
}

} // namespace

Result<std::vector<PlaybackEvent>> ParseInputPlayback(const std::string& text) {
    std::vector<PlaybackEvent> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in a failure is the line's position in the file.
        ++number;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // A # starts a comment only at the front of a line; after an event it counts as one more
        // field and the line fails.
        if (words.empty() || words[0][0] == '#')
            continue;
        if (Result<void> parsed = ParseLine(words, events); !parsed)
            return Failure{"line " + std::to_string(number) + ": " + parsed.Error()};
    }
    // A press appends its release right after its key-down, so "100 press A" followed by "110 down
    // B" leaves the times 100, 120, 110. InjectDueInputEvents stops at the first event not yet due
    // and so needs time order. Stability also keeps the key-down before the key-up when the hold
    // is 0.
    std::stable_sort(
        events.begin(), events.end(),
        [](const PlaybackEvent& a, const PlaybackEvent& b) { return a.time < b.time; });
    return events;
}

bool StartInputPlaybackFromEnvironment() {
    const char* path = std::getenv("TALVEX_INPUT");
    if (!path || !*path)
        return true;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file.is_open())
        text << file.rdbuf();
    // An empty file is no failure: inserting nothing sets the fail bit on the text stream, not on
    // the file, and parsing then gives an empty list.
    if (!file.is_open() || file.bad()) {
        platform::ShowMessageBox("Talvex", std::string("Could not read the input file ") + path);
        return false;
    }
    Result<std::vector<PlaybackEvent>> events = ParseInputPlayback(text.str());
    if (!events) {
        platform::ShowMessageBox("Talvex",
                                 std::string("Input file ") + path + ", " + events.Error());
        return false;
    }
    StartInputPlayback(std::move(*events));
    return true;
}

void StartInputPlayback(std::vector<PlaybackEvent> events) {
    playback.events = std::move(events);
    playback.next = 0;
    playback.origin = platform::IsVirtualClock() ? 0 : platform::GetMilliseconds();
    platform::SetMessageSource(InjectDueInputEvents);
}

void StopInputPlayback() {
    platform::SetMessageSource(nullptr);
    playback = PlaybackState{};
}

void InjectDueInputEvents() {
    if (playback.next >= playback.events.size())
        return;
    // Unsigned subtraction gives the elapsed time even if the clock wraps in between. With origin
    // 5000 and a reading of 5100, events up to time 100 are due.
    const uint32_t now = platform::GetMilliseconds() - playback.origin;
    while (playback.next < playback.events.size() && playback.events[playback.next].time <= now)
        platform::InjectMessage(playback.events[playback.next++].message);
}

// Also true before a start and after a stop, when the list is empty and the cursor is 0.
bool IsInputPlaybackFinished() {
    return playback.next >= playback.events.size();
}

} // namespace talvex::input
