// The program's entry on Linux: the SDL backends of the window, the display, input and sound, the
// termination signals, then WinMain.
#include "game/app/MainWindow.h"
#include "game/app/WinMain.h"
#include "host/Host.h"

namespace {

// The program's instance handed to the input layer: any address other than null.
char s_instance = 0;

}  // namespace

int main() {
    host::sdl2::Install();
    host::InstallTerminationHandlers();

    const int exitCode = WinMain(&s_instance, nullptr, "", 1);

    // The SDL window goes before the backends that keep SDL's video running.
    MainWindow::Destroy();
    host::sdl2::Uninstall();
    return exitCode;
}
