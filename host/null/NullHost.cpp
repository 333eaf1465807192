// The null backend set: the doubles are the test's own, so the test drives and inspects them.
#include "host/Host.h"

namespace host::null {

void Install(WindowBackend* window, InputDevice* input, audio::DeviceFactory audio,
             DisplayWindowFactory display) {
    ResetWindowSystemForTest();
    SetWindowBackend(window);
    SetInputDevice(input);
    audio::SetDeviceFactory(audio);
    SetDisplayWindowFactory(display);
}

void Uninstall() {
    SetDisplayWindowFactory(nullptr);
    audio::SetDeviceFactory(nullptr);
    SetInputDevice(nullptr);
    ResetWindowSystemForTest();
    SetWindowBackend(nullptr);
}

}  // namespace host::null
