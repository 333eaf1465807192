#include "engine/scene/Engine.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "host/Clock.h"
#include "host/Files.h"
#include "host/Window.h"
#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/SoundServer.h"

namespace Engine {

std::string BaseDirectory;
OutputFolders Output;

namespace {
uint32_t s_lastFrameTime = 0;
int32_t s_screenshotCounter = 0;
uint32_t s_lastScreenshotTime = 0;
uint32_t s_timerId = 0;
int32_t s_tickCounter = 0;
float s_measuredRate = 0.0f;
uint32_t s_callCount = 0;
double s_lastMeasurement = 0.0;
double s_lastCall = -1.0;  // clock reading of the previous call; negative before the first

Level* CurrentLevelOf(Episode* episode) {
    return episode ? episode->GetCurrentLevel() : nullptr;
}

// Names tried for one screenshot before it is given up: a folder holding this many pictures of
// earlier runs in a row is not searched further at one press.
constexpr int32_t kScreenshotNamesPerPress = 10000;

void SaveScreenshot(Surface* backBuffer) {
    // The name is relative to the screenshot folder, else to the working directory. The counter
    // starts at 0 in every run, so a name may belong to a picture of an earlier run: a name that
    // anything already has is passed over, and the file is only ever made new, never replaced. A
    // failed save is not reported: the counter has moved on and the time of the try is kept.
    const std::string& folder = Output.screenshots;
    std::vector<uint8_t> jpeg;
    Bitmap bitmap;
    const Rect rect{0, 0, 800, 600};
    // The picture is made only where it can be kept.
    if ((Output.workingDirectory || host::MakeFoldersOnDisk(folder)) &&
        TheRenderer.CopySurfaceToImage(&bitmap, backBuffer, &rect)) {
        host::CxImage image;
        image.CreateFromArray(bitmap.pixels, bitmap.width, bitmap.height, 32, bitmap.width * 4, true);
        image.Encode(&jpeg, host::kCxFormatJpg);
    }
    const bool canWrite = !jpeg.empty();
    int32_t tries = 0;
    do {
        char name[32];
        std::snprintf(name, sizeof name, "screen%04d.jpg", s_screenshotCounter);
        ++s_screenshotCounter;
        if (!canWrite) break;
        const std::optional<std::string> onDisk = Output.workingDirectory
                                                      ? host::ResolvePathForCreate(name)
                                                      : folder + (folder.back() == '/' ? "" : "/") + name;
        int error = 0;
        if (!onDisk || host::CreateNewFileOnDisk(*onDisk, jpeg.data(), jpeg.size(), &error) ||
            error != EEXIST)
            break;
    } while (++tries < kScreenshotNamesPerPress);
    s_lastScreenshotTime = GetTime();
}
}  // namespace

bool StartUp(Log::Callback callback) {
    // The host gives the working directory with '/' separators and a trailing '/'; the engine's
    // base directory ends in the backslash that names under it are joined with, and the host
    // reads either separator.
    BaseDirectory = host::GetWorkingDirectory();
    if (!BaseDirectory.empty() && BaseDirectory.back() == '/') BaseDirectory.pop_back();
    BaseDirectory += '\\';
    if (Output.workingDirectory) {
        Log::Init(BaseDirectory, callback);
    } else if (!Output.log.empty()) {
        // The user's folder may not be there yet; when it cannot be made, Log::Init finds no file
        // to create and the run goes on without a log.
        host::MakeFoldersOnDisk(Output.log);
        Log::Init(BaseDirectory, callback, Output.log);
    }
    Files::MountPack("lang.dat", "", 3);
    Files::MountPack("game.dat", "", 3);
    // The clock is already exact to the millisecond here, and the display stays awake while the
    // window exists, so the two remaining steps need nothing of this host.
    return true;
}

void Shutdown() {
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::SoundVolume), "SoundVolume");
    Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::MusicVolume), "MusicVolume");
    Input::Shutdown();
    Animations::Shutdown();
    StopTimer();
    TheRenderer.Shutdown();
    Episodes::DeleteAll();
    Graphics::Shutdown();
    Libraries::Shutdown();
    SoundServer::Shutdown();
    Log::SetCallback(nullptr);
}

uint32_t GetTime() {
    return host::Milliseconds();
}

