// The frame-script compiler. A script is lines separated by line feeds; of each line the leading
// blanks and tabs are skipped and the line ends at its first carriage return, tab or line feed
// (at most kMaxLine characters are read). Tokens are split at ";\r\n() " and never span lines:
//   frame N   show frame N and wait the action's playing delay
//   delay N   wait N more milliseconds
//   event X   signal X to the game (the name is cut to 31 characters)
//   goto N    continue with command N (0-based)
// Keywords compare without regard to case; N is read as atoi reads it; other tokens are ignored,
// except that nothing but "frame" may come before the first frame command.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationNumber.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace {

constexpr size_t kMaxLine = 1023;

bool IsSeparator(char c) {
    return c == ';' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == ' ';
}

// The next token of `line` from `*position`; empty when the line has no more.
std::string_view NextToken(std::string_view line, size_t* position) {
    size_t start = *position;
    while (start < line.size() && IsSeparator(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    *position = end;
    return line.substr(start, end - start);
}

// The part of a physical line that the compiler reads.
std::string_view ScriptLine(std::string_view raw) {
    size_t start = 0;
    while (start < raw.size() && (raw[start] == ' ' || raw[start] == '\t')) ++start;
    raw.remove_prefix(start);
    size_t end = 0;
    while (end < raw.size() && raw[end] != '\r' && raw[end] != '\t' && raw[end] != '\n') ++end;
    if (end > kMaxLine) end = kMaxLine;
    return raw.substr(0, end);
}

}  // namespace

bool Animation::Action::CompileScript() {
    commands.clear();
    compileStatus = 0;
    const std::string_view text(script);
    bool error = false;
    bool started = false;
    size_t lineStart = 0;
    while (lineStart <= text.size() && !error) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = ScriptLine(text.substr(lineStart, lineEnd - lineStart));
        size_t position = 0;
        for (std::string_view token = NextToken(line, &position); !token.empty() && !error;
             token = NextToken(line, &position)) {
            const bool isFrame = EqualsNoCase(token, "frame");
            if (!started && !isFrame) {
                Log::Printf("Animation should start with 'frame'\n");
                error = true;
                break;
            }
            AnimationCommand command;
            if (isFrame)
                command.op = AnimationCommand::kFrame;
            else if (EqualsNoCase(token, "delay"))
                command.op = AnimationCommand::kDelay;
            else if (EqualsNoCase(token, "goto"))
                command.op = AnimationCommand::kGoto;
            else if (EqualsNoCase(token, "event"))
                command.op = AnimationCommand::kEvent;
            else
                continue;

            const std::string_view argument = NextToken(line, &position);
            if (argument.empty()) {
                if (command.op == AnimationCommand::kEvent)
                    Log::Printf("Event name expected at line %d\n", compileStatus);
                else
                    Log::Printf("Numeric value expected at line %d\n", compileStatus);
                error = true;
                break;
            }
            if (command.op == AnimationCommand::kEvent) {
                command.value = -1;
                const size_t length =
                    argument.size() < sizeof(command.text) - 1 ? argument.size() : sizeof(command.text) - 1;
                std::memcpy(command.text, argument.data(), length);
                command.text[length] = 0;
            } else {
                command.value = ParseAnimationNumber(argument);
            }
            commands.push_back(command);
            started = true;
        }
        if (error) break;
        ++compileStatus;
        if (lineEnd == text.size()) break;
        lineStart = lineEnd + 1;
    }
    if (error) {
        commands.clear();
        return false;
    }
    compileStatus = -1;
    return true;
}
