#include "game/app/EntryFlags.h"

// Plain values only: these are set before any code runs and no constructor touches another global.
bool g_quit = false;
bool g_videoRestart = false;
int32_t g_appActive = 1;
bool g_clientAreaVisible = true;
int32_t g_startupDone = 0;
int32_t g_fullscreenSetting = 0;
host::WindowHandle g_hwnd = 0;
