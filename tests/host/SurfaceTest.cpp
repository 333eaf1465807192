#include "host/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using host::Rect;
using host::Surface;

std::unique_ptr<Surface> Filled(int width, int height, uint32_t base) {
    auto surface = Surface::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface->Row(y)[x] = base + static_cast<uint32_t>(y * width + x);
    return surface;
}

TEST(SurfaceTest, CreateIsZeroedAndRefusesImpossibleSizes) {
    auto surface = Surface::Create(3, 2);
    ASSERT_NE(nullptr, surface);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0u, surface->Pixels()[i]);
    EXPECT_EQ(12, surface->PitchBytes());
    EXPECT_EQ(nullptr, Surface::Create(0, 5));
    EXPECT_EQ(nullptr, Surface::Create(5, -1));
    EXPECT_EQ(nullptr, Surface::Create(Surface::kMaxSide + 1, 1));
}

TEST(SurfaceTest, KeyedBlitComparesTheLow24BitsOnly) {
    auto source = Surface::Create(3, 1);
    source->Row(0)[0] = 0xFF000000;  // black with a top byte: still the key
    source->Row(0)[1] = 0x00000001;
    source->Row(0)[2] = 0x00000000;
    ASSERT_EQ(host::kDDOk, source->SetColorKey(0xAA000000, 0xAA000000));
    auto target = Surface::Create(3, 1);
    target->Fill(0x00777777);
    ASSERT_EQ(host::kDDOk,
              target->BltFast(0, 0, source.get(), nullptr, host::kBltFastSrcColorKey | host::kBltFastWait));
    EXPECT_EQ(0x00777777u, target->Row(0)[0]);
    EXPECT_EQ(0x00000001u, target->Row(0)[1]);
    EXPECT_EQ(0x00777777u, target->Row(0)[2]);

    // Without the flag every pixel is copied, its fourth byte too.
    ASSERT_EQ(host::kDDOk, target->BltFast(0, 0, source.get(), nullptr, host::kBltFastNoColorKey));
    EXPECT_EQ(0xFF000000u, target->Row(0)[0]);
}

TEST(SurfaceTest, SourceRectangleOutsideTheSourceIsRefused) {
    auto source = Filled(4, 4, 1);
    auto target = Surface::Create(8, 8);
    const Rect cases[] = {{0, 0, 5, 4}, {-1, 0, 2, 2}, {0, 2, 4, 5}, {2, 0, 2, 4}, {3, 3, 1, 1}};
    for (const Rect& rect : cases) {
        EXPECT_EQ(host::kDDErrInvalidRect, target->BltFast(0, 0, source.get(), &rect, 0))
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(0u, target->Pixels()[i]);
}

TEST(SurfaceTest, DestinationIsClipped) {
    auto source = Filled(4, 4, 100);
    auto target = Surface::Create(5, 5);
    // Up and left off the target: the source's lower right part lands at the corner.
    ASSERT_EQ(host::kDDOk, target->BltFast(-2, -3, source.get(), nullptr, 0));
    EXPECT_EQ(100u + 3 * 4 + 2, target->Row(0)[0]);
    EXPECT_EQ(100u + 3 * 4 + 3, target->Row(0)[1]);
    EXPECT_EQ(0u, target->Row(0)[2]);
    EXPECT_EQ(0u, target->Row(1)[0]);

    // Down and right off the target.
    ASSERT_EQ(host::kDDOk, target->BltFast(3, 4, source.get(), nullptr, 0));
    EXPECT_EQ(100u, target->Row(4)[3]);
    EXPECT_EQ(101u, target->Row(4)[4]);

    // Entirely outside: nothing drawn, not an error.
    EXPECT_EQ(host::kDDOk, target->BltFast(5, 0, source.get(), nullptr, 0));
    EXPECT_EQ(host::kDDOk, target->BltFast(-100000, 0x7FFFFFF0, source.get(), nullptr, 0));
}

TEST(SurfaceTest, OverlappingCopyWithinOneSurface) {
    auto surface = Filled(4, 1, 1);
    const Rect rect{0, 0, 3, 1};
    ASSERT_EQ(host::kDDOk, surface->BltFast(1, 0, surface.get(), &rect, 0));
    EXPECT_EQ(1u, surface->Row(0)[0]);
    EXPECT_EQ(1u, surface->Row(0)[1]);
    EXPECT_EQ(2u, surface->Row(0)[2]);
    EXPECT_EQ(3u, surface->Row(0)[3]);
}

// Whether every pixel of `rect` lies in some rectangle of the list.
bool Covers(const host::ChangeList& list, const Rect& rect) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            bool found = false;
            for (const Rect& r : list)
                found = found || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            if (!found) return false;
        }
    return true;
}

