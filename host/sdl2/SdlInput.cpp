#include "host/sdl2/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "host/sdl2/SdlWindow.h"

namespace host::sdl2 {
namespace {

struct KeyPair {
    SDL_Scancode sdl;
    uint8_t code;
};

// Every key of a PC keyboard that has a scan code in the game's tables. The codes are the
// keyboard's set-1 make codes, with 0x80 added for the keys that send an 0xE0 prefix.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},           {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},           {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},           {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},      {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},           {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},           {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},           {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},           {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},           {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},           {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},           {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},           {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},          {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},          {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},          {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},  {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},        {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},        {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},        {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},        {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},         {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},         {SDL_SCANCODE_F15, 0x66},         {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C},    {SDL_SCANCODE_RCTRL, 0x9D},       {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_SYSREQ, 0xB7},      {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_HOME, 0xC7},        {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},      {SDL_SCANCODE_LEFT, 0xCB},        {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},         {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},      {SDL_SCANCODE_DELETE, 0xD3},      {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},        {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
};

int AxisToRange(Sint16 value) {
    // -10 to 10 with a dead zone of a tenth of the range around the centre.
    const int v = value;
    if (v > -3277 && v < 3277) return 0;
    const int scaled = (v * 10) / 32767;
    return std::clamp(scaled, -10, 10);
}

}  // namespace

uint8_t ScanCodeFromSdl(int sdlScancode) {
    for (const auto& k : kKeys)
        if (k.sdl == sdlScancode) return k.code;
    return 0;
}

bool SdlInput::OpenKeyboard() {
    // The keyboard state lives in SDL's video subsystem; without it there is no keyboard.
    m_keyboard = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
    m_presses.count = 0;
    Listen(m_keyboard || m_mouse);
    return m_keyboard;
}

bool SdlInput::OpenMouse(bool exclusive) {
    m_mouse = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    m_exclusive = exclusive;
    m_changeCount = 0;  // presses from before the open do not count
    Listen(m_keyboard || m_mouse);
    return m_mouse;
}

void SdlInput::Close() {
    for (int i = 0; i < m_stickCount; ++i)
        if (m_sticks[i]) SDL_JoystickClose(m_sticks[i]);
    std::fill(std::begin(m_sticks), std::end(m_sticks), nullptr);
    m_stickCount = 0;
    if (m_joystickSystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    m_joystickSystem = false;
    if (m_mouse) SetMouseAcquired(false);
    m_keyboard = m_mouse = false;
    Listen(false);
    m_changeCount = 0;
}

void SdlInput::Listen(bool on) {
    if (on == m_listening) return;
    if (on)
        SDL_AddEventWatch(&SdlInput::Watch, this);
    else
        SDL_DelEventWatch(&SdlInput::Watch, this);
    m_listening = on;
}

int SdlInput::Watch(void* self, SDL_Event* event) {
    static_cast<SdlInput*>(self)->Record(*event);
    return 0;  // a watch's result is ignored; the event goes on into the queue
}

void SdlInput::Record(const SDL_Event& event) {
    // Keyboard and mouse events come from the video driver, on the thread that pumps the events,
    // the one that also reads this device.
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = -1;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    button = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    button = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    button = 2;
                    break;
                case SDL_BUTTON_X1:
                    button = 3;
                    break;
                default:
                    break;
            }
            // A mouse that is not acquired hears no clicks, as the one it stands in for: the
            // click that activates the window is the desktop's, not the game's.
            if (!m_mouse || !m_acquired || button < 0 || m_changeCount >= kMaxButtonChanges) return;
            m_changes[m_changeCount++] = {static_cast<uint8_t>(button), event.type == SDL_MOUSEBUTTONDOWN};
            return;
        }
        case SDL_KEYDOWN: {
            if (!m_keyboard || event.key.repeat) return;
            const uint8_t code = ScanCodeFromSdl(event.key.keysym.scancode);
            m_wentDown[code] = true;
            // The event carries the modifiers as they were when the key went down; Caps Lock is
            // not Shift.
            if (code != 0 && m_presses.count < kMaxKeyPresses)
                m_presses.presses[m_presses.count++] = {code, (event.key.keysym.mod & KMOD_SHIFT) != 0};
            return;
        }
        default:
            return;
    }
}

void SdlInput::ApplyGrab() {
    if (SdlWindow* window = SdlWindow::Current())
        SDL_SetWindowMouseGrab(window->Handle(), m_exclusive && m_acquired ? SDL_TRUE : SDL_FALSE);
}

