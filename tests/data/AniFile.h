#pragma once

// A strict reader of sprite animation files for the run folder's checks: it takes the layout
// the animations' own writer uses and refuses whatever the game's reader would take in another
// way or silently skip (unknown sections or keys, gaps in numbered lists, repeated keys, numbers
// with trailing text, lines without CR LF), and compiles the frame scripts by the player's rules.

#include <cstdint>
#include <string>
#include <vector>

namespace ani_file {

enum class Op { Frame = 0, Delay = 1, Event = 2, Goto = 3 };

struct Command {
    Op op;
    int32_t value;
    std::string text;  // the event's name
};

struct GifReference {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frames = 0;
    int32_t flipX = 0;
    int32_t flipY = 0;
};

struct Action {
    std::string name;
    int32_t dirOffset = 0;
    int32_t delay = 0;
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    std::string key;
    std::vector<GifReference> gifs;
    std::vector<std::string> scriptLines;
    std::vector<Command> commands;
};

struct File {
    std::string name;
    std::vector<Action> actions;
};

// False with a message naming the line or the action on the first fault.
bool Parse(const std::string& bytes, File* file, std::string* error);

// Compiles a script of lines joined by CR LF as the player does: tokens split at ";\r\n() ",
// keywords in any case, the first statement a frame, a number after frame, delay and goto (and
// digits only), an event name of 1 to 31 characters, and goto targets within the commands.
bool Compile(const std::string& script, std::vector<Command>* commands, std::string* error);

// Runs the commands from the first, ignoring time, until the end, an event or `limit` commands:
// the frames shown in order, the event reached (empty for none) and the milliseconds until then
// when each frame holds `delay` milliseconds plus one 5 ms step.
struct Run {
    std::vector<int32_t> frames;
    std::string event;
    int64_t milliseconds = 0;
    bool loops = false;  // the limit was reached without an end or an event
};
Run Simulate(const std::vector<Command>& commands, int32_t delay, int limit = 1000);

}  // namespace ani_file
