#include "engine/PendingSubsystems.h"

#include <cstdio>

#include "host/Files.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace Pending {

namespace {
// Names the stand-in in the log, so a run shows which steps are not the real ones yet.
void Note(const char* what) { Log::Printf("(pending) %s\n", what); }
}  // namespace

namespace Graphics {
host::WindowRect ClientRect;
namespace {
std::unique_ptr<Surface> s_backBuffer;
bool s_fullscreen = false;
bool s_failNextInit = false;
}  // namespace

bool Init(int32_t width, int32_t height, int32_t, bool fullscreen, host::WindowHandle) {
    Note("Graphics::Init");
    s_fullscreen = fullscreen;  // the mode is recorded before anything can fail
    if (s_failNextInit) {
        s_failNextInit = false;
        return false;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    s_backBuffer = std::make_unique<Surface>();
    s_backBuffer->width = width;
    s_backBuffer->height = height;
    s_backBuffer->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
}
void Shutdown() {
    Note("Graphics::Shutdown");
    s_backBuffer.reset();
}
Surface* BackBuffer() { return s_backBuffer.get(); }
void Flip(bool) {}
bool Fullscreen() { return s_fullscreen; }
int32_t Width() { return s_backBuffer ? s_backBuffer->width : 0; }
int32_t Height() { return s_backBuffer ? s_backBuffer->height : 0; }
bool RestoreAllSurfaces() { return true; }
void FailNextInitForTest() { s_failNextInit = true; }
}  // namespace Graphics

namespace Input {
host::WindowHandle Window = 0;
namespace {
std::vector<int32_t> s_queued;
std::vector<int32_t> s_pressed;
}  // namespace
bool Init(bool) {
    Note("Input::Init");
    return true;
}
void Shutdown() { Note("Input::Shutdown"); }
void SetAcquired(bool on) { Note(on ? "Input::SetAcquired(true)" : "Input::SetAcquired(false)"); }
void Update() {
    s_pressed = std::move(s_queued);
    s_queued.clear();
}
bool KeyPressed(int32_t scanCode) {
    for (int32_t code : s_pressed)
        if (code == scanCode) return true;
    return false;
}
void PressKeyForTest(int32_t scanCode) { s_queued.push_back(scanCode); }
}  // namespace Input

namespace SoundServer {
uint32_t SoundVolume = 100;
uint32_t MusicVolume = 100;
bool Init() {
    Note("SoundServer::Init");
    return true;
}
void Update(float) {}
void Shutdown() { Note("SoundServer::Shutdown"); }
void PauseAllSounds() { Note("SoundServer::PauseAllSounds"); }
void ResumeAllSounds() { Note("SoundServer::ResumeAllSounds"); }
void StopMusic() { Note("SoundServer::StopMusic"); }
void RestartMusic() { Note("SoundServer::RestartMusic"); }
}  // namespace SoundServer

namespace Renderer {
bool Init(int32_t, int32_t, IniFile&) {
    Note("Renderer::Init");
    return true;
}
void Shutdown() { Note("Renderer::Shutdown"); }
void SetVariable(const std::string&, const std::string&) {}
void DrawLayers(Surface*) {}
void DrawItems(Surface*) {}
void DrawCursor(Surface*) {}
void OnSceneChanged(Level*) {}
void ReleaseAllSurfaces() { Note("Renderer::ReleaseAllSurfaces"); }
bool CopySurfaceToImage(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom, Bitmap* out) {
    if (!surface || !out || left < 0 || top < 0 || right > surface->width || bottom > surface->height ||
        right <= left || bottom <= top)
        return false;
    out->width = right - left;
    out->height = bottom - top;
    out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    for (int32_t y = 0; y < out->height; ++y)
        for (int32_t x = 0; x < out->width; ++x)
            out->pixels[static_cast<size_t>(y) * static_cast<size_t>(out->width) + static_cast<size_t>(x)] =
                surface->pixels[static_cast<size_t>(y + top) * static_cast<size_t>(surface->width) +
                                static_cast<size_t>(x + left)];
    return true;
}
}  // namespace Renderer

namespace Animations {
bool LoadAll() {
    Note("Animations::LoadAll");
    return true;
}
void Shutdown() { Note("Animations::Shutdown"); }
}  // namespace Animations

namespace Libraries {
bool Init(const std::string&) {
    Note("Libraries::Init");
    return true;
}
void Shutdown() { Note("Libraries::Shutdown"); }
}  // namespace Libraries

Level* Episode::FindLevel(const std::string& levelName) const {
    for (const auto& level : levels)
        if (host::EqualsNoCase(level->name, levelName)) return level.get();
    return nullptr;
}

namespace Episodes {
namespace {
std::vector<std::unique_ptr<Episode>> s_list;
Episode* s_current = nullptr;

Episode* Find(const char* name) {
    for (const auto& episode : s_list)
        if (host::EqualsNoCase(episode->name, name)) return episode.get();
    return nullptr;
}

Level* FindLevel(const char* episodeName, const char* levelName) {
    Episode* episode = episodeName ? Find(episodeName) : s_current;
    return episode && levelName ? episode->FindLevel(levelName) : nullptr;
}
}  // namespace

bool Load(const std::string& path) {
    Note("Episodes::Load");
    uint8_t* bytes = Files::Load(path);
    if (!bytes) return false;
    Files::Release(bytes);
    auto episode = std::make_unique<Episode>();
    std::string folder, baseName, extension;
    ::SplitPath(path, &folder, &baseName, &extension);
    episode->name = baseName;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "Level_%02d_%02d", column, row);
            auto level = std::make_unique<Level>();
            level->name = name;
            episode->levels.push_back(std::move(level));
        }
    episode->current = episode->levels.front().get();
    s_current = episode.get();
    s_list.push_back(std::move(episode));
    return true;
}

Episode* Current() { return s_current; }

bool GoToLevel(const char* episodeName, const char* levelName) {
    if (!levelName) return false;
    if (episodeName) s_current = Find(episodeName);
    if (s_current)
        if (Level* level = s_current->FindLevel(levelName)) s_current->current = level;
    return true;
}

void DeleteAll() {
    Note("Episodes::DeleteAll");
    s_current = nullptr;
    s_list.clear();
}

bool SetLevelUpdateCallback(const char* episodeName, const char* levelName, LevelUpdateCallback callback) {
    Level* level = FindLevel(episodeName, levelName);
    if (level) level->update = callback;
    return level != nullptr;
}
bool SetLevelDrawBeforeCallback(const char* episodeName, const char* levelName, LevelDrawCallback callback) {
    Level* level = FindLevel(episodeName, levelName);
    if (level) level->drawBefore = callback;
    return level != nullptr;
}
bool SetLevelDrawAfterCallback(const char* episodeName, const char* levelName, LevelDrawCallback callback) {
    Level* level = FindLevel(episodeName, levelName);
    if (level) level->drawAfter = callback;
    return level != nullptr;
}
}  // namespace Episodes

}  // namespace Pending
