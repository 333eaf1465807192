#pragma once
// The flags that the entry, its main loop and the window procedure share, and that a page sets to
// end the program (g_quit) or to switch between full screen and window (g_videoRestart).

#include <cstdint>

#include "host/Window.h"

// Set to end the main loop after the current frame.
extern bool g_quit;
// Set to re-create the display in the mode that "fullscreen" now holds, before the next frame.
extern bool g_videoRestart;
// The application holds the focus; frames run only while it does.
extern int32_t g_appActive;
// The window's client area can be seen; frames run only while it can.
extern bool g_clientAreaVisible;
// Start-up got past loading the high scores: from then on activation is handled.
extern int32_t g_startupDone;
// The display mode that start-up and every switch bring up: non-zero full screen, 0 a window.
extern int32_t g_fullscreenSetting;
// The main window.
extern host::WindowHandle g_hwnd;