float GetFps() {
    // Seconds in double: a float of the boot-relative clock loses whole milliseconds after hours.
    const double t = static_cast<double>(GetTime()) * 0.001;
    // The rate is that of calls made one after another. After more than a second without a call
    // (its caller was not drawn meanwhile) the calls before the pause say nothing of the rate now:
    // a new measurement starts with this call, and the last rate stands until it ends.
    const bool paused = s_lastCall >= 0.0 && t - s_lastCall > 1.0;
    s_lastCall = t;
    if (paused) {
        s_callCount = 1;
        s_lastMeasurement = t;
        return s_measuredRate;
    }
    ++s_callCount;
    if (t - s_lastMeasurement > 1.0) {
        s_measuredRate = static_cast<float>(static_cast<double>(s_callCount) / (t - s_lastMeasurement));
        s_callCount = 0;
        s_lastMeasurement = t;
    }
    return s_measuredRate;
}

bool OpenEpisode(const std::string& path) {
    return Episodes::Load(path);
}

Episode* GetCurrentEpisode() {
    return Episodes::Current;
}

Level* GetCurrentLevel() {
    return CurrentLevelOf(Episodes::Current);
}

bool ChangeLevel(const char* episodeName, const char* levelName) {
    Log::Printf("====================================\n");
    Log::Printf("Change level to '%s'...\n", levelName ? levelName : "");
    Episodes::GoToLevel(episodeName, levelName);
    TheRenderer.OnSceneChanged(GetCurrentLevel());
    return true;
}

bool Frame() {
    const uint32_t now = GetTime();
    const uint32_t elapsed = s_lastFrameTime == 0 ? 0 : now - s_lastFrameTime;
    FrameInfo info;
    info.elapsedSeconds = static_cast<float>(elapsed) * 0.001f;
    info.episode = Episodes::Current;
    info.level = CurrentLevelOf(info.episode);

    Input::Update();

    Episode* episode = Episodes::Current;
    if (Level* level = CurrentLevelOf(episode); level && level->updateCallback)
        level->updateCallback(static_cast<int32_t>(elapsed), &info);

    SoundServer::Update(static_cast<float>(elapsed) * 0.001f);
    s_lastFrameTime = now;

    Surface* backBuffer = Graphics::BackBuffer;
    if (!backBuffer) return false;

    // The items are played and the item cache brought up to date first, so that the layer is
    // drawn again wherever the cache changes; not when a draw-before callback comes between the
    // layer and the items, since it may move, add or remove items, switch the cache or the level,
    // or let go of surfaces: the items then play after it.
    if (Level* level = CurrentLevelOf(episode); !level || !level->drawBeforeCallback)
        TheRenderer.PrepareItems();
    TheRenderer.DrawLayers(backBuffer);
    if (Level* level = CurrentLevelOf(episode); level && level->drawBeforeCallback)
        level->drawBeforeCallback(backBuffer);
    TheRenderer.DrawItems(backBuffer);
    if (Level* level = CurrentLevelOf(episode); level && level->drawAfterCallback)
        level->drawAfterCallback(backBuffer);

    if (Input::KeyPressed[kKeyPrintScreen] && GetTime() - s_lastScreenshotTime > 500)
        SaveScreenshot(backBuffer);

    TheRenderer.DrawCursor(backBuffer);
    Graphics::Flip(Settings.GetBool("bVerticalRetrace", "Renderer") != 0);
    return true;
}

bool StartTimer() {
    s_tickCounter = 0;
    s_timerId = host::SetTimer(10, TimerProc);
    if (s_timerId == 0) {
        Log::Printf("Unable to initialize timer\n");
        return false;
    }
    return true;
}

void StopTimer() {
    if (s_timerId) host::KillTimer(s_timerId);
    s_timerId = 0;
}

void TimerProc(uint32_t) {
    s_tickCounter += 10;
}

int32_t TimerTicks() {
    return s_tickCounter;
}

void ResetForTest() {
    StopTimer();
    s_lastFrameTime = 0;
    s_screenshotCounter = 0;
    s_lastScreenshotTime = 0;
    s_tickCounter = 0;
    s_measuredRate = 0.0f;
    s_callCount = 0;
    s_lastMeasurement = 0.0;
    s_lastCall = -1.0;
    Output = OutputFolders{};
}

}  // namespace Engine
