#pragma once
// The main window: its creation for full screen or a window, and the procedure that handles the
// few messages that matter: activation of the application, moves, cursor requests, destruction.
//
// The window has two sides: the message side (host/Window.h), through which the program hears of
// the desktop, and the display side (host/DisplayWindow.h), into which the display presents its
// pictures. The display side is made by the factory of the installed host backends (the SDL window;
// the tests install a null one), so nothing here depends on a platform.

#include <cstdint>

#include "host/DisplayWindow.h"
#include "host/Window.h"

namespace MainWindow {

inline constexpr const char* kClassName = "Morvessa DirectX class";
inline constexpr const char* kTitle = "Morvessa";

// The host has no window classes: the class is the procedure that Create hands over.
void RegisterClass(void* instance);
// Creates both sides; false (with no window at all) when either is refused.
bool Create(void* instance, int showCommand);
// Destroys the message side (its destruction message runs the procedure) and then the display side.
void Destroy();
// The display side of the current window; null when there is none.
host::DisplayWindow* Display();
int64_t WndProc(host::WindowHandle window, const host::Message& message);

}  // namespace MainWindow
