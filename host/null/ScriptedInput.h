#pragma once
// An input device driven by a script of timed events, for tests and headless runs. Each read first
// applies every event whose time (host::Milliseconds) has come, in script order; so a test sets a
// manual clock, queues what the player does and when, and reads the state frame by frame. Like the
// program's device, it reports the button presses and releases and the keys that went down since
// the previous read, so a tap between two reads is seen; a key going down is typed with Shift when
// a Shift key (0x2A or 0x36) is down at that point of the script.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "host/Input.h"

namespace host::null {

class ScriptedInput : public InputDevice {
  public:
    enum class Kind {
        KeyDown,     // a: scan code
        KeyUp,       // a: scan code
        MouseMove,   // a, b: relative motion
        ButtonDown,  // a: button 0 to 3
        ButtonUp,    // a: button
        Cursor,      // a, b: system cursor in window coordinates
        MouseLost,   // the next mouse read reports lost input; a != 0: acquiring it again fails
    };
    struct Event {
        uint32_t time = 0;
        Kind kind = Kind::KeyDown;
        int a = 0;
        int b = 0;
    };

    void Add(const Event& event) { m_script.push_back(event); }
    void Add(uint32_t time, Kind kind, int a = 0, int b = 0) { Add(Event{time, kind, a, b}); }
    void AddJoystick(const JoystickInfo& info) { m_joysticks.push_back(info); }
    void SetJoystickState(int index, const JoystickState& state);
    // Makes device creation fail, as a machine without a keyboard or a mouse would.
    void FailKeyboard(bool fail) { m_failKeyboard = fail; }
    void FailMouse(bool fail) { m_failMouse = fail; }

    bool mouseAcquired() const { return m_acquired; }
    bool mouseExclusive() const { return m_exclusive; }
    bool keyboardOpen() const { return m_keyboardOpen; }
    bool mouseOpen() const { return m_mouseOpen; }

    bool OpenKeyboard() override;
    bool OpenMouse(bool exclusive) override;
    void Close() override;
    void SetMouseAcquired(bool on) override { m_acquired = on && m_mouseOpen; }
    bool AcquireMouse() override;
    bool ReadKeyboard(uint8_t keys[kKeyCount], KeyPresses* presses) override;
    MouseRead ReadMouse(MouseState* out) override;
    bool CursorInWindow(int* x, int* y) override;
    int OpenJoysticks(JoystickInfo out[kMaxJoysticks]) override;
    bool ReadJoystick(int index, JoystickState* out) override;

  private:
    void ApplyDueEvents();

    std::deque<Event> m_script;
    std::vector<JoystickInfo> m_joysticks;
    JoystickState m_stick[kMaxJoysticks];
    uint8_t m_keys[kKeyCount] = {};
    uint8_t m_buttons[kMouseButtons] = {};
    bool m_wentDown[kKeyCount] = {};
    KeyPresses m_presses;
    ButtonChange m_changes[kMaxButtonChanges] = {};
    int m_changeCount = 0;
    int32_t m_dx = 0, m_dy = 0;
    int m_cursorX = 0, m_cursorY = 0;
    bool m_lost = false, m_reacquireFails = false;
    bool m_keyboardOpen = false, m_mouseOpen = false, m_acquired = false, m_exclusive = false;
    bool m_failKeyboard = false, m_failMouse = false;
    int m_openSticks = 0;
};

}  // namespace host::null
