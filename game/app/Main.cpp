// The program's entry on Linux: the SDL backends of the window, the display, input and sound, the
// termination signals, then WinMain.
#include <SDL.h>

#include <memory>

#include "game/app/MainWindow.h"
#include "game/app/WinMain.h"
#include "host/Input.h"
#include "host/Window.h"
#include "host/audio/AudioDevice.h"
#include "host/sdl2/SdlAudioDevice.h"
#include "host/sdl2/SdlInput.h"
#include "host/sdl2/SdlWindow.h"
#include "host/sdl2/SdlWindowEvents.h"

namespace {

// Constant-initialised: the devices are made in main, never by a static constructor.
host::sdl2::SdlInput* s_input = nullptr;
// The program's instance handed to the input layer: any address other than null.
char s_instance = 0;

host::sdl2::SdlWindow* CurrentSdlWindow() {
    return static_cast<host::sdl2::SdlWindow*>(MainWindow::Display());
}

SDL_Window* CurrentSdlHandle() {
    host::sdl2::SdlWindow* window = CurrentSdlWindow();
    return window ? window->Handle() : nullptr;
}

void WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) {
    if (host::sdl2::SdlWindow* window = CurrentSdlWindow()) {
        window->WindowToPicture(windowX, windowY, pictureX, pictureY);
        return;
    }
    *pictureX = windowX;
    *pictureY = windowY;
}

// Every display window of this program is an SDL window, so the casts above hold.
std::unique_ptr<host::DisplayWindow> MakeSdlWindow(const char* title, int width, int height,
                                                   bool fullscreen) {
    std::unique_ptr<host::sdl2::SdlWindow> window =
        host::sdl2::SdlWindow::Create(title, width, height, fullscreen);
    if (s_input) s_input->SetWindow(window ? window->Handle() : nullptr);
    return window;
}

}  // namespace

int main() {
    host::sdl2::SdlWindowEvents windowEvents;
    windowEvents.SetWindowSource(&CurrentSdlHandle);
    host::sdl2::SdlInput input;
    s_input = &input;

    host::SetWindowBackend(&windowEvents);
    MainWindow::SetDisplayWindowFactory(&MakeSdlWindow);
    host::SetInputDevice(&input);
    host::SetCursorMapping(&WindowToPicture);
    host::audio::SetDeviceFactory(&host::sdl2::SdlAudioDevice::Factory);
    host::InstallTerminationHandlers();

    const int exitCode = WinMain(&s_instance, nullptr, "", 1);

    // The SDL window goes before the backends that keep SDL's video running.
    MainWindow::Destroy();
    input.SetWindow(nullptr);
    host::SetCursorMapping(nullptr);
    host::SetInputDevice(nullptr);
    s_input = nullptr;
    host::SetWindowBackend(nullptr);
    return exitCode;
}
