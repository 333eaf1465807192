#pragma once
// The input device over SDL2. It reads SDL's keyboard, mouse and joystick state and never pumps
// events itself: the main loop pumps them before each frame. The keyboard is translated to the
// game's scan codes through a fixed table from SDL scancodes.
//
// Presses and releases of the buttons, and keys going down, are recorded from SDL's events as SDL
// queues them (an event watch, called on the thread that pumps), so what happened between two
// reads is not lost. The mouse's motion is worked out from the pointer's position, mapped into the
// picture of the current window (SdlWindow::Current) and kept inside it: every pointer, a tablet
// or a remote desktop as much as a mouse, then puts the game's cursor where the system's pointer
// is. An exclusive mouse keeps the pointer inside the window instead of hiding it from the desktop.

#include "host/Input.h"

union SDL_Event;
struct _SDL_Joystick;

namespace host::sdl2 {

// The game's scan code of an SDL scancode; 0 for keys the game has no code for.
uint8_t ScanCodeFromSdl(int sdlScancode);

class SdlInput : public InputDevice {
  public:
    SdlInput() = default;
    ~SdlInput() override { Close(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool OpenKeyboard() override;
    bool OpenMouse(bool exclusive) override;
    void Close() override;
    void SetMouseAcquired(bool on) override;
    bool AcquireMouse() override;
    bool ReadKeyboard(uint8_t keys[kKeyCount], KeyPresses* presses) override;
    MouseRead ReadMouse(MouseState* out) override;
    bool CursorInWindow(int* x, int* y) override;
    int OpenJoysticks(JoystickInfo out[kMaxJoysticks]) override;
    bool ReadJoystick(int index, JoystickState* out) override;

  private:
    static int Watch(void* self, SDL_Event* event);
    void Record(const SDL_Event& event);
    void Listen(bool on);
    void ApplyGrab();

    _SDL_Joystick* m_sticks[kMaxJoysticks] = {};
    int m_stickCount = 0;
    bool m_keyboard = false, m_mouse = false, m_exclusive = false, m_acquired = false;
    bool m_joystickSystem = false;
    bool m_listening = false;
    // Keys that went down since the previous keyboard read, by the game's scan code.
    bool m_wentDown[kKeyCount] = {};
    // The same presses in the order they came, each with the Shift state of its event, for typing.
    KeyPresses m_presses;
    ButtonChange m_changes[kMaxButtonChanges] = {};
    int m_changeCount = 0;
    // The pointer's place in the picture at the previous read. It outlives a close and a reopen,
    // as the game's own position does, so the two never drift apart.
    int m_lastX = 0, m_lastY = 0;
};

}  // namespace host::sdl2
