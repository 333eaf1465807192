#pragma once
// Stand-ins for the subsystems that the engine's frame and the program's start-up call but that
// are not part of the program yet: the display, input, the sound server, the renderer, the sprite
// animations, the object libraries and the scene's episodes and levels. Each keeps the name and
// the calling form of the real one under the namespace Pending, does nothing and succeeds, so the
// real one replaces it by dropping the prefix. The few that hold state do so only where the frame
// needs it to run at all: a back buffer to draw into, a current level with its callbacks, and the
// keys pressed in a frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Window.h"

class IniFile;

namespace Pending {

// A display surface: 32-bit XRGB pixels, rows top-down.
struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// A software image copied from a surface (32 bits per pixel, rows top-down).
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

namespace Graphics {
extern host::WindowRect ClientRect;
bool Init(int32_t width, int32_t height, int32_t bitsPerPixel, bool fullscreen, host::WindowHandle window);
void Shutdown();
Surface* BackBuffer();
void Flip(bool waitForRetrace);
bool Fullscreen();
int32_t Width();
int32_t Height();
bool RestoreAllSurfaces();
// Makes the next Init fail after it has recorded the mode (tests only).
void FailNextInitForTest();
}  // namespace Graphics

namespace Input {
extern host::WindowHandle Window;
bool Init(bool exclusive);
void Shutdown();
void SetAcquired(bool on);
void Update();
// True when the key went down in this frame's update.
bool KeyPressed(int32_t scanCode);
// The key goes down at the next update (tests only).
void PressKeyForTest(int32_t scanCode);
}  // namespace Input

namespace SoundServer {
extern uint32_t SoundVolume;
extern uint32_t MusicVolume;
bool Init();
void Update(float elapsedSeconds);
void Shutdown();
void PauseAllSounds();
void ResumeAllSounds();
void StopMusic();
void RestartMusic();
}  // namespace SoundServer

struct Level;

namespace Renderer {
bool Init(int32_t width, int32_t height, IniFile& settings);
void Shutdown();
void SetVariable(const std::string& name, const std::string& value);
void DrawLayers(Surface* target);
void DrawItems(Surface* target);
void DrawCursor(Surface* target);
void OnSceneChanged(Level* level);
void ReleaseAllSurfaces();
// Copies the rectangle of the surface into a new 32-bit image.
bool CopySurfaceToImage(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom, Bitmap* out);
}  // namespace Renderer

namespace Animations {
bool LoadAll();
void Shutdown();
}  // namespace Animations

namespace Libraries {
bool Init(const std::string& baseDirectory);
void Shutdown();
}  // namespace Libraries

// Episodes and levels: an episode is a grid of named levels, one of them current; each level has
// three callback slots.
struct FrameInfo;
using LevelUpdateCallback = void (*)(uint32_t elapsedMs, FrameInfo* info);
using LevelDrawCallback = void (*)(Surface* target);

struct Level {
    std::string name;
    LevelUpdateCallback update = nullptr;
    LevelDrawCallback drawBefore = nullptr;
    LevelDrawCallback drawAfter = nullptr;
    const std::string& GetName() const { return name; }
};

struct Episode {
    std::string name;
    std::vector<std::unique_ptr<Level>> levels;
    Level* current = nullptr;
    Level* GetCurrentLevel() const { return current; }
    Level* FindLevel(const std::string& levelName) const;
};

struct FrameInfo {
    float elapsedSeconds = 0.0f;
    Episode* episode = nullptr;
    Level* level = nullptr;
};

namespace Episodes {
// The episode file must exist; its levels are the grid of 3 columns by 6 rows "Level_%02d_%02d".
bool Load(const std::string& path);
Episode* Current();
bool GoToLevel(const char* episodeName, const char* levelName);
void DeleteAll();
bool SetLevelUpdateCallback(const char* episodeName, const char* levelName, LevelUpdateCallback callback);
bool SetLevelDrawBeforeCallback(const char* episodeName, const char* levelName, LevelDrawCallback callback);
bool SetLevelDrawAfterCallback(const char* episodeName, const char* levelName, LevelDrawCallback callback);
}  // namespace Episodes

}  // namespace Pending
