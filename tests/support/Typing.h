#pragma once
// A typist on the scripted input: a text becomes the key presses and releases that type it on a
// US keyboard, one character every so many milliseconds, capitals and shifted signs with the left
// Shift held around their key, as a person or xdotool types them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/null/ScriptedInput.h"

namespace testing_support {

// How fast a text is typed and how often the game reads its input.
struct TypingSpeed {
    uint32_t keyEveryMs;  // from one key going down to the next
    uint32_t holdMs;      // how long a key stays down; longer than keyEveryMs overlaps the next key
    uint32_t frameMs;     // from one frame to the next
};

// From a relaxed typist at a fluent frame rate to keys faster than any person at a frame rate that
// crawls: between two frames many keys go down, the same key twice, Shift down and up again.
inline constexpr TypingSpeed kTypingSpeeds[] = {
    {15, 7, 10}, {15, 7, 40}, {15, 25, 40}, {5, 2, 100}, {1, 0, 250},
};

// The scan code of a character and whether it needs Shift; code 0 for one the keyboard cannot type.
struct KeyFor {
    int code = 0;
    bool shift = false;
};

inline KeyFor KeyForChar(char c) {
    struct Row {
        int firstCode;
        const char* plain;
        const char* shifted;
    };
    static constexpr Row kRows[] = {
        {0x02, "1234567890-=", "!@#$%^&*()_+"},
        {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
        {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    };
    if (c == ' ') return {0x39, false};
    if (c == '\t') return {0x0F, false};
    if (c == '\b') return {0x0E, false};
    for (const Row& row : kRows) {
        if (const char* at = std::strchr(row.plain, c); at && c != 0)
            return {row.firstCode + int(at - row.plain), false};
        if (const char* at = std::strchr(row.shifted, c); at && c != 0)
            return {row.firstCode + int(at - row.shifted), true};
    }
    return {};
}

// Adds the events that type `text` from `start` on; Tab and Backspace are typed as '\t' and '\b'.
// Returns the time of the last event.
inline uint32_t Type(host::null::ScriptedInput& input, uint32_t start, std::string_view text,
                     TypingSpeed speed) {
    using Kind = host::null::ScriptedInput::Kind;
    constexpr int kLeftShift = 0x2A;
    std::vector<host::null::ScriptedInput::Event> events;
    for (size_t i = 0; i < text.size(); ++i) {
        const KeyFor key = KeyForChar(text[i]);
        if (key.code == 0) continue;
        const uint32_t down = start + static_cast<uint32_t>(i) * speed.keyEveryMs;
        const uint32_t next = down + speed.keyEveryMs;
        uint32_t up = down + speed.holdMs;
        // A key cannot go down again before it is up.
        if (i + 1 < text.size() && KeyForChar(text[i + 1]).code == key.code) up = std::min(up, next);
        if (key.shift) events.push_back({down, Kind::KeyDown, kLeftShift});
        events.push_back({down, Kind::KeyDown, key.code});
        events.push_back({up, Kind::KeyUp, key.code});
        // Shift is let go before the next key goes down, even while this one is still held.
        if (key.shift) events.push_back({std::min(up, next), Kind::KeyUp, kLeftShift});
    }
    // The script is applied in order of time; at one time, in the order the events were made.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const auto& event : events) input.Add(event);
    return events.empty() ? start : events.back().time;
}

}  // namespace testing_support
