#pragma once
// The debugger output and the message box. Both write to standard error; once a display backend
// is up it installs a handler that also shows the message box in a window.

#include <string>

namespace host {

void DebugOutput(const char* text);

using MessageBoxHandler = void (*)(const std::string& title, const std::string& text);
void ShowMessageBox(const std::string& title, const std::string& text);
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace host