int64_t TotalArea(const host::ChangeList& list) {
    int64_t area = 0;
    for (const Rect& r : list) area += int64_t{r.right - r.left} * (r.bottom - r.top);
    return area;
}

TEST(ChangeListTest, CoversWhatWasAddedWithinItsLength) {
    host::ChangeList list;
    list.Add(Rect{5, 5, 5, 9});  // empty
    list.Add(Rect{9, 9, 3, 3});  // inside out
    EXPECT_TRUE(list.Empty());

    list.Add(Rect{0, 0, 10, 10});
    list.Add(Rect{2, 2, 4, 4});  // inside: nothing new
    EXPECT_EQ(list.Count(), 1);
    list.Add(Rect{10, 0, 20, 10});  // beside it: one rectangle, no larger than the two
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(TotalArea(list), 200);
    list.Add(Rect{100, 100, 110, 110});  // far away: a rectangle of its own
    EXPECT_EQ(list.Count(), 2);

    // Many small scattered ones: still covered, the list bounded.
    std::vector<Rect> added;
    for (int i = 0; i < 200; ++i) {
        const Rect r{(i * 37) % 700, (i * 53) % 500, (i * 37) % 700 + 1 + i % 9, (i * 53) % 500 + 1 + i % 7};
        added.push_back(r);
        list.Add(r);
        ASSERT_LE(list.Count(), host::ChangeList::kMaxRects);
    }
    for (const Rect& r : added) EXPECT_TRUE(Covers(list, r));
    EXPECT_TRUE(Covers(list, Rect{0, 0, 20, 10}));
}

TEST(SurfaceTest, RecordedChangesAreWhatTheCallsMayWrite) {
    auto target = Surface::Create(20, 10);
    auto source = Filled(4, 4, 1);
    target->BltFast(1, 1, source.get(), nullptr, 0);
    EXPECT_TRUE(target->Changes().Empty());  // not recording yet

    target->RecordChanges(true);
    target->BltFast(18, 8, source.get(), nullptr, 0);  // clipped to the surface
    ASSERT_EQ(target->Changes().Count(), 1);
    const Rect clipped = *target->Changes().begin();
    EXPECT_EQ(clipped.left, 18);
    EXPECT_EQ(clipped.top, 8);
    EXPECT_EQ(clipped.right, 20);
    EXPECT_EQ(clipped.bottom, 10);

    target->ClearChanges();
    void* bits = nullptr;
    int pitch = 0;
    const Rect read{};
    target->Lock(&bits, &pitch, &read);  // a lock for reading writes nothing
    target->Unlock();
    EXPECT_TRUE(target->Changes().Empty());
    target->RecordChanges(false);
    target->Fill(0);  // while off: not recorded
    target->RecordChanges(true);
    EXPECT_TRUE(target->Changes().Empty());
    target->Lock(&bits, &pitch);  // a plain lock may write everywhere
    target->Unlock();
    EXPECT_TRUE(Covers(target->Changes(), Rect{0, 0, 20, 10}));
}

