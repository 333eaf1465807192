// The partial redraw's rules one by one, on a small target and cache, with blits that draw nothing
// and only note, as a real blit does, the part of the target they write. Most faults in these
// rules leave the renderer's pictures right, as another rule covers for them or as they only cost
// a whole redraw or the whole cache every frame; here each one shows.
#include "engine/render/PartialRedraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Level.h"

namespace {

constexpr int kSide = 64;
const Rect kWhole{0, 0, kSide, kSide};

// Which pixels of the target a list of rectangles covers, as rows of '.' and '#'.
std::string Cover(const std::vector<Rect>& rects) {
    std::string rows(kSide * (kSide + 1), '.');
    for (int y = 0; y < kSide; ++y) rows[y * (kSide + 1) + kSide] = '\n';
    for (const Rect& r : rects)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x)
                rows[y * (kSide + 1) + x] = '#';
    return rows;
}

class PartialRedrawTest : public ::testing::Test {
  protected:
    // Where one frame drew the layer and the cache.
    struct Drawn {
        bool inPart = false;
        std::vector<Rect> layer, cache;
    };

    // One prepared frame: the layer, then the items not in the cache straight to the target, then
    // the part m_held of the cache.
    Drawn Frame(const std::vector<Rect>& straight = {}, bool layerChanged = false) {
        Drawn drawn;
        m_redraw.Prepare(m_cacheOf);
        drawn.inPart = m_redraw.StartLayer(false, true);
        if (drawn.inPart) m_redraw.DrawLayer(m_on, m_shown, layerChanged, LayerBlit(drawn));
        for (const Rect& item : straight) m_on->NoteChange(item);
        m_redraw.DrawCache(m_on, m_held, CacheBlit(drawn));
        m_on->Settle();  // the frame is shown: the target draws what it still owes
        return drawn;
    }
    std::function<void(const host::ChangeList&)> LayerBlit(Drawn& drawn) {
        return [this, &drawn](const host::ChangeList& region) {
            for (const Rect& part : region) {
                m_on->NoteChange(part);
                drawn.layer.push_back(part);
            }
        };
    }
    std::function<void(const Rect&)> CacheBlit(Drawn& drawn) {
        return [this, &drawn](const Rect& part) {
            m_on->NoteChange(part);
            drawn.cache.push_back(part);
        };
    }

    PartialRedraw m_redraw;
    std::unique_ptr<Surface> m_target = host::Surface::Create(kSide, kSide);
    std::unique_ptr<Surface> m_cache = host::Surface::Create(kSide, kSide);
    Surface* m_on = m_target.get();
    Surface* m_cacheOf = m_cache.get();
    // What the cache holds: the left part.
    Rect m_held{0, 0, 40, kSide};
    Level m_level;
    std::unique_ptr<Surface> m_shownSurface = host::Surface::Create(kSide, kSide);
    PartialRedraw::Shown m_shown{&m_level, m_shownSurface.get(), 0x00FF00FF, 1};
};

TEST_F(PartialRedrawTest, AFrameDrawsTheLayerAndTheCacheOnlyWhereSomethingChanged) {
    Drawn first = Frame();
    ASSERT_TRUE(first.inPart);
    EXPECT_EQ(Cover(first.layer), Cover({kWhole}));
    EXPECT_EQ(Cover(first.cache), Cover({m_held}));

    // Since then: something drew on the target, and an item went from the cache, outside the part
    // it holds. This frame an item goes straight to the target.
    const Rect drawnOn{10, 10, 14, 14}, erased{50, 50, 54, 54}, item{30, 30, 34, 34};
    m_target->NoteChange(drawnOn);
    m_cache->NoteChange(erased);
    Drawn second = Frame({item});
    ASSERT_TRUE(second.inPart);
    EXPECT_EQ(Cover(second.layer), Cover({drawnOn, erased}));
    // The cache goes over the item too, as a whole redraw puts it over every item drawn straight.
    EXPECT_EQ(Cover(second.cache), Cover({drawnOn, item}));

    // Only last frame's item drew since: neither what came before it nor the layer's and the
    // cache's own blits count again.
    Drawn third = Frame();
    EXPECT_EQ(Cover(third.layer), Cover({item}));
    EXPECT_EQ(Cover(third.cache), Cover({item}));

    // The frame is over: the cache it was given may be released before the next one.
    EXPECT_FALSE(m_redraw.Prepared());
    EXPECT_EQ(m_redraw.Cache(), nullptr);
}

