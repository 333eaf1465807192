#include "host/null/ScriptedInput.h"

#include <algorithm>
#include <cstring>

#include "host/Clock.h"

namespace host::null {

void ScriptedInput::SetJoystickState(int index, const JoystickState& state) {
    if (index >= 0 && index < kMaxJoysticks) m_stick[index] = state;
}

bool ScriptedInput::OpenKeyboard() {
    m_keyboardOpen = !m_failKeyboard;
    return m_keyboardOpen;
}

bool ScriptedInput::OpenMouse(bool exclusive) {
    m_mouseOpen = !m_failMouse;
    m_exclusive = exclusive;
    return m_mouseOpen;
}

void ScriptedInput::Close() {
    m_keyboardOpen = m_mouseOpen = m_acquired = false;
    m_openSticks = 0;
}

bool ScriptedInput::AcquireMouse() {
    if (!m_mouseOpen || m_reacquireFails) return false;
    m_acquired = true;
    m_lost = false;
    return true;
}

void ScriptedInput::ApplyDueEvents() {
    const uint32_t now = Milliseconds();
    while (!m_script.empty() && m_script.front().time <= now) {
        const Event e = m_script.front();
        m_script.pop_front();
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                // Code 0 stands for "no key" in the game's tables and is never reported.
                if (e.a > 0 && e.a < kKeyCount) {
                    m_keys[e.a] = e.kind == Kind::KeyDown ? 0x80 : 0;
                    if (e.kind == Kind::KeyDown) {
                        m_wentDown[e.a] = true;
                        const bool shift = (m_keys[0x2A] | m_keys[0x36]) != 0;
                        if (m_presses.count < kMaxKeyPresses)
                            m_presses.presses[m_presses.count++] = {static_cast<uint8_t>(e.a), shift};
                    }
                }
                break;
            case Kind::MouseMove:
                m_dx += e.a;
                m_dy += e.b;
                break;
            case Kind::ButtonDown:
            case Kind::ButtonUp:
                if (e.a >= 0 && e.a < kMouseButtons) {
                    m_buttons[e.a] = e.kind == Kind::ButtonDown ? 0x80 : 0;
                    if (m_changeCount < kMaxButtonChanges)
                        m_changes[m_changeCount++] = {static_cast<uint8_t>(e.a), e.kind == Kind::ButtonDown};
                }
                break;
            case Kind::Cursor:
                m_cursorX = e.a;
                m_cursorY = e.b;
                break;
            case Kind::MouseLost:
                m_lost = true;
                m_acquired = false;
                m_reacquireFails = e.a != 0;
                break;
        }
    }
}

bool ScriptedInput::ReadKeyboard(uint8_t keys[kKeyCount], KeyPresses* presses) {
    ApplyDueEvents();
    if (!m_keyboardOpen) return false;
    for (int k = 0; k < kKeyCount; ++k) keys[k] = m_wentDown[k] ? 0x80 : m_keys[k];
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
    *presses = m_presses;
    m_presses.count = 0;
    return true;
}

MouseRead ScriptedInput::ReadMouse(MouseState* out) {
    ApplyDueEvents();
    if (!m_mouseOpen) return MouseRead::Failed;
    if (m_lost) return MouseRead::Lost;
    out->dx = m_dx;
    out->dy = m_dy;
    out->wheel = 0;
    std::memcpy(out->buttons, m_buttons, kMouseButtons);
    out->changeCount = m_changeCount;
    std::copy(m_changes, m_changes + m_changeCount, out->changes);
    m_dx = m_dy = 0;
    m_changeCount = 0;
    return MouseRead::Ok;
}

bool ScriptedInput::CursorInWindow(int* x, int* y) {
    ApplyDueEvents();
    *x = m_cursorX;
    *y = m_cursorY;
    return true;
}

int ScriptedInput::OpenJoysticks(JoystickInfo out[kMaxJoysticks]) {
    m_openSticks = std::min<int>(static_cast<int>(m_joysticks.size()), kMaxJoysticks);
    for (int i = 0; i < m_openSticks; ++i) out[i] = m_joysticks[i];
    return m_openSticks;
}

bool ScriptedInput::ReadJoystick(int index, JoystickState* out) {
    if (index < 0 || index >= m_openSticks) return false;
    *out = m_stick[index];
    return true;
}

}  // namespace host::null