// The back buffer's write tracking sees every write, whether the renderer records its changes at
// that moment or not, and keeps its own list apart from the recorded changes.
TEST(SurfaceTest, WriteTrackingSeesWritesWithRecordingOff) {
    auto source = Filled(4, 4, 1);
    auto target = Surface::Create(100, 100);
    target->BltFast(0, 0, source.get(), nullptr, 0);
    EXPECT_TRUE(target->Writes().Empty()) << "off until turned on";

    target->TrackWrites(true);
    target->BltFast(10, 20, source.get(), nullptr, 0);
    void* bits = nullptr;
    int pitch = 0;
    const Rect locked{50, 50, 60, 55};
    ASSERT_EQ(host::kDDOk, target->Lock(&bits, &pitch, &locked));
    target->Unlock();
    const Rect read{};
    ASSERT_EQ(host::kDDOk, target->Lock(&bits, &pitch, &read));  // a lock for reading writes nothing
    target->Unlock();
    target->NoteChange(Rect{95, 95, 120, 120});         // cut to the surface
    target->BltFast(-2, 98, source.get(), nullptr, 0);  // clipped
    EXPECT_TRUE(target->Changes().Empty()) << "recording stays off";
    EXPECT_EQ(target->Writes().Area(), 16 + 50 + 25 + 4);

    // Recording on as well: both lists see the write; clearing one leaves the other.
    target->RecordChanges(true);
    target->BltFast(30, 30, source.get(), nullptr, 0);
    EXPECT_EQ(target->Changes().Area(), 16);
    EXPECT_EQ(target->Writes().Area(), 16 + 50 + 25 + 4 + 16);
    target->ClearChanges();
    EXPECT_EQ(target->Writes().Area(), 16 + 50 + 25 + 4 + 16);
    target->ClearWrites();
    EXPECT_TRUE(target->Writes().Empty());

    // A fill writes everything, and nothing added after it widens the list.
    target->RecordChanges(false);
    target->Fill(0);
    target->BltFast(0, 0, source.get(), nullptr, 0);
    ASSERT_EQ(target->Writes().Count(), 1);
    EXPECT_EQ(target->Writes().Area(), 100 * 100);
}

