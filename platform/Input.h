#pragma once
// Keyboard, mouse and joysticks, polled once at the start of every frame.
//
// Key states are kept by scan code: Input::KeyDown holds this frame's bytes (bit 7 = held, or
// tapped since the previous frame), Input::KeyPressed marks the keys that went down in this frame.
// Mouse buttons become events in a ring of 16 slots that holds at most 15 (an event that finds it
// full is dropped), taken one at a time with PopMouseEvent: one event for each press and release
// the device saw, so a click between two frames queues both. The mouse position is the sum of the
// relative motion since start. Typed characters come from every key that went down in the frame,
// in the order the keys went down, each shifted by the Shift held as its own key went down.

#include <cstdint>

namespace Input {

// The game window and the program instance, set by the entry function before Init. A null
// instance makes Init succeed without creating any device.
extern void* Window;
extern void* Instance;

extern uint8_t KeyDown[256];
extern uint8_t KeyPressed[256];

inline constexpr int kMousePress = static_cast<int>(0x80000000u);
inline constexpr int kMouseRelease = 0x40000000;

bool Init(bool exclusive);
void Shutdown();
void SetAcquired(bool on);
void Update();
void PopMouseEvent(int* out);
void GetMousePosition(int* x, int* y);
// The next character typed in this frame, or 0 when every one has been taken; a frame's
// characters that are not taken in it are gone at the next Update. Backspace types 7, Tab 8.
char GetTypedChar();

// The number of joysticks set up, and one stick's x and y (-10 to 10) and held buttons.
int JoystickCount();
void GetJoystick(int index, int16_t* x, int16_t* y, bool buttons[32]);

// Forgets the mouse ring, the position and the key states (tests only): nothing else clears them.
void ResetForTest();

}  // namespace Input
