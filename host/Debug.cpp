#include "host/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {
MessageBoxHandler s_messageBoxHandler = nullptr;
}

void DebugOutput(const char* text) {
    if (DebugOutputShown()) StandardErrorOutput(text);
}

bool DebugOutputShown() {
    const char* value = std::getenv(kLogEchoVariable);
    return value && *value && std::strcmp(value, "0") != 0;
}

void StandardErrorOutput(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void TellUser(const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    StandardErrorOutput(line.c_str());
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    TellUser(text);
    if (s_messageBoxHandler) s_messageBoxHandler(title, text);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    s_messageBoxHandler = handler;
}

}  // namespace host
