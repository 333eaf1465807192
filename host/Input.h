#pragma once
// Keyboard, mouse and joysticks of the host, read once per frame.
//
// The keyboard is 256 bytes indexed by the scan codes the game's key tables use (0x01 Escape,
// 0x1C Return, 0xB7 Print Screen...); a key reads 0x80 while held and also in the first read after
// it went down, so a key tapped between two reads is seen once. Code 0 is never set. With the
// bytes come the keys that went down since the previous read, in the order they went down, each
// with whether Shift was held at that moment: typing is read from these, so no letter typed
// between two reads is lost or takes the Shift of another. The mouse
// gives its relative motion since the previous read, four button bytes (0 left, 1 right, 2 middle),
// 0x80 while held, and the presses and releases since the previous read in the order they came,
// so a click shorter than a frame is still a press and a release. A backend reads state and
// records what its events said: whoever owns the window pumps them.
//
// One device is installed at a time (the SDL backend in the program, a scripted one in tests);
// the functions below forward to it and fail when none is installed.

#include <cstdint>
#include <string>

namespace host {

inline constexpr int kKeyCount = 256;
inline constexpr int kMouseButtons = 4;
inline constexpr int kMaxJoysticks = 2;
inline constexpr int kJoystickButtons = 32;

// One press or release of a mouse button.
struct ButtonChange {
    uint8_t button = 0;  // 0 to kMouseButtons - 1
    bool down = false;
};
// Changes beyond these between two reads are dropped; the game's own queue holds fewer.
inline constexpr int kMaxButtonChanges = 16;

struct MouseState {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    uint8_t buttons[kMouseButtons] = {};
    // The presses and releases since the previous read, oldest first.
    int changeCount = 0;
    ButtonChange changes[kMaxButtonChanges] = {};
};

enum class MouseRead { Ok, Lost, Failed };

// One key going down: its scan code (never 0), and whether a Shift key was held as it went down.
struct KeyPress {
    uint8_t code = 0;
    bool shift = false;
};
// Presses beyond these between two reads are dropped: more than a typist makes in a second.
inline constexpr int kMaxKeyPresses = 64;

// The key presses since the previous read, oldest first.
struct KeyPresses {
    int count = 0;
    KeyPress presses[kMaxKeyPresses] = {};
};

struct JoystickState {
    int32_t x = 0;  // -10 to 10, with a dead zone of 10 % around the centre
    int32_t y = 0;
    uint8_t buttons[kJoystickButtons] = {};
};

struct JoystickInfo {
    std::string name;
    uint32_t type = 0;
    int buttons = 0;
};

class InputDevice {
  public:
    virtual ~InputDevice() = default;
    virtual bool OpenKeyboard() = 0;
    // exclusive: the pointer is kept inside the window while the mouse is acquired.
    virtual bool OpenMouse(bool exclusive) = 0;
    virtual void Close() = 0;
    virtual void SetMouseAcquired(bool on) = 0;
    virtual bool AcquireMouse() = 0;
    // Fills the key bytes and the presses since the previous read; false when there is no
    // keyboard, which leaves both as they were.
    virtual bool ReadKeyboard(uint8_t keys[kKeyCount], KeyPresses* presses) = 0;
    virtual MouseRead ReadMouse(MouseState* out) = 0;
    // The system cursor in window coordinates; false when it cannot be had.
    virtual bool CursorInWindow(int* x, int* y) = 0;
    virtual int OpenJoysticks(JoystickInfo out[kMaxJoysticks]) = 0;
    virtual bool ReadJoystick(int index, JoystickState* out) = 0;
};

// Installs the device; null removes it. The device must outlive its use.
void SetInputDevice(InputDevice* device);
InputDevice* GetInputDevice();

// Maps window coordinates to the 800 x 600 picture. The window code installs one when the picture
// is scaled; without one, window coordinates are picture coordinates.
using CursorMapping = void (*)(int windowX, int windowY, int* pictureX, int* pictureY);
void SetCursorMapping(CursorMapping mapping);

// The system cursor in picture coordinates (not clamped); false without a device or cursor.
bool CursorPosition(int* x, int* y);

// The picture's size: the client area the mouse is clamped to in full screen.
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

}  // namespace host
