// The SDL backend set. The display window belongs to whoever made it through the factory (the
// game's main window); this file reaches it only as SdlWindow::Current, which every display window
// of the program is, so the window events, the input device and the cursor mapping follow the
// window as it comes and goes.
#include <memory>

#include "host/Host.h"
#include "host/sdl2/SdlAudioDevice.h"
#include "host/sdl2/SdlInput.h"
#include "host/sdl2/SdlWindow.h"
#include "host/sdl2/SdlWindowEvents.h"

namespace host::sdl2 {
namespace {

// Constant-initialised: the backends are made by Install, never by a static constructor.
std::unique_ptr<SdlWindowEvents> s_events;
std::unique_ptr<SdlInput> s_input;

SDL_Window* CurrentHandle() {
    SdlWindow* window = SdlWindow::Current();
    return window ? window->Handle() : nullptr;
}

void RepaintCurrent() {
    if (SdlWindow* window = SdlWindow::Current()) window->Repaint();
}

void WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) {
    if (SdlWindow* window = SdlWindow::Current()) {
        window->WindowToPicture(windowX, windowY, pictureX, pictureY);
        return;
    }
    *pictureX = windowX;
    *pictureY = windowY;
}

std::unique_ptr<DisplayWindow> MakeWindow(const char* title, int width, int height, bool fullscreen) {
    return SdlWindow::Create(title, width, height, fullscreen);
}

}  // namespace

void Install() {
    s_events = std::make_unique<SdlWindowEvents>(&CurrentHandle, &RepaintCurrent);
    s_input = std::make_unique<SdlInput>();
    SetWindowBackend(s_events.get());
    SetDisplayWindowFactory(&MakeWindow);
    SetInputDevice(s_input.get());
    SetCursorMapping(&WindowToPicture);
    audio::SetDeviceFactory(&SdlAudioDevice::Factory);
}

void Uninstall() {
    audio::SetDeviceFactory(nullptr);
    SetCursorMapping(nullptr);
    SetInputDevice(nullptr);
    SetDisplayWindowFactory(nullptr);
    SetWindowBackend(nullptr);
    // The input device goes before the window events, whose end may close SDL's video.
    s_input.reset();
    s_events.reset();
}

}  // namespace host::sdl2
