#include "host/Surface.h"

#include <gtest/gtest.h>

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

}  // namespace
