#pragma once
// The set-up and tear-down that the whole-program tests share: every module the program runs
// through starts afresh, and the host's window, input, audio and display come from the test.

#include "engine/scene/Engine.h"
#include "game/app/MainWindow.h"
#include "game/app/WinMain.h"
#include "game/menus/Menu.h"
#include "host/Host.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SoundServer.h"

namespace testing_support {

// Forgets what the earlier runs left and points the host at the test's doubles.
inline void StartProgramOnTestHost(host::WindowBackend* window, host::InputDevice* input,
                                   host::audio::DeviceFactory audio, host::DisplayWindowFactory display) {
    host::ForgetCachedListings();
    Files::ResetForTest();
    Log::ResetForTest();
    Engine::ResetForTest();
    Entry::ResetForTest();
    Menu::ResetForTest();
    // A new process starts at full volume; the store of a first run holds no volumes.
    SoundServer::SoundVolume = 100;
    SoundServer::MusicVolume = 100;
    host::null::Install(window, input, audio, display);
}

// Closes the display and lets go of the test's doubles.
inline void ReleaseTestHost() {
    MainWindow::Destroy();
    host::null::Uninstall();
}

}  // namespace testing_support
