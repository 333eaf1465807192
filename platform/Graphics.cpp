#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Log.h"

namespace Graphics {

host::DisplayWindow* Device = nullptr;
Surface* BackBuffer = nullptr;
int Fullscreen = 0;
int Width = 0;
int Height = 0;
Rect ClientRect;
int Is555 = 0;
uint8_t Is32Bit = 0;
uint32_t RedTo16[256];
uint32_t GreenTo16[256];
uint32_t BlueTo16[256];
uint32_t Color16To32[65536];

namespace {
constexpr const char* kSourceName = ".\\Graphics";
// The pixel masks of the one display format.
constexpr uint32_t kRedMask = 0x00FF0000;
constexpr uint32_t kGreenMask = 0x0000FF00;

std::unique_ptr<Surface> s_backBuffer;
int s_depth = 0;
// A copy of the picture the window shows, and whether the next flip must present all of it (a new
// presentation, an activation, a present that failed).
std::unique_ptr<Surface> s_shown;
bool s_presentAll = true;

// Lists in `changed` the parts of the back buffer, within what was written since the last flip,
// that differ from the picture shown, and brings that copy up to date. Each written rectangle
// becomes runs of rows that differ, cut to the columns that do: a frame's cost follows what it
// wrote, and a part drawn again the same is not presented.
void CollectChanges(const Surface& back, Surface* shown, host::ChangeList* changed) {
    const Rect whole{0, 0, back.Width(), back.Height()};
    for (const Rect& written : back.Writes()) {
        const Rect area = host::Intersection(written, whole);
        const int count = area.right - area.left;
        if (count <= 0) continue;
        Rect run{0, -1, 0, -1};  // no run open
        auto endRun = [&](int bottom) {
            if (run.top < 0) return;
            run.bottom = bottom;
            changed->Add(run);
            run.top = -1;
        };
        for (int y = area.top; y < area.bottom; ++y) {
            const uint32_t* now = back.Row(y) + area.left;
            uint32_t* was = shown->Row(y) + area.left;
            if (std::memcmp(now, was, static_cast<size_t>(count) * 4) == 0) {
                endRun(y);
                continue;
            }
            int first = 0, last = count;
            while (now[first] == was[first]) ++first;
            while (now[last - 1] == was[last - 1]) --last;
            std::memcpy(was + first, now + first, static_cast<size_t>(last - first) * 4);
            if (run.top < 0) {
                run = Rect{area.left + first, y, area.left + last, -1};
            } else {
                run.left = std::min(run.left, area.left + first);
                run.right = std::max(run.right, area.left + last);
            }
        }
        endRun(area.bottom);
    }
}
}  // namespace

void FillColorTables(int is555) {
    for (uint32_t i = 0; i < 256; ++i) {
        RedTo16[i] = (i & ~7u) << 8;
        GreenTo16[i] = (i & ~3u) << 3;
        BlueTo16[i] = i >> 3;
    }
    for (uint32_t p = 0; p < 65536; ++p) {
        Color16To32[p] = is555 ? ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p & 0x001F) << 3)
                               : ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p & 0x001F) << 3);
    }
}

bool Init(int width, int height, int bpp, int fullscreen, host::DisplayWindow* window) {
    Fullscreen = fullscreen;
    ClientRect = window ? window->ClientRect() : Rect{};

    if (!window) {
        Log::Printf("Error: DirectDrawCreateEx-> %s\n", DXErrorName(host::kDDErrNoDirectDrawHW));
        return false;
    }
    Device = window;

    int desktopWidth = 0, desktopHeight = 0;
    window->DesktopSize(&desktopWidth, &desktopHeight);
    if (fullscreen) {
        Width = width;
        Height = height;
        s_depth = bpp;
    } else {
        s_depth = 32;
        Width = width == -1 ? desktopWidth : width;
        Height = height == -1 ? desktopHeight : height;
    }
    Log::Printf("Graphics::Init( %d,%d,%d )\n", Width, Height, s_depth);
    Log::Printf("Fullscreen = %d\n", Fullscreen);

    if (!window->BeginPresentation(Width, Height)) {
        Log::Printf("Error: SetCooperativeLevel-> %s\n", DXErrorName(host::kDDErrGeneric));
        return false;
    }
    Log::Printf("Display: %s\n", window->PresentationName().c_str());
    if (fullscreen && !window->SetFullscreen(true))
        Log::Printf("DX Error %s at %s->, %d\n", DXErrorName(host::kDDErrUnsupportedMode), kSourceName, 227);

    Is555 = kGreenMask != 0x07E0;
    if (kRedMask == 0x00FF0000) {
        s_depth = 32;
        Is32Bit = 1;
    } else {
        s_depth = 16;
        Is32Bit = 0;
    }
    FillColorTables(Is555);

    // The picture is kept in one back buffer that keeps its contents from frame to frame.
    if (Width <= 0 || Height <= 0 ||
        !(s_backBuffer =
              Surface::Create(Width, Height, host::kCapsOffscreenPlain | host::kCapsThreeDDevice))) {
        Log::Printf("Error: Create offscreen surface %s\n", DXErrorName(host::kDDErrInvalidParams));
        return false;
    }
    BackBuffer = s_backBuffer.get();
    BackBuffer->TrackWrites(true);
    s_shown = Surface::Create(Width, Height);
    s_presentAll = true;

    void* bits = nullptr;
    int pitch = 0;
    const int32_t locked = BackBuffer->Lock(&bits, &pitch);
    if (locked != host::kDDOk) {
        Log::Printf("Error: Lock surface (define lPitch) %s\n", DXErrorName(locked));
        return false;
    }
    BackBuffer->Unlock();

    if (!fullscreen) window->ShowSystemCursor(true);
    ReportVideoMemory();
    return true;
}