// What a surface shows, drawn the plain way: every call writes at once, all it names.
struct Plain {
    int width, height;
    std::vector<uint32_t> pixels;
    Plain(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    void Copy(int x, int y, const Surface& source, const Rect& from, bool keyed) {
        for (int sy = from.top; sy < from.bottom; ++sy)
            for (int sx = from.left; sx < from.right; ++sx) {
                const int tx = x + sx - from.left, ty = y + sy - from.top;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                const uint32_t pixel = source.Row(sy)[sx];
                if (keyed && source.HasColorKey() && (pixel & 0xFFFFFF) == source.ColorKey()) continue;
                pixels[static_cast<size_t>(ty) * width + tx] = pixel;
            }
    }
};

// A drawing deferred on a surface, copies made again the same, and every other call mixed at
// random leave the surface showing, at every look, what drawing each call at once shows; what it
// lists as written covers every pixel that changed since the last look.
TEST(SurfaceTest, DeferredDrawingAndRepeatedCopiesShowWhatPlainDrawingShows) {
    constexpr int kW = 48, kH = 40;
    uint32_t seed = 2027;
    auto next = [&seed](uint32_t n) { return ((seed = seed * 1103515245u + 12345u) >> 8) % n; };
    auto layer = Filled(kW, kH, 0x100000);
    layer->SetColorKey(0x100007, 0x100007);  // a few of its pixels let the old picture through
    for (int i = 0; i < 300; ++i) layer->Row(static_cast<int>(next(kH)))[next(kW)] = 0x100007;
    std::unique_ptr<Surface> sources[3] = {Filled(12, 6, 0x200000), Filled(9, 9, 0x300000),
                                           Filled(20, 4, 0x400000)};
    sources[2]->SetColorKey(0x400003, 0x400003);  // copied with its key or without
    const int places[][2] = {{4, 4}, {10, 7}, {30, 30}, {-3, 20}, {40, 36}};  // few, so copies repeat

    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto surface = Surface::Create(kW, kH);
        Plain plain(kW, kH);
        surface->TrackWrites(true);
        std::vector<uint32_t> looked(plain.pixels);
        Surface::Deferred owed;
        for (int step = 0; step < 60; ++step) {
            switch (next(8)) {
                case 0: {  // the layer, owed in a few rectangles
                    host::ChangeList region;
                    for (uint32_t n = 1 + next(3); n > 0; --n) {
                        const int x = static_cast<int>(next(kW)), y = static_cast<int>(next(kH));
                        region.Add(Rect{x, y, x + 1 + static_cast<int>(next(30)),
                                        y + 1 + static_cast<int>(next(30))});
                    }
                    Surface* on = surface.get();
                    const Surface* from = layer.get();
                    owed = surface->Defer(region, [on, from](const Rect& part) {
                        on->BltFast(part.left, part.top, from, &part, host::kBltFastSrcColorKey);
                    });
                    for (const Rect& rect : region) {
                        const Rect part = host::Intersection(rect, Rect{0, 0, kW, kH});
                        if (part.right > part.left && part.bottom > part.top)
                            plain.Copy(part.left, part.top, *layer, part, true);
                    }
                    break;
                }
                case 1:
                case 2:
                case 3: {  // a copy, with or without its key
                    const Surface& source = *sources[next(3)];
                    const auto& place = places[next(5)];
                    const bool keyed = next(2) == 0;
                    const Rect whole{0, 0, source.Width(), source.Height()};
                    surface->BltFast(place[0], place[1], &source, nullptr,
                                     keyed ? host::kBltFastSrcColorKey : 0);
                    plain.Copy(place[0], place[1], source, whole, keyed);
                    break;
                }
                case 4: {  // a pixel written through a lock, often where the copies go
                    const auto& place = places[next(5)];
                    const bool near = next(2) == 0;
                    const int x = near ? std::clamp(place[0] + static_cast<int>(next(9)), 0, kW - 1)
                                       : static_cast<int>(next(kW));
                    const int y = near ? std::clamp(place[1] + static_cast<int>(next(4)), 0, kH - 1)
                                       : static_cast<int>(next(kH));
                    const Rect area{x, y, x + 1, y + 1};
                    void* bits = nullptr;
                    int pitch = 0;
                    ASSERT_EQ(host::kDDOk, surface->Lock(&bits, &pitch, &area));
                    const uint32_t pixel = 0x500000 + next(100);
                    static_cast<uint32_t*>(bits)[y * (pitch / 4) + x] = pixel;
                    surface->Unlock();
                    plain.pixels[static_cast<size_t>(y) * kW + x] = pixel;
                    break;
                }
                case 5: {  // a source changes
                    Surface& source = *sources[next(3)];
                    source.Row(static_cast<int>(next(static_cast<uint32_t>(source.Height()))))[0] =
                        0x600000 + next(100);
                    break;
                }
                case 6:
                    if (next(6) == 0) {
                        surface->Fill(0x700000);
                        std::fill(plain.pixels.begin(), plain.pixels.end(), 0x700000u);
                    } else {
                        owed.Settle();  // as the drawer does before its drawing changes
                    }
                    break;
                default: {  // a look at everything
                    const host::ChangeList written = surface->Writes();
                    const uint32_t* shown = static_cast<const Surface&>(*surface).Pixels();
                    ASSERT_TRUE(std::equal(plain.pixels.begin(), plain.pixels.end(), shown))
                        << "step " << step;
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            const size_t i = static_cast<size_t>(y) * kW + x;
                            if (looked[i] == shown[i]) continue;
                            const bool listed =
                                std::any_of(written.begin(), written.end(), [&](const Rect& r) {
                                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                                });
                            ASSERT_TRUE(listed)
                                << "changed at " << x << "," << y << " unlisted, step " << step;
                        }
                    looked = plain.pixels;
                    surface->ClearWrites();
                    break;
                }
            }
        }
        const uint32_t* shown = static_cast<const Surface&>(*surface).Pixels();
        EXPECT_TRUE(std::equal(plain.pixels.begin(), plain.pixels.end(), shown));
    }
}

