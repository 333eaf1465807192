#include "game/MainWindow.h"

#include "engine/Engine.h"
#include "game/PendingPages.h"
#include "game/WinMain.h"
#include "platform/IniFile.h"

namespace MainWindow {
namespace {

void Activate() {
    Pending::Renderer::ReleaseAllSurfaces();
    Pending::TextDrawing::ForgetCachedSurface();
    Pending::Animations::Shutdown();
    host::FocusWindow(g_hwnd);
    Pending::Graphics::RestoreAllSurfaces();
    Pending::Renderer::Init(800, 600, Settings);
    Pending::Animations::LoadAll();
    Pending::Input::SetAcquired(true);
    if (Level* level = Engine::GetCurrentLevel()) {
        const std::string name = level->GetName();  // the level is looked up anew by this name
        Engine::ChangeLevel("Morvessa", name.c_str());
    }
    Pending::SoundServer::ResumeAllSounds();
    Pending::SoundServer::RestartMusic();
}

void Deactivate() {
    Pending::Input::SetAcquired(false);
    Pending::SoundServer::PauseAllSounds();
    Pending::SoundServer::StopMusic();
    host::MinimiseWindow(g_hwnd);
}

}  // namespace

void RegisterClass(void*) {}

bool Create(void*, int) {
    const host::WindowHandle window = host::CreateMainWindow(kTitle, g_fullscreenSetting != 0, WndProc);
    if (!window) return false;
    g_hwnd = window;
    return true;
}

int64_t WndProc(host::WindowHandle window, const host::Message& message) {
    switch (message.type) {
    case host::MessageType::SetCursor: host::SetCursorVisible(g_fullscreenSetting == 0); return 0;
    case host::MessageType::Destroy:
        if (!g_videoRestart) {
            g_quit = true;
            host::PostQuitMessage(0);
        }
        return 0;
    case host::MessageType::Move:
        if (g_fullscreenSetting == 0) {
            const host::WindowRect rect = host::ClientRectOnScreen(window);
            Pending::Graphics::ClientRect = rect;
            g_clientAreaVisible = rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0;
            if (g_startupDone) Pending::Input::SetAcquired(g_clientAreaVisible);
        }
        return 0;
    case host::MessageType::ActivateApp:
        g_appActive = static_cast<int32_t>(message.wParam);
        if (g_startupDone && !g_videoRestart) {
            if (message.wParam) Activate();
            else Deactivate();
        }
        return 0;
    case host::MessageType::KeyDown:
    case host::MessageType::Char: return 0;
    default: return host::DefaultWindowProcedure(window, message);
    }
}

}  // namespace MainWindow
