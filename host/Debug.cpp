#include "host/Debug.h"

#include <cstdio>

namespace host {
namespace {
MessageBoxHandler s_messageBoxHandler = nullptr;
}

void DebugOutput(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s%s", title.c_str(), text.c_str(),
                 (!text.empty() && text.back() == '\n') ? "" : "\n");
    std::fflush(stderr);
    if (s_messageBoxHandler) s_messageBoxHandler(title, text);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    s_messageBoxHandler = handler;
}

}  // namespace host
