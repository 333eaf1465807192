#pragma once
// The program's entry: the single-instance rule, start-up in its fixed order, the main loop that
// alternates messages and frames, the switch between full screen and window, and the exit steps.
// The flags it shares with the window procedure and the pages: game/app/EntryFlags.h.

#include "game/app/EntryFlags.h"

// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "Kestrune running";

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

// The entry's stages, for tests that drive the program between them.
namespace Entry {

// Start-up steps after the single-instance rule. False when start-up ended; `exitCode` is then set.
bool StartUp(void* instance, int showCommand, int* exitCode);
// Runs until g_quit is set (true) or the quit message is taken (false, with its code).
bool RunMainLoop(int* exitCode);
// The switch between full screen and window requested through g_videoRestart.
void SwitchDisplayMode();
// Saves the options and the high scores and shuts the engine down.
void ExitSteps();
// Puts every flag back to its state before start-up (tests only).
void ResetForTest();

}  // namespace Entry
