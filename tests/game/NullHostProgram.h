#pragma once
// The set-up and tear-down that the whole-program tests share: every module the program runs
// through starts afresh, and the host's window, input, audio and display come from the test.

#include "engine/scene/Engine.h"
#include "game/app/MainWindow.h"
#include "game/menus/Menu.h"
#include "game/app/WinMain.h"
#include "host/Files.h"
#include "host/Input.h"
#include "host/Window.h"
#include "host/audio/AudioDevice.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace testing_support {

// Forgets what the earlier runs left and points the host at the test's doubles.
inline void StartProgramOnTestHost(host::WindowBackend* window, host::InputDevice* input,
                                   host::audio::DeviceFactory audio,
                                   MainWindow::DisplayWindowFactory display) {
    host::ForgetCachedListings();
    Files::ResetForTest();
    Log::ResetForTest();
    Engine::ResetForTest();
    Entry::ResetForTest();
    Menu::ResetForTest();
    host::ResetWindowSystemForTest();
    host::SetWindowBackend(window);
    host::SetInputDevice(input);
    host::audio::SetDeviceFactory(audio);
    MainWindow::SetDisplayWindowFactory(display);
}

// Closes the display and lets go of the test's doubles.
inline void ReleaseTestHost() {
    MainWindow::Destroy();
    MainWindow::SetDisplayWindowFactory(nullptr);
    host::audio::SetDeviceFactory(nullptr);
    host::SetInputDevice(nullptr);
    host::ResetWindowSystemForTest();
    host::SetWindowBackend(nullptr);
}

}  // namespace testing_support
