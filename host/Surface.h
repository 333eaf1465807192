#pragma once
// Display surfaces. A surface is a zero-initialised array of 32-bit XRGB pixels in memory (bytes
// blue, green, red and a fourth byte that the display ignores), rows top-down without padding.
// Surfaces are never lost. Results are DirectDraw-style codes: kDDOk or one of the kDDErr codes.
//
// BltFast copies a source rectangle to a position on the target. A source rectangle that is empty
// or leaves its source surface is refused with kDDErrInvalidRect and nothing is drawn; the part of
// the copy that falls outside the target is clipped away. With kBltFastSrcColorKey, source pixels
// whose low 24 bits equal the source's colour key are not copied: the fourth byte never counts.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

inline constexpr int32_t kDDOk = 0;
inline constexpr int32_t kDDErrUnsupported = static_cast<int32_t>(0x80004001);
inline constexpr int32_t kDDErrGeneric = static_cast<int32_t>(0x80004005);
inline constexpr int32_t kEHandle = static_cast<int32_t>(0x80070006);
inline constexpr int32_t kDDErrOutOfMemory = static_cast<int32_t>(0x8007000E);
inline constexpr int32_t kDDErrInvalidParams = static_cast<int32_t>(0x80070057);
inline constexpr int32_t kDDErrInvalidRect = static_cast<int32_t>(0x88760096);
inline constexpr int32_t kDDErrSurfaceLost = static_cast<int32_t>(0x887601C2);
inline constexpr int32_t kDDErrWasStillDrawing = static_cast<int32_t>(0x8876021C);
inline constexpr int32_t kDDErrNoDirectDrawHW = static_cast<int32_t>(0x88760233);
inline constexpr int32_t kDDErrUnsupportedMode = static_cast<int32_t>(0x8876024E);

// A short list of rectangles, which may overlap, that together cover every pixel added to it. Past
// kMaxRects a new rectangle is merged into the one that it grows least, so the list may cover
// more than was added, never less.
class ChangeList {
  public:
    static constexpr int kMaxRects = 32;

    // Adds a rectangle (an empty one adds nothing).
    void Add(const Rect& rect);
    void Add(const ChangeList& other);
    void Clear() { m_count = 0; }
    bool Empty() const { return m_count == 0; }
    int Count() const { return m_count; }
    const Rect* begin() const { return m_rects.data(); }
    const Rect* end() const { return m_rects.data() + m_count; }
    // The rectangles' areas added up (a part in two counts twice).
    int64_t Area() const;

  private:
    std::array<Rect, kMaxRects> m_rects{};
    int m_count = 0;
};

// The overlap of two rectangles; empty (right <= left or bottom <= top) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b);

// BltFast flags.
inline constexpr uint32_t kBltFastNoColorKey = 0x0;
inline constexpr uint32_t kBltFastSrcColorKey = 0x1;
inline constexpr uint32_t kBltFastWait = 0x10;

// Surface capabilities, passed through by the callers and kept.
inline constexpr int kCapsOffscreenPlain = 0x40;
inline constexpr int kCapsSystemMemory = 0x800;
inline constexpr int kCapsThreeDDevice = 0x2000;

class Surface {
  public:
    // A surface of width x height pixels, all zero; null when either side is not positive or the
    // surface would be larger than kMaxSide in a direction or kMaxPixels in all.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
    static std::unique_ptr<Surface> Create(int width, int height, int caps = kCapsOffscreenPlain);

    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PitchBytes() const { return m_width * 4; }
    // Surfaces live in system memory; caps are those given at creation plus kCapsSystemMemory.
    int Caps() const { return m_caps; }

    // The first byte and the pitch in bytes. One thread draws, so a lock is only bookkeeping and
    // never waits. `area` is the part the caller may write (null: all of it; an empty rectangle:
    // nothing, the lock is for reading), which is what change recording notes.
    int32_t Lock(void** bits, int* pitchBytes, const Rect* area = nullptr);
    int32_t Unlock();
    bool IsLocked() const { return m_locked; }

    int32_t SetColorKey(uint32_t low, uint32_t high);
    bool HasColorKey() const { return m_hasColorKey; }
    uint32_t ColorKey() const { return m_colorKey; }

    // See the top of this file; srcRect null means the whole source.
    int32_t BltFast(int x, int y, const Surface* source, const Rect* srcRect, uint32_t flags);
    // Blits finish at once.
    int32_t GetBltStatus() const { return kDDOk; }
    // Fills the whole surface with one pixel value.
    void Fill(uint32_t pixel);

