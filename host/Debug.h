#pragma once
// What the program says outside its log file: the debugger output, the lines that a user must act
// on, and the message box.
//
// The log's lines reach the debugger output, which writes them to standard error only when the
// environment asks for it (MORVESSA_LOG=1), for developers: a player's terminal stays quiet. What
// a user must act on (no display, no sound device, a start that fails, a copy already running) is
// told on standard error whatever the environment, one line each. A message box's text is told
// as one such line too; once a display backend is up it installs a handler that also shows the box
// in a window.

#include <string>

namespace host {

// The environment variable that echoes the whole log on standard error: set to 1.
inline constexpr const char* kLogEchoVariable = "MORVESSA_LOG";

// Writes a log line to standard error when kLogEchoVariable is set (to anything but "" or "0").
void DebugOutput(const char* text);
// Whether DebugOutput writes, as the environment now stands.
bool DebugOutputShown();
// Writes text to standard error as it is, whatever the environment: the log's own stream when it
// has no file.
void StandardErrorOutput(const char* text);
// Writes one line to standard error: line ends inside the text become blanks, and one ends it.
void TellUser(const std::string& text);

using MessageBoxHandler = void (*)(const std::string& title, const std::string& text);
// Tells the text (a window manager shows the title, so the text must stand alone), then shows the
// box when a handler is set.
void ShowMessageBox(const std::string& title, const std::string& text);
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace host
