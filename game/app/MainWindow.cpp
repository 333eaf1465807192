#include "game/app/MainWindow.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/app/EntryFlags.h"
#include "game/menus/TextDrawing.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SoundServer.h"

namespace MainWindow {
namespace {

// Constant-initialised, so no static constructor runs for it.
std::unique_ptr<host::DisplayWindow> s_display;

void Activate() {
    TheRenderer.ReleaseAllSurfaces();
    TextDrawing::ForgetCachedSurface();
    Animations::Shutdown();
    host::FocusWindow(g_hwnd);
    Graphics::RestoreAllSurfaces();
    TheRenderer.Init(800, 600, Settings);
    Animations::LoadAll();
    Input::SetAcquired(true);
    if (Level* level = Engine::GetCurrentLevel()) {
        const std::string name = level->GetName(false);  // the level is looked up anew by this name
        Engine::ChangeLevel(DataNames::kEpisodeName, name.c_str());
    }
    SoundServer::ResumeAllSounds();
    SoundServer::RestartMusic();
}

void Deactivate() {
    Input::SetAcquired(false);
    SoundServer::PauseAllSounds();
    SoundServer::StopMusic();
    host::MinimiseWindow(g_hwnd);
}

// The desktop shows the game's icon for the window; without the picture it shows its own.
void SetIcon(host::DisplayWindow& display) {
    Bitmap icon;
    if (!icon.Load(DataNames::kWindowIconPath)) return;
    if (icon.bpp != 32 || icon.width != icon.height) {
        Log::Printf("Window icon %s is not a square 32-bit picture\n", DataNames::kWindowIconPath);
        return;
    }
    display.SetIcon(icon.Pixels32(), icon.width, icon.height);
}

}  // namespace

void RegisterClass(void*) {}

bool Create(void*, int) {
    const bool fullscreen = g_fullscreenSetting != 0;
    const host::WindowHandle window = host::CreateMainWindow(kTitle, fullscreen, WndProc);
    if (!window) return false;
    s_display = host::MakeDisplayWindow(kTitle, 800, 600, fullscreen);
    if (!s_display) {
        host::DestroyMainWindow(window);
        return false;
    }
    g_hwnd = window;
    SetIcon(*s_display);
    return true;
}

void Destroy() {
    if (g_hwnd) host::DestroyMainWindow(g_hwnd);
    g_hwnd = 0;
    s_display.reset();
}

host::DisplayWindow* Display() {
    return s_display.get();
}

int64_t WndProc(host::WindowHandle window, const host::Message& message) {
    switch (message.type) {
        case host::MessageType::SetCursor:
            host::SetCursorVisible(g_fullscreenSetting == 0);
            return 0;
        case host::MessageType::Destroy:
            if (!g_videoRestart) {
                g_quit = true;
                host::PostQuitMessage(0);
            }
            return 0;
        case host::MessageType::Move:
            if (g_fullscreenSetting == 0) {
                const host::WindowRect rect = host::ClientRectOnScreen(window);
                Graphics::ClientRect = Rect{rect.left, rect.top, rect.right, rect.bottom};
                g_clientAreaVisible = rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0;
                if (g_startupDone) Input::SetAcquired(g_clientAreaVisible);
            }
            return 0;
        case host::MessageType::ActivateApp:
            g_appActive = static_cast<int32_t>(message.wParam);
            if (g_startupDone && !g_videoRestart) {
                if (message.wParam)
                    Activate();
                else
                    Deactivate();
            }
            return 0;
        case host::MessageType::KeyDown:
        case host::MessageType::Char:
            return 0;
        default:
            return host::DefaultWindowProcedure(window, message);
    }
}

}  // namespace MainWindow