// After a steady frame, each of these means the target may differ anywhere from what the layer and
// the cache would draw, so both go everywhere.
TEST_F(PartialRedrawTest, WhatTheyDrawOrWhereChangingDrawsThemEverywhere) {
    Level otherLevel;
    const std::unique_ptr<Surface> otherSurface = host::Surface::Create(kSide, kSide);
    const std::unique_ptr<Surface> otherTarget = host::Surface::Create(kSide, kSide);
    const std::unique_ptr<Surface> otherCache = host::Surface::Create(kSide, kSide);
    bool layerChanged = false;
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the layer's pixels changed", [&] { layerChanged = true; }},
        {"another level", [&] { m_shown.level = &otherLevel; }},
        {"another shown surface", [&] { m_shown.surface = otherSurface.get(); }},
        {"another colour key", [&] { m_shown.colorKey = 0x00123456; }},
        {"no longer keyed", [&] { m_shown.keyed = 0; }},
        // Two back buffers in turn: each records its changes, and last frame drew on the other.
        {"another target", [&] { m_on = otherTarget.get(); }},
        {"another cache", [&] { m_cacheOf = otherCache.get(); }},
        {"the target stopped recording", [&] { m_target->RecordChanges(false); }},
        {"the cache stopped recording", [&] { m_cache->RecordChanges(false); }},
    };
    for (const Case& c : cases) {
        m_redraw = PartialRedraw{};
        m_on = m_target.get();
        m_cacheOf = m_cache.get();
        m_shown = PartialRedraw::Shown{&m_level, m_shownSurface.get(), 0x00FF00FF, 1};
        layerChanged = false;
        for (Surface* surface : {m_target.get(), m_cache.get(), otherTarget.get(), otherCache.get()}) {
            surface->RecordChanges(true);
            surface->ClearChanges();
        }
        Frame();
        ASSERT_TRUE(Frame().layer.empty()) << c.what;  // steady: nothing to draw again
        c.change();
        const Drawn drawn = Frame({}, layerChanged);
        ASSERT_TRUE(drawn.inPart) << c.what;
        EXPECT_EQ(Cover(drawn.layer), Cover({kWhole})) << c.what;
        EXPECT_EQ(Cover(drawn.cache), Cover({m_held})) << c.what;
    }
}

// A frame whose layer was drawn whole, or whose items played after a layer drawn in part, puts
// the cache over all it holds: the parts that the last frame drawn in part noted say nothing
// about it.
TEST_F(PartialRedrawTest, TheCacheGoesOverAllItHoldsUnlessTheLayerWasDrawnInPartForIt) {
    const Rect item{30, 30, 34, 34};
    Frame();
    Frame({item});

    // With parallax, every layer is drawn whole.
    Drawn drawn;
    m_redraw.Prepare(m_cacheOf);
    EXPECT_FALSE(m_redraw.StartLayer(true, true));
    m_redraw.DrawCache(m_on, m_held, CacheBlit(drawn));
    EXPECT_EQ(Cover(drawn.cache), Cover({m_held}));

    // Frames whose items play after the layer: with the cache off then, the layer is drawn in
    // part; the cache switched on after it goes over all it holds.
    const auto late = [&](Surface* cache, const std::vector<Rect>& straight) {
        Drawn late;
        late.inPart = m_redraw.StartLayer(false, false);
        if (late.inPart) m_redraw.DrawLayer(m_on, m_shown, false, LayerBlit(late));
        m_redraw.PlayedLate(cache);
        for (const Rect& r : straight) m_on->NoteChange(r);
        m_redraw.DrawCache(m_on, cache ? m_held : Rect{}, CacheBlit(late));
        m_on->Settle();
        return late;
    };
    late(nullptr, {});
    late(nullptr, {item});
    drawn = late(m_cacheOf, {});
    ASSERT_TRUE(drawn.inPart);
    EXPECT_EQ(Cover(drawn.layer), Cover({item}));
    EXPECT_EQ(Cover(drawn.cache), Cover({m_held}));
}

}  // namespace