void Shutdown() {
    // The desktop's mode is never changed (full screen covers the desktop in its own mode), so
    // there is no mode to restore.
    // The window lets go of the last picture before it goes.
    if (Device) Device->EndPresentation();
    Device = nullptr;
    BackBuffer = nullptr;
    s_backBuffer.reset();
    s_shown.reset();
}

bool CreateSurface(unsigned width, int height, std::unique_ptr<Surface>* out, int caps) {
    if (width > static_cast<unsigned>(Width)) {
        Log::Printf("Warning! Trying to create surface wider than screen resolution(%d,%d)!\n",
                    static_cast<int>(width), height);
        return false;
    }
    std::unique_ptr<Surface> surface;
    if (out && width > 0 && height > 0 && height <= kMaxSurfaceHeight)
        surface = Surface::Create(static_cast<int>(width), height, caps);
    if (!surface) {
        Log::Printf("Error: DXCreateSurface-> %s\n", DXErrorName(host::kDDErrInvalidParams));
        return false;
    }
    *out = std::move(surface);
    return true;
}

bool LockSurface(Surface* surface, void** bits, int* pitch, const Rect* area) {
    if (!surface || !bits || !pitch) return false;
    int pitchBytes = 0;
    if (surface->Lock(bits, &pitchBytes, area) != host::kDDOk) return false;
    *pitch = pitchBytes / 2;
    return true;
}

bool UnlockSurface(Surface* surface) {
    if (surface) surface->Unlock();
    return true;
}

int32_t SetColorKey(Surface* surface, uint32_t key) {
    if (!surface) return host::kDDErrInvalidParams;
    return surface->SetColorKey(key, key);
}

void Flip(bool /*vsync*/) {
    // The window presents at once, never at the display's retrace, whatever the caller asks; only
    // what changed since the last flip, and nothing when nothing did.
    if (!Device || !BackBuffer) return;
    bool presented = false;
    if (s_presentAll || !s_shown) {
        presented = Device->Present(*BackBuffer, nullptr);
        if (s_shown)
            std::memcpy(s_shown->Pixels(), std::as_const(*BackBuffer).Pixels(),
                        static_cast<size_t>(Width) * Height * 4);
        s_presentAll = !presented;
    } else {
        host::ChangeList changed;
        CollectChanges(*BackBuffer, s_shown.get(), &changed);
        presented = Device->Present(*BackBuffer, &changed);
        s_presentAll = !presented;
    }
    BackBuffer->ClearWrites();
    if (!presented) {
        Log::Printf(Fullscreen ? "Error: DXFlip (fullscreen) %s\n" : "Error: DXFlip (window blitting) %s\n",
                    DXErrorName(host::kDDErrGeneric));
    }
}

void RestoreAllSurfaces() {
    // Surfaces live in memory and are never lost; the window, though, may have shown something else
    // meanwhile, so the next flip presents the whole picture.
    s_presentAll = true;
}

void ReportVideoMemory() {
    // There is no video memory to query: surfaces live in system memory, so nothing is logged.
}

}  // namespace Graphics

const char* DXErrorName(int32_t code) {
    struct Entry {
        uint32_t code;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {0x80004001, "DDERR_UNSUPPORTED"},
        {0x80004005, "DDERR_GENERIC"},
        {0x80070006, "E_HANDLE"},
        {0x8007000E, "DDERR_OUTOFMEMORY"},
        {0x80070015, "DIERR_NOTINITIALIZED"},
        {0x80070057, "DDERR_INVALIDPARAMS"},
        {0x88760037, "DDERR_EXCEPTION"},
        {0x8876005F, "DDERR_INCOMPATIBLEPRIMARY"},
        {0x88760064, "DDERR_INVALIDCAPS"},
        {0x88760082, "DDERR_INVALIDOBJECT"},
        {0x88760091, "DDERR_INVALIDPIXELFORMAT"},
        {0x88760096, "DDERR_INVALIDRECT"},
        {0x887600B4, "DDERR_NOALPHAHW"},
        {0x887600D4, "DDERR_NOCOOPERATIVELEVELSET"},
        {0x887600E1, "DDERR_NOEXCLUSIVEMODE"},
        {0x887600E6, "DDERR_NOFLIPHW"},
        {0x88760104, "DDERR_NOOVERLAYHW"},
        {0x88760154, "DDERR_NOZBUFFERHW"},
        {0x8876017C, "DDERR_OUTOFVIDEOMEMORY"},
        {0x887601AE, "DDERR_SURFACEBUSY"},
        {0x887601C2, "DDERR_SURFACELOST"},
        {0x8876021C, "DDERR_WASSTILLDRAWING"},
        {0x88760231, "DDERR_INVALIDDIRECTDRAWGUID"},
        {0x88760232, "DDERR_DIRECTDRAWALREADYCREATED"},
        {0x88760233, "DDERR_NODIRECTDRAWHW"},
        {0x88760234, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
        {0x88760235, "DDERR_NOEMULATION"},
        {0x8876023F, "DDERR_NOBLTHW"},
        {0x8876024E, "DDERR_UNSUPPORTEDMODE"},
        {0x8876024F, "DDERR_NOMIPMAPHW"},
    };
    // Success has no name in the table; a name is given anyway so that a caller's log line never
    // prints a null string.
    if (code == 0) return "DD_OK";
    for (const Entry& entry : kNames)
        if (entry.code == static_cast<uint32_t>(code)) return entry.name;
    return "Not defined error";
}
