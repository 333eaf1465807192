#include "platform/Input.h"

#include <cstring>
#include <string>

#include "host/Debug.h"
#include "host/Input.h"
#include "platform/Graphics.h"
#include "platform/Log.h"

namespace Input {

void* Window = nullptr;
void* Instance = nullptr;
uint8_t KeyDown[256] = {};
uint8_t KeyPressed[256] = {};

namespace {

constexpr int kRingSize = 16;

struct Joystick {
    bool present = false;
    int buttonCount = 0;
    host::JoystickState current;
    host::JoystickState previous;
    bool held[host::kJoystickButtons] = {};
    int16_t x = 0;
    int16_t y = 0;
};

host::InputDevice* s_device = nullptr;  // the device in use between Init and Shutdown
bool s_keyboard = false;
bool s_mouse = false;
uint8_t s_previousKeys[256] = {};
int s_mouseX = 0;
int s_mouseY = 0;
uint8_t s_previousButtons[host::kMouseButtons] = {};
int s_ring[kRingSize] = {};
int s_readIndex = 0;
int s_writeIndex = 0;
// The characters typed in this frame, in the order their keys went down, and the next to give.
char s_typed[host::kMaxKeyPresses] = {};
int s_typedCount = 0;
int s_typedNext = 0;
int s_joystickCount = 0;
Joystick s_sticks[host::kMaxJoysticks];
bool s_reacquireFailing = false;

bool IsFullscreen() {
    return Graphics::Fullscreen != 0;
}

void QueueMouseEvent(int code) {
    const int next = (s_writeIndex + 1) % kRingSize;
    if (next == s_readIndex) return;  // full: the event is dropped, the queued ones stay
    s_ring[s_writeIndex] = code;
    s_writeIndex = next;
}

void ClampMousePosition() {
    if (s_mouseX < 0) s_mouseX = 0;
    if (s_mouseX > host::kPictureWidth) s_mouseX = host::kPictureWidth;
    if (s_mouseY < 0) s_mouseY = 0;
    if (s_mouseY > host::kPictureHeight) s_mouseY = host::kPictureHeight;
}

// Typed characters by scan code, without and with Shift; 0 where a key types nothing.
struct CharPair {
    char plain;
    char shifted;
};

constexpr CharPair CharFor(uint8_t code) {
    constexpr const char* kRow1 = "1234567890-=";
    constexpr const char* kRow1Shift = "!@#$%^&*()_+";
    constexpr const char* kRow2 = "qwertyuiop[]";
    constexpr const char* kRow2Shift = "QWERTYUIOP{}";
    constexpr const char* kRow3 = "asdfghjkl;'";
    constexpr const char* kRow3Shift = "ASDFGHJKL:\"";
    constexpr const char* kRow4 = "zxcvbnm,./";
    constexpr const char* kRow4Shift = "ZXCVBNM<>?";
    if (code == 0x29) return {'`', '~'};
    if (code >= 0x02 && code <= 0x0D) return {kRow1[code - 0x02], kRow1Shift[code - 0x02]};
    if (code == 0x0E) return {7, 7};  // Backspace
    if (code == 0x0F) return {8, 8};  // Tab
    if (code >= 0x10 && code <= 0x1B) return {kRow2[code - 0x10], kRow2Shift[code - 0x10]};
    if (code >= 0x1E && code <= 0x28) return {kRow3[code - 0x1E], kRow3Shift[code - 0x1E]};
    if (code == 0x2B) return {'\\', '|'};
    if (code >= 0x2C && code <= 0x35) return {kRow4[code - 0x2C], kRow4Shift[code - 0x2C]};
    if (code == 0x39) return {' ', ' '};
    return {0, 0};
}

// Every press of the frame types its key's character with the Shift of its own moment, so that
// a fast typist's letters all arrive, in order, however slowly the frames come. Keys without a
// character (Shift, Control, Return...) type nothing and keep no letter from being typed.
void TypePresses(const host::KeyPresses& presses) {
    const int count = presses.count < host::kMaxKeyPresses ? presses.count : host::kMaxKeyPresses;
    for (int i = 0; i < count; ++i) {
        const host::KeyPress& press = presses.presses[i];
        if (press.code == 0) continue;
        const CharPair pair = CharFor(press.code);
        const char c = press.shift ? pair.shifted : pair.plain;
        if (c != 0) s_typed[s_typedCount++] = c;
    }
}

}  // namespace

bool Init(bool exclusive) {
    Log::Printf("Input::Init\n");
    if (!Instance) return true;
    host::InputDevice* device = host::GetInputDevice();
    if (!device) {
        Log::Printf("DirectInputCreateEx Failed\n");
        return false;
    }
    s_device = device;

    for (auto& stick : s_sticks) stick = Joystick{};
    host::JoystickInfo infos[host::kMaxJoysticks];
    s_joystickCount = device->OpenJoysticks(infos);
    if (s_joystickCount > host::kMaxJoysticks) s_joystickCount = host::kMaxJoysticks;
    for (int i = 0; i < s_joystickCount; ++i) {
        Log::Printf("    Joystick has been found: %s\n", infos[i].name.c_str());
        Log::Printf("    Joystick's type: 0x%x\n", infos[i].type);
        s_sticks[i].present = true;
        s_sticks[i].buttonCount = infos[i].buttons;
        Log::Printf("    %d buttons available\n", infos[i].buttons);
        Log::Printf("\n");
    }

    s_keyboard = device->OpenKeyboard();
    if (!s_keyboard) {
        host::ShowMessageBox("", "Failed: CreateDeviceEx GUID_SysKeyboard\n");
        return false;
    }
    s_mouse = device->OpenMouse(exclusive);
    if (!s_mouse) {
        host::ShowMessageBox("", "Failed: CreateDeviceEx GUID_SysMouse\n");
        return false;
    }
    device->AcquireMouse();
    s_reacquireFailing = false;
    return true;
}

void Shutdown() {
    if (s_device) {
        if (s_mouse) s_device->SetMouseAcquired(false);
        s_device->Close();
    }
    s_device = nullptr;
    s_keyboard = s_mouse = false;
    s_joystickCount = 0;
    for (auto& stick : s_sticks) stick = Joystick{};
}

void SetAcquired(bool on) {
    if (s_device && s_mouse) s_device->SetMouseAcquired(on);
}

void Update() {
    // Typed characters last one frame: what a page does not take is not typed into the next.
    s_typedCount = s_typedNext = 0;
    if (!s_device) return;
    if (s_keyboard) {
        // A failed read leaves the bytes as they were; the edges below then see no change.
        host::KeyPresses presses;
        s_device->ReadKeyboard(KeyDown, &presses);
        for (int k = 0; k < 256; ++k) {
            KeyPressed[k] = (KeyDown[k] & 0x80) && KeyDown[k] != s_previousKeys[k] ? 1 : 0;
            s_previousKeys[k] = KeyDown[k];
        }
        TypePresses(presses);
    }
    if (!s_mouse) return;

    host::MouseState state;
    const host::MouseRead result = s_device->ReadMouse(&state);
    if (result == host::MouseRead::Lost) {
        // The frame in which the mouse comes back counts as one without motion or button change.
        if (!s_device->AcquireMouse()) {
            if (!s_reacquireFailing) Log::Printf("Input: Unable reacquire mouse: %d\n", -1);
            s_reacquireFailing = true;
        } else {
            s_reacquireFailing = false;
        }
        return;
    }
    if (result != host::MouseRead::Ok) return;
    s_reacquireFailing = false;

    s_mouseX += state.dx;
    s_mouseY += state.dy;
    // The presses and releases in the order they came, each one that changes the button, then
    // whatever change of the held state they do not account for.
    bool down[3] = {};
    for (int b = 0; b < 3; ++b) down[b] = s_previousButtons[b] & 0x80;
    const int changes =
        state.changeCount < host::kMaxButtonChanges ? state.changeCount : host::kMaxButtonChanges;
    for (int i = 0; i < changes; ++i) {
        const host::ButtonChange& change = state.changes[i];
        if (change.button >= 3 || change.down == down[change.button]) continue;
        down[change.button] = change.down;
        QueueMouseEvent((change.down ? kMousePress : kMouseRelease) + change.button);
    }
    for (int b = 0; b < 3; ++b) {
        const bool now = state.buttons[b] & 0x80;
        if (now && !down[b])
            QueueMouseEvent(kMousePress + b);
        else if (!now && down[b])
            QueueMouseEvent(kMouseRelease + b);
    }
    std::memcpy(s_previousButtons, state.buttons, sizeof s_previousButtons);

    for (int i = 0; i < s_joystickCount; ++i) {
        Joystick& stick = s_sticks[i];
        if (!stick.present) continue;
        if (!s_device->ReadJoystick(i, &stick.current)) continue;
        stick.x = static_cast<int16_t>(stick.current.x);
        stick.y = static_cast<int16_t>(stick.current.y);
        for (int b = 0; b < host::kJoystickButtons; ++b) stick.held[b] = stick.current.buttons[b] & 0x80;
        stick.previous = stick.current;
    }
}

void PopMouseEvent(int* out) {
    if (s_readIndex == s_writeIndex) return;
    *out = s_ring[s_readIndex];
    s_readIndex = (s_readIndex + 1) % kRingSize;
}

void GetMousePosition(int* x, int* y) {
    ClampMousePosition();
    *x = s_mouseX;
    *y = s_mouseY;
    if (!IsFullscreen()) host::CursorPosition(x, y);
}

char GetTypedChar() {
    return s_typedNext < s_typedCount ? s_typed[s_typedNext++] : 0;
}

void ResetForTest() {
    Shutdown();
    std::memset(KeyDown, 0, sizeof KeyDown);
    std::memset(KeyPressed, 0, sizeof KeyPressed);
    std::memset(s_previousKeys, 0, sizeof s_previousKeys);
    std::memset(s_previousButtons, 0, sizeof s_previousButtons);
    s_mouseX = s_mouseY = 0;
    s_readIndex = s_writeIndex = 0;
    s_typedCount = s_typedNext = 0;
    s_reacquireFailing = false;
}

int JoystickCount() {
    return s_joystickCount;
}

void GetJoystick(int index, int16_t* x, int16_t* y, bool buttons[32]) {
    if (index < 0 || index >= s_joystickCount) return;
    const Joystick& stick = s_sticks[index];
    *x = stick.x;
    *y = stick.y;
    for (int b = 0; b < host::kJoystickButtons; ++b) buttons[b] = stick.held[b];
}

}  // namespace Input