void SdlInput::SetMouseAcquired(bool on) {
    m_acquired = on && m_mouse;
    if (m_exclusive) ApplyGrab();
}

bool SdlInput::AcquireMouse() {
    if (!m_mouse) return false;
    SetMouseAcquired(true);
    return true;
}

bool SdlInput::ReadKeyboard(uint8_t keys[kKeyCount], KeyPresses* presses) {
    if (!m_keyboard) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    std::memset(keys, 0, kKeyCount);
    for (const auto& k : kKeys)
        if (m_wentDown[k.code] || (k.sdl < count && state[k.sdl])) keys[k.code] = 0x80;
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
    *presses = m_presses;
    m_presses.count = 0;
    return true;
}

MouseRead SdlInput::ReadMouse(MouseState* out) {
    if (!m_mouse) return MouseRead::Failed;
    // Where the pointer cannot be had, it has not moved.
    int x = m_lastX, y = m_lastY;
    int windowX = 0, windowY = 0;
    if (CursorInWindow(&windowX, &windowY)) {
        x = windowX, y = windowY;
        if (SdlWindow* window = SdlWindow::Current()) window->WindowToPicture(windowX, windowY, &x, &y);
        x = std::clamp(x, 0, kPictureWidth - 1);
        y = std::clamp(y, 0, kPictureHeight - 1);
    }
    out->dx = x - m_lastX;
    out->dy = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    out->wheel = 0;
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    out->buttons[0] = (held & SDL_BUTTON_LMASK) ? 0x80 : 0;
    out->buttons[1] = (held & SDL_BUTTON_RMASK) ? 0x80 : 0;
    out->buttons[2] = (held & SDL_BUTTON_MMASK) ? 0x80 : 0;
    out->buttons[3] = (held & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    out->changeCount = m_changeCount;
    std::copy(m_changes, m_changes + m_changeCount, out->changes);
    m_changeCount = 0;
    return MouseRead::Ok;
}

bool SdlInput::CursorInWindow(int* x, int* y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_GetMouseFocus()) {
        SDL_GetMouseState(x, y);
        return true;
    }
    // Outside the window: the desktop position relative to the window's client area, which may
    // lie beyond its edges, as the game expects of a cursor outside a window.
    SdlWindow* current = SdlWindow::Current();
    SDL_Window* window = current ? current->Handle() : SDL_GetKeyboardFocus();
    if (!window) return false;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    *x = gx - wx;
    *y = gy - wy;
    return true;
}

int SdlInput::OpenJoysticks(JoystickInfo out[kMaxJoysticks]) {
    if (!m_joystickSystem) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
        m_joystickSystem = true;
        // The sticks are read as state, so their events are not wanted; while they are on, SDL's
        // wait for events polls every millisecond instead of sleeping.
        SDL_JoystickEventState(SDL_IGNORE);
    }
    const int attached = SDL_NumJoysticks();
    for (int i = 0; i < attached && m_stickCount < kMaxJoysticks; ++i) {
        SDL_Joystick* stick = SDL_JoystickOpen(i);
        if (!stick) continue;
        JoystickInfo& info = out[m_stickCount];
        const char* name = SDL_JoystickName(stick);
        info.name = name ? name : "";
        info.type = static_cast<uint32_t>(SDL_JoystickGetType(stick));
        info.buttons = std::clamp(SDL_JoystickNumButtons(stick), 0, kJoystickButtons);
        m_sticks[m_stickCount++] = stick;
    }
    return m_stickCount;
}

bool SdlInput::ReadJoystick(int index, JoystickState* out) {
    if (index < 0 || index >= m_stickCount || !m_sticks[index]) return false;
    SDL_Joystick* stick = m_sticks[index];
    if (index == 0) SDL_JoystickUpdate();  // with their events off, nothing else refreshes them
    if (!SDL_JoystickGetAttached(stick)) return false;
    out->x = AxisToRange(SDL_JoystickGetAxis(stick, 0));
    out->y = AxisToRange(SDL_JoystickGetAxis(stick, 1));
    const int buttons = std::min(SDL_JoystickNumButtons(stick), kJoystickButtons);
    for (int b = 0; b < kJoystickButtons; ++b)
        out->buttons[b] = (b < buttons && SDL_JoystickGetButton(stick, b)) ? 0x80 : 0;
    return true;
}

}  // namespace host::sdl2