// Many small copies cut what is owed into more pieces than are worth keeping: the rest is then
// drawn at once, and the pixels stay as drawing each call at once leaves them.
TEST(SurfaceTest, ADeferredDrawingCutIntoManyPiecesShowsWhatPlainDrawingShows) {
    constexpr int kSide = 64;
    auto layer = Filled(kSide, kSide, 0x100000);
    auto dot = Filled(2, 2, 0x200000);
    for (const bool keyedDots : {false, true}) {
        SCOPED_TRACE(keyedDots ? "keyed copies" : "copies without a key");
        dot->SetColorKey(0x200001, 0x200001);
        auto surface = Surface::Create(kSide, kSide);
        Plain plain(kSide, kSide);
        host::ChangeList region;
        region.Add(Rect{0, 0, kSide, 24});  // less than half: drawn piece by piece at first
        Surface* on = surface.get();
        const Surface* from = layer.get();
        Surface::Deferred owed = surface->Defer(region, [on, from](const Rect& part) {
            on->BltFast(part.left, part.top, from, &part, host::kBltFastSrcColorKey);
        });
        plain.Copy(0, 0, *layer, Rect{0, 0, kSide, 24}, true);
        for (int i = 0; i < 40; ++i) {
            const int x = (i * 13) % (kSide - 2), y = (i * 7) % 22;
            surface->BltFast(x, y, dot.get(), nullptr, keyedDots ? host::kBltFastSrcColorKey : 0);
            plain.Copy(x, y, *dot, Rect{0, 0, 2, 2}, keyedDots);
        }
        const uint32_t* shown = static_cast<const Surface&>(*surface).Pixels();
        EXPECT_TRUE(std::equal(plain.pixels.begin(), plain.pixels.end(), shown));
    }
}

// The drawing owed is made only where it shows: not under a copy without a key that covers it, at
// once under a keyed one, and the rest when the pixels are looked at; owed over most of the
// surface, it is made whole at the first keyed copy. A handle outlives its surface harmlessly.
TEST(SurfaceTest, ADeferredDrawingIsMadeOnlyWhereItShows) {
    auto opaque = Filled(10, 20, 1);
    auto keyed = Filled(5, 5, 1);
    keyed->SetColorKey(1, 1);
    const auto areaOf = [](const std::vector<Rect>& parts) {
        int64_t area = 0;
        for (const Rect& part : parts) area += int64_t{part.right - part.left} * (part.bottom - part.top);
        return area;
    };
    for (const int owedRows : {8, 20}) {
        SCOPED_TRACE(owedRows);
        auto surface = Surface::Create(30, 20);
        std::vector<Rect> drawn;
        host::ChangeList region;
        region.Add(Rect{0, 0, 30, owedRows});
        Surface::Deferred owed =
            surface->Defer(region, [&drawn](const Rect& part) { drawn.push_back(part); });
        surface->BltFast(0, 0, opaque.get(), nullptr, 0);  // covers the left third: never drawn there
        EXPECT_TRUE(drawn.empty());
        surface->BltFast(20, 0, keyed.get(), nullptr, host::kBltFastSrcColorKey);
        const int64_t rest = 20 * owedRows;
        EXPECT_EQ(areaOf(drawn), owedRows == 20 ? rest : 25) << "at the keyed copy";
        static_cast<const Surface&>(*surface).Row(0);  // a look: all the rest
        for (const Rect& part : drawn) EXPECT_GE(part.left, 10) << "drawn under the copy that covered it";
        EXPECT_EQ(areaOf(drawn), rest);
        surface.reset();
        owed.Settle();  // the surface is gone: nothing to do
    }
}

}  // namespace
