#include "host/Surface.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "host/KeyedRow.h"

namespace host {

namespace {

int64_t AreaOf(const Rect& r) {
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The list is the whole surface already, so nothing added can widen it.
bool IsWhole(const ChangeList& list, const Rect& whole) {
    const Rect* first = list.begin();
    return list.Count() == 1 && first->left == 0 && first->top == 0 && first->right == whole.right &&
           first->bottom == whole.bottom;
}

}  // namespace

Rect Intersection(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

void ChangeList::Add(const Rect& added) {
    if (added.right <= added.left || added.bottom <= added.top) return;
    // A rectangle that overlaps or touches one already listed takes it in when their union is no
    // larger than the two apart, so a part is seldom covered twice; what it takes in may let it
    // take in more.
    Rect rect = added;
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < m_count; ++i) {
            const Rect& other = m_rects[i];
            if (other.left > rect.right || rect.left > other.right || other.top > rect.bottom ||
                rect.top > other.bottom)
                continue;
            const Rect both = Union(other, rect);
            if (AreaOf(both) > AreaOf(other) + AreaOf(rect)) continue;
            rect = both;
            m_rects[i] = m_rects[--m_count];
            merged = true;
            break;
        }
    }
    if (m_count < kMaxRects) {
        m_rects[m_count++] = rect;
        return;
    }
    int best = 0;
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < m_count; ++i) {
        const int64_t growth = AreaOf(Union(m_rects[i], rect)) - AreaOf(m_rects[i]);
        if (growth < bestGrowth) best = i, bestGrowth = growth;
    }
    const Rect both = Union(m_rects[best], rect);
    m_rects[best] = m_rects[--m_count];
    Add(both);
}

int64_t ChangeList::Area() const {
    int64_t area = 0;
    for (const Rect& rect : *this) area += AreaOf(rect);
    return area;
}

void ChangeList::Add(const ChangeList& other) {
    for (const Rect& rect : other) Add(rect);
}

std::unique_ptr<Surface> Surface::Create(int width, int height, int caps) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (static_cast<int64_t>(width) * height > kMaxPixels) return nullptr;
    return std::unique_ptr<Surface>(new Surface(width, height, caps));
}

Surface::Surface(int width, int height, int caps)
    : m_width(width),
      m_height(height),
      m_caps(caps | kCapsSystemMemory),
      m_pixels(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]()) {}

Surface::~Surface() = default;

void Surface::NoteChange(const Rect& rect) {
    if (!m_recording && !m_tracking) return;
    const Rect whole{0, 0, m_width, m_height};
    const Rect part = Intersection(rect, whole);
    if (m_tracking && !IsWhole(m_writes, whole)) m_writes.Add(part);
    if (!m_recording || IsWhole(m_changes, whole)) return;
    m_changes.Add(part);
    // Most of the surface in pieces: all of it, which costs less to draw again and to add to.
    if (m_changes.Area() * 2 > AreaOf(whole)) {
        m_changes.Clear();
        m_changes.Add(whole);
    }
}

int32_t Surface::Lock(void** bits, int* pitchBytes, const Rect* area) {
    if (!bits || !pitchBytes) return kDDErrInvalidParams;
    NoteChange(area ? *area : Rect{0, 0, m_width, m_height});
    *bits = m_pixels.get();
    *pitchBytes = PitchBytes();
    m_locked = true;
    return kDDOk;
}

int32_t Surface::Unlock() {
    m_locked = false;
    return kDDOk;
}

int32_t Surface::SetColorKey(uint32_t low, uint32_t high) {
    // A key range is not supported: only a single key value.
    if ((low & 0x00FFFFFF) != (high & 0x00FFFFFF)) return kDDErrUnsupported;
    m_colorKey = low & 0x00FFFFFF;
    m_hasColorKey = true;
    return kDDOk;
}

void Surface::Fill(uint32_t pixel) {
    NoteChange(Rect{0, 0, m_width, m_height});
    std::fill_n(m_pixels.get(), static_cast<size_t>(m_width) * static_cast<size_t>(m_height), pixel);
}

int32_t Surface::BltFast(int x, int y, const Surface* source, const Rect* srcRect, uint32_t flags) {
    if (!source) return kDDErrInvalidParams;
    Rect rect = srcRect ? *srcRect : Rect{0, 0, source->m_width, source->m_height};
    if (rect.left < 0 || rect.top < 0 || rect.right > source->m_width || rect.bottom > source->m_height ||
        rect.left >= rect.right || rect.top >= rect.bottom)
        return kDDErrInvalidRect;

    // Clip the destination, moving the source rectangle with it. 64-bit so that no position from a
    // caller can overflow.
    int64_t dx = x, dy = y;
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (dx < 0) left -= dx, dx = 0;
    if (dy < 0) top -= dy, dy = 0;
    if (dx + (right - left) > m_width) right = left + (m_width - dx);
    if (dy + (bottom - top) > m_height) bottom = top + (m_height - dy);
    if (left >= right || top >= bottom) return kDDOk;

    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    const int sx = static_cast<int>(left), sy = static_cast<int>(top);
    const int tx = static_cast<int>(dx), ty = static_cast<int>(dy);
    NoteChange(Rect{tx, ty, tx + width, ty + height});

    // A copy within one surface whose rectangles overlap goes through a scratch copy.
    const Surface* from = source;
    std::unique_ptr<Surface> scratch;
    int fromX = sx, fromY = sy;
    if (source == this && sx < tx + width && tx < sx + width && sy < ty + height && ty < sy + height) {
        scratch.reset(new Surface(width, height, 0));
        for (int row = 0; row < height; ++row)
            std::memcpy(scratch->Row(row), source->Row(sy + row) + sx, static_cast<size_t>(width) * 4);
        from = scratch.get();
        fromX = fromY = 0;
    }

    const bool keyed = (flags & kBltFastSrcColorKey) && source->m_hasColorKey;
    const uint32_t key = source->m_colorKey & 0x00FFFFFF;
    // Whole rows of two surfaces of one width lie end to end: they go as one long row.
    int rows = height;
    size_t count = static_cast<size_t>(width);
    if (width == m_width && width == from->m_width) {
        count *= static_cast<size_t>(height);
        rows = 1;
    }
    for (int row = 0; row < rows; ++row) {
        const uint32_t* src = from->Row(fromY + row) + fromX;
        uint32_t* dst = Row(ty + row) + tx;
        if (keyed)
            CopyKeyedRow(dst, src, count, key);
        else
            std::memcpy(dst, src, count * 4);
    }
    return kDDOk;
}

}  // namespace host
