// The program's entry on Linux: the command line, the SDL backends of the window, the display,
// input and sound, the termination signals, the folders the run reads and writes, then WinMain.
#include <string>

#include "game/app/CommandLine.h"
#include "game/app/MainWindow.h"
#include "game/app/RunFolders.h"
#include "game/app/WinMain.h"
#include "host/CommandLine.h"
#include "host/Host.h"

// MORVESSA_DATA_FROM_PROGRAM, set by the build from its install layout, is the installed data
// folder relative to the installed program's folder; MORVESSA_VERSION is the project's version.

namespace {

// The program's instance handed to the input layer: any address other than null.
char s_instance = 0;

}  // namespace

int main(int argc, char** argv) {
    // An option is answered before anything is read or written: no lock, no log, no window.
    const CommandLine::Answer answer = CommandLine::Read(argc, argv, MORVESSA_VERSION);
    if (!answer.start) {
        host::WriteStandardOutput(answer.standardOutput);
        host::StandardErrorOutput(answer.standardError.c_str());
        return answer.exitCode;
    }

    const std::string program = host::ProgramPath();
    if (RunFolders::Choose(program, MORVESSA_DATA_FROM_PROGRAM) == RunFolders::Choice::NoData)
        host::TellUser("Morvessa finds no game data: the working folder is no run folder and " +
                       RunFolders::InstalledDataFolder(program, MORVESSA_DATA_FROM_PROGRAM) +
                       " holds no Data folder");

    host::sdl2::Install();
    host::InstallTerminationHandlers();

    const int exitCode = WinMain(&s_instance, nullptr, "", 1);

    // The SDL window goes before the backends that keep SDL's video running.
    MainWindow::Destroy();
    host::sdl2::Uninstall();
    return exitCode;
}
