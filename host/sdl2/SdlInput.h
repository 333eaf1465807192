#pragma once
// The input device over SDL2. It reads SDL's keyboard, mouse and joystick state and never pumps
// events itself: the main loop pumps them before each frame. The keyboard is translated to the
// game's scan codes through a fixed table from SDL scancodes.

#include "host/Input.h"

struct SDL_Window;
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

    // The window whose cursor position is asked for when the mouse is outside every SDL window.
    void SetWindow(SDL_Window* window) { m_window = window; }

    bool OpenKeyboard() override;
    bool OpenMouse(bool exclusive) override;
    void Close() override;
    void SetMouseAcquired(bool on) override;
    bool AcquireMouse() override;
    bool ReadKeyboard(uint8_t keys[kKeyCount]) override;
    MouseRead ReadMouse(MouseState* out) override;
    bool CursorInWindow(int* x, int* y) override;
    int OpenJoysticks(JoystickInfo out[kMaxJoysticks]) override;
    bool ReadJoystick(int index, JoystickState* out) override;

private:
    SDL_Window* m_window = nullptr;
    _SDL_Joystick* m_sticks[kMaxJoysticks] = {};
    int m_stickCount = 0;
    bool m_keyboard = false, m_mouse = false, m_exclusive = false, m_acquired = false;
    bool m_joystickSystem = false;
};

}  // namespace host::sdl2