    // Change recording, for a surface that is drawn again only where it changed: while it is on,
    // BltFast, Fill and Lock add the part of the surface they may write to Changes(). Writes
    // through Row() and Pixels() are the writer's to note (NoteChange). Changes over more than half
    // the surface become the whole surface. Turning recording on or off keeps the list; a surface
    // starts with it off.
    void RecordChanges(bool on) { m_recording = on; }
    bool RecordsChanges() const { return m_recording; }
    void NoteChange(const Rect& rect);
    const ChangeList& Changes() const { return m_changes; }
    void ClearChanges() { m_changes.Clear(); }

    // Write tracking, for the display's back buffer: while it is on, every part that BltFast,
    // Fill, Lock and NoteChange may have written is added to Writes(), whether change recording
    // is on or off (the renderer turns recording off for its own drawing, which writes all the
    // same); a copy without a colour key adds only the rows it changed. The display presents only
    // what changed within them. A surface starts with it off.
    void TrackWrites(bool on) { m_tracking = on; }
    const ChangeList& Writes() const {
        Settle();
        return m_writes;
    }
    void ClearWrites() { m_writes.Clear(); }

    // A drawing owed: Defer hands the surface a drawing to make over what it holds now in the
    // rectangles of `region`, before anything drawn later. The surface makes it only where and
    // when it shows: a part that a copy without a colour key covers first is never drawn (nothing
    // of it would be left), a keyed copy draws the parts under it first, a lock and any look at
    // the pixels draw all of it, and a fill forgets it. Settle draws whatever is still owed. `draw` gets one
    // rectangle at a time, within the region, and draws on this surface through its calls; a new Defer
    // settles the last one first. The drawer settles through the handle Defer gives whenever what `draw`
    // would put there is about to change; the handle does nothing once the surface is gone.
    using DeferredDraw = std::function<void(const Rect&)>;
    class Deferred;
    Deferred Defer(const ChangeList& region, DeferredDraw draw);
    // Logically constant: what anyone sees of the pixels is the same before and after.
    void Settle() const {
        if (m_owed) const_cast<Surface*>(this)->TakeOwed(Rect{0, 0, m_width, m_height}, true);
    }

    // Any part may be written through the non-constant pointers.
    uint32_t* Row(int y) {
        Settle();
        Touch();
        return RawRow(y);
    }
    const uint32_t* Row(int y) const {
        Settle();
        return const_cast<Surface*>(this)->RawRow(y);
    }
    uint32_t* Pixels() {
        Settle();
        Touch();
        return m_pixels.get();
    }
    const uint32_t* Pixels() const {
        Settle();
        return m_pixels.get();
    }

  private:
    Surface(int width, int height, int caps);

    uint32_t* RawRow(int y) { return m_pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    // The pixels may change: within `area`, or anywhere.
    void Touch(const Rect& area);
    void Touch() {
        m_version = NextVersion();
        m_held.clear();
    }
    static uint64_t NextVersion();
    // Notes `rect` as changed, and as written where `written`.
    void Note(const Rect& rect, bool written);
    // Takes `area` off what is owed: drawn (`draw`), or unseen, as it is about to be covered whole.
    void TakeOwed(const Rect& area, bool draw);

    int m_width;
    int m_height;
    int m_caps;
    std::unique_ptr<uint32_t[]> m_pixels;
    bool m_locked = false;
    bool m_recording = false;
    ChangeList m_changes;
    bool m_tracking = false;
    ChangeList m_writes;
    bool m_hasColorKey = false;
    uint32_t m_colorKey = 0;
    // The copies without a colour key whose pixels are still here as they were copied, in the band
    // of rows [validTop, validBottom) of `at`, from a source not written since (its version then):
    // the same copy made again has only the other rows to write.
    struct HeldCopy {
        const Surface* source;
        uint64_t sourceVersion;
        int sourceX, sourceY;
        Rect at;
        int validTop, validBottom;
    };
    static constexpr size_t kMostHeldCopies = 32;
    std::vector<HeldCopy> m_held;
    // Changes whenever the pixels may have, unique among the surfaces of a thread.
    uint64_t m_version = NextVersion();
    // What is still owed of the deferred drawing (null: nothing), in parts that may overlap (the
    // drawing over its own result changes nothing); shared with nobody, only watched by the
    // handles.
    struct Owed {
        Surface* surface;
        std::vector<Rect> parts;
        DeferredDraw draw;
    };
    std::shared_ptr<Owed> m_owed;
    static constexpr size_t kMostOwedParts = 16;
};

class Surface::Deferred {
  public:
    Deferred() = default;
    // Draws what the surface still owes of this drawing, if it lives and owes any.
    void Settle() const {
        if (const std::shared_ptr<Owed> owed = m_owed.lock()) owed->surface->Settle();
    }

  private:
    friend class Surface;
    explicit Deferred(std::weak_ptr<Owed> owed) : m_owed(std::move(owed)) {}
    std::weak_ptr<Owed> m_owed;
};

}  // namespace host
