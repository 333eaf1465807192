#pragma once
// The display: one back buffer into which every frame is drawn, flipped once per frame to the
// window, the pixel-format facts of the display and the colour tables of the software pixel
// copies. A flip presents only the parts of the picture that changed since the last one (found
// within what was written to the back buffer, which tracks its writes), and nothing when nothing
// did; the first flip of a display and the first after RestoreAllSurfaces present everything. The display is
// always 32-bit XRGB (red mask 0x00FF0000), so Is32Bit is 1; the 16-bit paths of the copies stay reachable
// through Is555 and the tables, which tests set by hand.
//
// Surfaces are host::Surface objects (host/Surface.h): zero-initialised pixel arrays, never lost.

#include <cstdint>
#include <memory>

#include "host/DisplayWindow.h"
#include "host/Surface.h"

using Surface = host::Surface;
using Rect = host::Rect;

namespace Graphics {

// The window presented into; null before Init and after Shutdown.
extern host::DisplayWindow* Device;
// The surface each frame is drawn into; null means there is no display.
extern Surface* BackBuffer;
extern int Fullscreen;
extern int Width;
extern int Height;
extern Rect ClientRect;
extern int Is555;
extern uint8_t Is32Bit;
extern uint32_t RedTo16[256];
extern uint32_t GreenTo16[256];
extern uint32_t BlueTo16[256];
extern uint32_t Color16To32[65536];

// Tallest surface CreateSurface makes.
inline constexpr int kMaxSurfaceHeight = Surface::kMaxSide;

bool Init(int width, int height, int bpp, int fullscreen, host::DisplayWindow* window);
void Shutdown();
// One off-screen surface; *out receives it and owns it.
bool CreateSurface(unsigned width, int height, std::unique_ptr<Surface>* out, int caps);
// The first byte and the pitch in 16-bit units (a caller with 32-bit pixels halves it again).
// `area` is the part the caller may write, as Surface::Lock takes it (null: all of it).
bool LockSurface(Surface* surface, void** bits, int* pitch, const Rect* area = nullptr);
bool UnlockSurface(Surface* surface);
int32_t SetColorKey(Surface* surface, uint32_t key);
void Flip(bool vsync);
void RestoreAllSurfaces();
void ReportVideoMemory();

// Fills the four colour tables; Color16To32 in the 555 layout when is555 is not 0.
void FillColorTables(int is555);

}  // namespace Graphics

// The symbolic name of a display or input result code; "Not defined error" for a code outside
// the table and "DD_OK" for success.
const char* DXErrorName(int32_t code);
