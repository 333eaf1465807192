#pragma once
// The host: every service that the layers above take from the machine, and the calls that install
// a set of backends behind them.
//
// Each service is a flat interface of its own, in the header named below. Some are whole in one
// backend; others are a portable core here in host/ with a backend plugged into it, and which
// backend is plugged in decides where the service comes from, so no code above the host holds an
// #ifdef and only the program's entry names a platform. The program installs the SDL set
// (host/sdl2) beside the POSIX services (host/posix), which need no installing; the tests install
// the null set (host/null), whose doubles are driven by a script and a manual clock, so a run can
// be replayed exactly.
//
//   Window and messages  host/Window.h         the queue, its timers and the window's procedure;
//                                              events from host::sdl2::SdlWindowEvents or
//                                              host::null::NullWindowEvents; SIGINT and SIGTERM
//                                              from host/posix
//   Display window       host/DisplayWindow.h  what the display presents into, over memory
//                                              surfaces (host/Surface.h); host::sdl2::SdlWindow
//                                              or host::null::NullWindow
//   Input                host/Input.h          keyboard, mouse and joysticks read as state;
//                                              host::sdl2::SdlInput or host::null::ScriptedInput
//   Audio device         host/audio/AudioDevice.h  the pull callback under the audio library;
//                                              host::sdl2::SdlAudioDevice or host::null::NullAudioDevice
//   Clock                host/Clock.h          the monotonic millisecond clock, portable in
//                                              host/, which a test replaces with
//                                              host::null::ManualClock; the local time from
//                                              host/posix
//   Files                host/Files.h          host/posix
//   User folders         host/UserFolders.h    host/posix: the program's own path, the user's
//                                              state and pictures folders
//   Settings store       host/SettingsStore.h  host/posix
//   Instance lock        host/InstanceLock.h   host/posix
//   Memory               host/Memory.h         host/posix: large blocks kept for reuse
//   Web opener           host/WebOpener.h      host/posix
//   Debug output         host/Debug.h          standard error; the SDL window adds a message box
//   Command line         host/CommandLine.h    host/posix: getopt_long, the standard streams
//
// Beside the services stand two libraries written over them: the audio library (mixer, samples,
// modules) in host/audio and the imaging kit in host/imaging.

#include "host/Clock.h"
#include "host/Debug.h"
#include "host/DisplayWindow.h"
#include "host/Files.h"
#include "host/Input.h"
#include "host/InstanceLock.h"
#include "host/Memory.h"
#include "host/SettingsStore.h"
#include "host/UserFolders.h"
#include "host/WebOpener.h"
#include "host/Window.h"
#include "host/audio/AudioDevice.h"

namespace host::sdl2 {

// Installs the program's backends: SDL's events as the window's messages, the SDL window as the
// display window (mouse positions mapped through its letterbox), SDL's keyboard, mouse and
// joysticks, and SDL's audio device.
void Install();
// Removes them again; the display window must be gone first.
void Uninstall();

}  // namespace host::sdl2

namespace host::null {

// Installs the tests' doubles on an emptied window system: the window's events, the input device
// and the factories of the audio device and the display window. They must outlive their use.
void Install(WindowBackend* window, InputDevice* input, audio::DeviceFactory audio,
             DisplayWindowFactory display);
// Removes them and empties the window system; the display window must be gone first.
void Uninstall();

}  // namespace host::null
