// The program's entry on Linux: the SDL window backend, the termination signals, then WinMain.
#include "game/WinMain.h"
#include "host/Window.h"
#include "host/sdl2/SdlWindowEvents.h"

int main() {
    host::SdlWindowEvents window;
    host::SetWindowBackend(&window);
    host::InstallTerminationHandlers();
    const int exitCode = WinMain(nullptr, nullptr, "", 1);
    host::SetWindowBackend(nullptr);
    return exitCode;
}
