#pragma once
// The main window: its creation for full screen or a window, and the procedure that handles the
// few messages that matter: activation of the application, moves, cursor requests, destruction.

#include <cstdint>

#include "host/Window.h"

namespace MainWindow {

inline constexpr const char* kClassName = "Morvessa DirectX class";
inline constexpr const char* kTitle = "Morvessa";

// The host has no window classes: the class is the procedure that Create hands over.
void RegisterClass(void* instance);
bool Create(void* instance, int showCommand);
int64_t WndProc(host::WindowHandle window, const host::Message& message);

}  // namespace MainWindow
