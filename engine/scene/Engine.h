#pragma once
// The engine's own entry points: start-up of its services, one frame, the change of the current
// page level and the shutdown, with the millisecond clock, a rate meter and a 10 ms timer. Pages
// are levels of the current episode; a frame calls the three callbacks that the game stores on
// the current level, looking the level up again before each so that a page change made by the
// update callback shows the new page in the same frame.

#include <cstdint>
#include <string>

#include "engine/scene/Episode.h"
#include "platform/Log.h"

namespace Engine {

// The working directory at start-up followed by one backslash.
extern std::string BaseDirectory;

// Where the run writes its log files and its screenshots. As in a run folder, both go to the
// working directory unless the entry, before StartUp, points them at folders of the user's own
// (folders on disk, made when first written to) because the working directory is not the
// player's to write. An empty folder there means the run writes no file of that kind.
struct OutputFolders {
    bool workingDirectory = true;
    std::string log;
    std::string screenshots;
};
extern OutputFolders Output;

bool StartUp(Log::Callback callback);
void Shutdown();
uint32_t GetTime();
float GetFps();
bool OpenEpisode(const std::string& path);
Episode* GetCurrentEpisode();
Level* GetCurrentLevel();
bool ChangeLevel(const char* episodeName, const char* levelName);
bool Frame();
bool StartTimer();
void StopTimer();
void TimerProc(uint32_t timerId);

// The scan code of the Print Screen key.
inline constexpr int32_t kKeyPrintScreen = 0xB7;

// The ticks counted by the timer (read by tests only).
int32_t TimerTicks();
// Forgets the frame, screenshot, rate and timer state and the output folders (tests only).
void ResetForTest();

}  // namespace Engine
