#include "engine/Engine.h"

#include <cstdio>

#include "host/Clock.h"
#include "host/Files.h"
#include "host/Window.h"
#include "host/imaging/PendingJpegWriter.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace Engine {

std::string BaseDirectory;

namespace {
uint32_t s_lastFrameTime = 0;
int32_t s_screenshotCounter = 0;
uint32_t s_lastScreenshotTime = 0;
uint32_t s_timerId = 0;
int32_t s_tickCounter = 0;
float s_measuredRate = 0.0f;
uint32_t s_callCount = 0;
double s_lastMeasurement = 0.0;

Level* CurrentLevelOf(Episode* episode) { return episode ? episode->GetCurrentLevel() : nullptr; }

void SaveScreenshot(Pending::Surface* backBuffer) {
    Pending::Bitmap image;
    const bool copied = Pending::Renderer::CopySurfaceToImage(backBuffer, 0, 0, 800, 600, &image);
    char name[32];
    std::snprintf(name, sizeof name, "screen%04d.jpg", s_screenshotCounter);
    ++s_screenshotCounter;
    // The file lies in the working directory; its name is fixed, so it needs no resolving.
    if (!copied || !host::pending::SaveJpeg(name, image.width, image.height, image.pixels.data()))
        Log::Printf("Engine::Frame. Unable to save screenshot %s\n", name);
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
    Log::Init(BaseDirectory, callback);
    Files::MountPack("lang.dat", "", 3);
    Files::MountPack("game.dat", "", 3);
    // The clock is already exact to the millisecond here, and the display stays awake while the
    // window exists, so the two remaining steps need nothing of this host.
    return true;
}

void Shutdown() {
    Settings.WriteRegistryDword(Pending::SoundServer::SoundVolume, "SoundVolume");
    Settings.WriteRegistryDword(Pending::SoundServer::MusicVolume, "MusicVolume");
    Pending::Input::Shutdown();
    Pending::Animations::Shutdown();
    StopTimer();
    Pending::Renderer::Shutdown();
    Pending::Episodes::DeleteAll();
    Pending::Graphics::Shutdown();
    Pending::Libraries::Shutdown();
    Pending::SoundServer::Shutdown();
    Log::SetCallback(nullptr);
}

uint32_t GetTime() { return host::Milliseconds(); }

float GetFps() {
    // Seconds in double: a float of the boot-relative clock loses whole milliseconds after hours.
    const double t = static_cast<double>(GetTime()) * 0.001;
    ++s_callCount;
    if (t - s_lastMeasurement > 1.0) {
        s_measuredRate = static_cast<float>(static_cast<double>(s_callCount) / (t - s_lastMeasurement));
        s_callCount = 0;
        s_lastMeasurement = t;
    }
    return s_measuredRate;
}

bool OpenEpisode(const std::string& path) { return Pending::Episodes::Load(path); }

Episode* GetCurrentEpisode() { return Pending::Episodes::Current(); }

Level* GetCurrentLevel() { return CurrentLevelOf(Pending::Episodes::Current()); }

bool ChangeLevel(const char* episodeName, const char* levelName) {
    Log::Printf("====================================\n");
    Log::Printf("Change level to '%s'...\n", levelName ? levelName : "");
    Pending::Episodes::GoToLevel(episodeName, levelName);
    Pending::Renderer::OnSceneChanged(GetCurrentLevel());
    return true;
}

bool Frame() {
    const uint32_t now = GetTime();
    const uint32_t elapsed = s_lastFrameTime == 0 ? 0 : now - s_lastFrameTime;
    FrameInfo info;
    info.elapsedSeconds = static_cast<float>(elapsed) * 0.001f;
    info.episode = Pending::Episodes::Current();
    info.level = CurrentLevelOf(info.episode);

    Pending::Input::Update();

    Episode* episode = Pending::Episodes::Current();
    if (Level* level = CurrentLevelOf(episode); level && level->update) level->update(elapsed, &info);

    Pending::SoundServer::Update(static_cast<float>(elapsed) * 0.001f);
    s_lastFrameTime = now;

    Pending::Surface* backBuffer = Pending::Graphics::BackBuffer();
    if (!backBuffer) return false;

    Pending::Renderer::DrawLayers(backBuffer);
    if (Level* level = CurrentLevelOf(episode); level && level->drawBefore) level->drawBefore(backBuffer);
    Pending::Renderer::DrawItems(backBuffer);
    if (Level* level = CurrentLevelOf(episode); level && level->drawAfter) level->drawAfter(backBuffer);

    if (Pending::Input::KeyPressed(kKeyPrintScreen) && GetTime() - s_lastScreenshotTime > 500)
        SaveScreenshot(backBuffer);

    Pending::Renderer::DrawCursor(backBuffer);
    Pending::Graphics::Flip(Settings.GetBool("bVerticalRetrace", "Renderer") != 0);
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

void TimerProc(uint32_t) { s_tickCounter += 10; }

int32_t TimerTicks() { return s_tickCounter; }

void ResetForTest() {
    StopTimer();
    s_lastFrameTime = 0;
    s_screenshotCounter = 0;
    s_lastScreenshotTime = 0;
    s_tickCounter = 0;
    s_measuredRate = 0.0f;
    s_callCount = 0;
    s_lastMeasurement = 0.0;
}

}  // namespace Engine
