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

bool IsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Adds to `parts` what of `rect` lies outside `cut`, in at most four rectangles.
void AddOutside(const Rect& rect, const Rect& cut, std::vector<Rect>* parts) {
    const Rect inside = Intersection(rect, cut);
    if (IsEmpty(inside)) {
        parts->push_back(rect);
        return;
    }
    const Rect pieces[] = {
        {rect.left, rect.top, rect.right, inside.top},
        {rect.left, inside.bottom, rect.right, rect.bottom},
        {rect.left, inside.top, inside.left, inside.bottom},
        {inside.right, inside.top, rect.right, inside.bottom},
    };
    for (const Rect& piece : pieces)
        if (!IsEmpty(piece)) parts->push_back(piece);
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

uint64_t Surface::NextVersion() {
    thread_local uint64_t last = 0;
    return ++last;
}

void Surface::Touch(const Rect& area) {
    if (IsEmpty(area)) return;
    m_version = NextVersion();
    // Each held copy keeps the larger band of its rows that `area` leaves alone.
    std::erase_if(m_held, [&area](HeldCopy& held) {
        if (area.left >= held.at.right || held.at.left >= area.right) return false;
        const int top = std::max(area.top, held.validTop), bottom = std::min(area.bottom, held.validBottom);
        if (top >= bottom) return false;
        if (top - held.validTop >= held.validBottom - bottom)
            held.validBottom = top;
        else
            held.validTop = bottom;
        return held.validTop >= held.validBottom;
    });
}

void Surface::NoteChange(const Rect& rect) {
    Touch(rect);
    Note(rect, true);
}

void Surface::Note(const Rect& rect, bool written) {
    if (!m_recording && !(m_tracking && written)) return;
    const Rect whole{0, 0, m_width, m_height};
    const Rect part = Intersection(rect, whole);
    if (m_tracking && written && !IsWhole(m_writes, whole)) m_writes.Add(part);
    if (!m_recording || IsWhole(m_changes, whole)) return;
    m_changes.Add(part);
    // Most of the surface in pieces: all of it, which costs less to draw again and to add to.
    if (m_changes.Area() * 2 > AreaOf(whole)) {
        m_changes.Clear();
        m_changes.Add(whole);
    }
}

Surface::Deferred Surface::Defer(const ChangeList& region, DeferredDraw draw) {
    Settle();
    const Rect whole{0, 0, m_width, m_height};
    std::vector<Rect> owed;
    for (const Rect& listed : region) {
        const Rect part = Intersection(listed, whole);
        if (!IsEmpty(part)) owed.push_back(part);
    }
    if (owed.empty() || !draw) return Deferred();
    m_owed = std::make_shared<Owed>(Owed{this, std::move(owed), std::move(draw)});
    return Deferred(m_owed);
}

void Surface::TakeOwed(const Rect& area, bool draw) {
    // Off the list before drawing, so that the drawing's own writes find nothing owed under them;
    // held here, since a drawing that ends what is owed lets go of it.
    const std::shared_ptr<Owed> owed = m_owed;
    const Rect whole{0, 0, m_width, m_height};
    Rect taken = area;
    if (draw) {
        // Most of the surface owed: drawn whole at once, in long rows, rather than piece by piece.
        int64_t owedArea = 0;
        for (const Rect& part : owed->parts) owedArea += AreaOf(part);
        if (owedArea * 2 > AreaOf(whole)) taken = whole;
    }
    std::vector<Rect> due, kept;
    for (const Rect& part : owed->parts) {
        const Rect piece = Intersection(part, taken);
        if (draw && !IsEmpty(piece)) due.push_back(piece);
        AddOutside(part, taken, &kept);
    }
    // Cut into many pieces by many small copies, what is owed costs more to keep than to draw.
    if (kept.size() > kMostOwedParts) {
        if (draw)
            due = owed->parts;
        else
            due.swap(kept);
        kept.clear();
    }
    owed->parts.swap(kept);
    if (owed->parts.empty()) m_owed.reset();
    for (const Rect& piece : due) owed->draw(piece);
}

int32_t Surface::Lock(void** bits, int* pitchBytes, const Rect* area) {
    if (!bits || !pitchBytes) return kDDErrInvalidParams;
    // The caller may read any of it.
    Settle();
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
    m_owed.reset();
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
    const Rect written{tx, ty, tx + width, ty + height};
    const bool keyed = (flags & kBltFastSrcColorKey) && source->m_hasColorKey;
    // What is owed under the copy: drawn first where the copy lets it show through, never where
    // the copy covers it whole; the source is looked at whole.
    source->Settle();
    if (m_owed) TakeOwed(written, keyed);
    // A copy without a key writes only the rows that differ, and only those count as written; all
    // of it counts as changed. Made again the same over pixels nothing wrote since, it writes none.
    Note(written, keyed);
    // Rows [skipTop, skipBottom) of the target still hold what the same copy put there.
    int skipTop = 0, skipBottom = 0;
    if (!keyed) {
        const auto same = std::find_if(m_held.begin(), m_held.end(), [&](const HeldCopy& held) {
            return held.source == source && held.sourceVersion == source->m_version && held.sourceX == sx &&
                   held.sourceY == sy && held.at.left == tx && held.at.top == ty &&
                   held.at.right == written.right && held.at.bottom == written.bottom;
        });
        if (same != m_held.end()) {
            // The list lets go of the copies not made again for longest.
            if (same->validTop == ty && same->validBottom == written.bottom) {
                std::rotate(same, same + 1, m_held.end());
                return kDDOk;
            }
            skipTop = same->validTop;
            skipBottom = same->validBottom;
            m_held.erase(same);
        }
    }
    Touch(written);

    // A copy within one surface whose rectangles overlap goes through a scratch copy.
    const Surface* from = source;
    std::unique_ptr<Surface> scratch;
    int fromX = sx, fromY = sy;
    if (source == this && sx < tx + width && tx < sx + width && sy < ty + height && ty < sy + height) {
        scratch.reset(new Surface(width, height, 0));
        for (int row = 0; row < height; ++row)
            std::memcpy(scratch->RawRow(row), const_cast<Surface*>(source)->RawRow(sy + row) + sx,
                        static_cast<size_t>(width) * 4);
        from = scratch.get();
        fromX = fromY = 0;
    }

    const uint32_t key = source->m_colorKey & 0x00FFFFFF;
    // Whole rows of two surfaces of one width lie end to end: they go as one long row.
    int rows = height;
    size_t count = static_cast<size_t>(width);
    if (width == m_width && width == from->m_width && skipTop == skipBottom) {
        count *= static_cast<size_t>(height);
        rows = 1;
    }
    int firstWritten = rows, lastWritten = -1;
    for (int row = 0; row < rows; ++row) {
        const uint32_t* src = const_cast<Surface*>(from)->RawRow(fromY + row) + fromX;
        uint32_t* dst = RawRow(ty + row) + tx;
        if (ty + row >= skipTop && ty + row < skipBottom) continue;
        if (keyed) {
            CopyKeyedRow(dst, src, count, key);
        } else if (std::memcmp(dst, src, count * 4) != 0) {
            std::memcpy(dst, src, count * 4);
            firstWritten = std::min(firstWritten, row);
            lastWritten = row;
        }
    }
    if (!keyed && lastWritten >= 0) {
        const Rect rowsWritten =
            rows == 1 ? written : Rect{tx, ty + firstWritten, tx + width, ty + lastWritten + 1};
        Note(rowsWritten, true);
    }
    if (!keyed && source != this) {
        if (m_held.size() == kMostHeldCopies) m_held.erase(m_held.begin());
        m_held.push_back(HeldCopy{source, source->m_version, sx, sy, written, ty, written.bottom});
    }
    return kDDOk;
}

}  // namespace host
