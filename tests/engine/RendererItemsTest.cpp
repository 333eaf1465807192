// Items drawn with their animation frames over the layers, the item cache, sprite sheets, the
// cursor, clipped blits and the release of every surface.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GifEdits.h"
#include "RendererFixture.h"
#include "engine/scene/Engine.h"
#include "tools/imagegen/GifWriter.h"

using library_fixture::Tga24;
using renderer_fixture::RendererTest;

namespace {

// Palette: 0 black (the key: every sprite's top-left pixel), 1 red, 2 green, 3 blue.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A GIF of `count` frames of w x h, frame i of colour index 1 + i % 3 with a black top-left pixel.
std::string Sprite(int w, int h, int count) {
    ImageGen::GifFile file;
    file.width = w;
    file.height = h;
    file.palette = kPalette;
    for (int i = 0; i < count; ++i) {
        ImageGen::GifImage image;
        image.width = w;
        image.height = h;
        image.indexes.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(1 + i % 3));
        image.indexes[0] = 0;
        file.images.push_back(image);
    }
    const std::vector<uint8_t> bytes = ImageGen::WriteGif(file);
    return std::string(bytes.begin(), bytes.end());
}

class RendererItemsTest : public RendererTest {
  protected:
    void SetUp() override {
        RendererTest::SetUp();
        Put("AniGifs", "ball.gif", Sprite(4, 4, 2));
        Put("AniGifs", "wide.gif", Sprite(100, 2, 1));
        Put("AniGifs", "kursor.gif", Sprite(3, 3, 1));
        Put("AniGifs", "strip.gif", Sprite(100, 50, 10));
        Put("AniGifs", "huge.gif", Sprite(801, 1, 1));
        // Three frames whose records are whole, the second image's codes ending at once.
        const std::string three = Sprite(4, 4, 3);
        const std::vector<uint8_t> cracked =
            testing_support::EndCodeFirst(std::vector<uint8_t>(three.begin(), three.end()), 1);
        ASSERT_FALSE(cracked.empty());
        Put("AniGifs", "cracked.gif", std::string(cracked.begin(), cracked.end()));
        Put("Background", "grey.tga", Tga24(8, 8, 0x808080));
        Put("Item", "ball.item", "[item]\nsAnimation = ball\nsActionOnIdle = Stay\n");
        Put("Item", "wide.item", "[item]\nsAnimation = wide\nsActionOnIdle = Stay\n");
        Put("Item", "cracked.item", "[item]\nsAnimation = cracked\nsActionOnIdle = Stay\n");
        std::string gifs = "[data]\n";
        std::string objects = "[groups]\nname1 = g\n[objects]\n";
        const char* names[] = {"ball", "wide", "kursor", "strip", "huge", "cracked"};
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i + 1);
            gifs += "data" + n + " = " + names[i] + ".gif,4,4\n";
            objects +=
                "name" + n + " = " + names[i] + "\ngroup" + n + " = g\ndata" + n + " = " + names[i] + "\n";
        }
        Libraries(
            "",
            "[data]\ndata1 = grey.tga,8,8\n[groups]\nname1 = g\n[objects]\nname1 = grey\ngroup1 = g\n"
            "data1 = grey\n",
            gifs + objects,
            "[data]\ndata1 = ball.item\ndata2 = wide.item\ndata3 = cracked.item\n[groups]\nname1 = g\n"
            "[objects]\nname1 = ball\ngroup1 = g\ndata1 = ball\nname2 = wide\ngroup2 = g\ndata2 = wide\n"
            "name3 = cracked\ngroup3 = g\ndata3 = cracked\n");
        MakeAnimation("ball");
        MakeAnimation("wide");

        m_level = MakeLevel(0, "Page", 800, 600);
        m_level->backgroundName = "grey";
        MakeCurrent(m_level);
        TheRenderer.OnSceneChanged(m_level);
    }

    // An animation of one action "Stay" over the GIF of the same name: each frame shown 1000 ms.
    static void MakeAnimation(const std::string& name) {
        Animation* animation = Animations::GetOrCreate(name);
        animation->AddAction("Stay");
        Animation::Action* action = animation->FindAction("Stay");
        action->AddGif(name);
        action->nPivotX = 0;
        action->nPivotY = 0;
        action->dwPlayingDelay = 1000;
        action->script = "frame(0);frame(1);goto(0);";
        ASSERT_TRUE(action->CompileScript());
    }

    Item* AddItem(const std::string& type, float x, float y, int drawOrder = 0) {
        auto* item = new Item;
        item->sType = type;
        item->vPosition = Vector2(x, y);
        item->drawOrder = drawOrder;
        m_level->items.push_back(item);
        return item;
    }

    static void Frame() {
        TheRenderer.DrawLayers(Graphics::BackBuffer);
        TheRenderer.DrawItems(Graphics::BackBuffer);
    }

    // A level of the grey background, and a 6 x 6 marker to draw over it.
    Level* GreyLevel(int column, const std::string& name, float width, float height) {
        Level* level = MakeLevel(column, name, width, height);
        level->backgroundName = "grey";
        return level;
    }
    static std::unique_ptr<Surface> Marker() {
        std::unique_ptr<Surface> marker = host::Surface::Create(6, 6);
        marker->Fill(0x00C0FFEE);
        return marker;
    }

    // The start of one run of frames compared with another: no items, the clock at 1000 ms, the
    // back buffer filled and not recording, the cache as asked and cleared, the camera at 0, the
    // level current with its layer built.
    void StartRun(Level* level, bool cache) {
        for (Object* item : level->items) delete item;
        level->items.clear();
        m_clock->Set(1000);
        Surface* back = Graphics::BackBuffer;
        back->RecordChanges(false);
        back->Fill(0x00203040);
        back->ClearChanges();
        TheRenderer.useItemCache = cache;
        TheRenderer.itemCacheDirty = 1;
        TheRenderer.cameraX = 0;
        MakeCurrent(level);
        TheRenderer.OnSceneChanged(level);
        m_level = level;
    }

    using Frames = std::vector<std::vector<uint32_t>>;
    // One frame on the back buffer, kept in `frames`: prepared as the engine draws it, or else
    // drawn whole, as a target that does not record its changes is.
    static void RedrawFrame(bool prepared, Frames& frames) {
        Surface* back = Graphics::BackBuffer;
        if (prepared)
            TheRenderer.PrepareItems();
        else
            back->RecordChanges(false);
        TheRenderer.DrawLayers(back);
        TheRenderer.DrawItems(back);
        frames.emplace_back(back->Pixels(), back->Pixels() + 800 * 600);
    }
    static void ExpectSameFrames(const Frames& whole, const Frames& redrawn, const std::string& what) {
        ASSERT_EQ(whole.size(), redrawn.size());
        for (size_t frame = 0; frame < whole.size(); ++frame) {
            const std::vector<uint32_t>& w = whole[frame];
            const auto [a, b] = std::mismatch(w.begin(), w.end(), redrawn[frame].begin());
            EXPECT_TRUE(a == w.end()) << what << ": frame " << frame << ", pixel " << (a - w.begin()) << ": "
                                      << std::hex << *a << " against " << *b;
        }
    }

    host::null::ScopedManualClock m_clock{1000};
    Level* m_level = nullptr;
};

TEST_F(RendererItemsTest, ItemsShowTheirAnimationFramesOverTheLayers) {
    AddItem("Item.ball", 10, 10);
    Frame();
    EXPECT_EQ(Screen(10, 10), 0x808080u);  // the key pixel shows the layer
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);  // frame 0
    EXPECT_EQ(Screen(14, 14), 0x808080u);
    m_clock->Advance(1500);
    Frame();
    EXPECT_EQ(Screen(11, 11), 0x00FF00u);  // frame 1
}

TEST_F(RendererItemsTest, AGifDamagedAfterItsFirstFrameStaysOnItsFirstFrame) {
    // The action's script is made from the GIF's frame count, which is what decodes: one frame.
    Animation* animation = Animations::GetOrCreate("cracked");
    animation->AddAction("Stay");
    Animation::Action* action = animation->FindAction("Stay");
    action->dwPlayingDelay = 50;
    action->AddGif("cracked");
    EXPECT_EQ(action->script, "frame(0);\r\n");
    EXPECT_EQ(action->gifReferences.front()->GetFrameCount(), 1u);

    AddItem("Item.cracked", 10, 10);
    for (int frame = 0; frame <= 50; ++frame) {
        Frame();
        ASSERT_EQ(Screen(11, 11), 0xFF0000u) << "at " << frame * 20 << " ms";
        m_clock->Advance(20);
    }
    EXPECT_EQ(Logged("No frame"), 0);
}

TEST_F(RendererItemsTest, DrawOrderDecidesWhichItemIsOnTop) {
    AddItem("Item.ball", 10, 10, 5);
    Frame();
    m_clock->Advance(1500);
    // Later in the list but lower in order: drawn first, at frame 0 (red), under the green one.
    AddItem("Item.ball", 12, 12, 1);
    Frame();
    EXPECT_EQ(Screen(13, 13), 0x00FF00u);
    EXPECT_EQ(Screen(15, 15), 0xFF0000u);
}

TEST_F(RendererItemsTest, HoldingTDrawsNoItemAndPlaysNothing) {
    Item* item = AddItem("Item.ball", 10, 10);
    Input::KeyDown[Renderer::kKeyHideItems] = 0x80;
    Frame();
    EXPECT_EQ(Screen(11, 11), 0x808080u);
    EXPECT_EQ(item->animState.animation, -1);
    Input::KeyDown[Renderer::kKeyHideItems] = 0;
    Frame();
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
}

TEST_F(RendererItemsTest, InvisibleItemsAreSkippedUnlessAskedFor) {
    AddItem("Item.ball", 10, 10)->bVisible = 0;
    AddItem("Item.ball", 20, 10)->bActive = 0;
    Frame();
    EXPECT_EQ(Screen(11, 11), 0x808080u);
    EXPECT_EQ(Screen(21, 11), 0x808080u);
    TheRenderer.bRenderInvisible = 1;
    Frame();
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
    EXPECT_EQ(Screen(21, 11), 0xFF0000u);
}

TEST_F(RendererItemsTest, ItemsAreClippedAtTheScreenEdges) {
    AddItem("Item.ball", -2, -2);
    AddItem("Item.ball", 798, 598);
    AddItem("Item.ball", 5000, -7000);
    Frame();
    EXPECT_EQ(Screen(0, 0), 0xFF0000u);
    EXPECT_EQ(Screen(1, 1), 0xFF0000u);
    EXPECT_EQ(Screen(2, 2), 0x808080u);
    EXPECT_EQ(Screen(798, 598), 0x808080u);  // the key pixel
    EXPECT_EQ(Screen(799, 599), 0xFF0000u);
}

TEST_F(RendererItemsTest, AMissingItemIsSkippedAndReportedOnce) {
    AddItem("Item.nothing", 10, 10);
    Frame();
    Frame();
    EXPECT_EQ(Logged("DrawItems( Item.nothing ). No frame"), 1);
}

TEST_F(RendererItemsTest, TheItemCacheKeepsStillItems) {
    TheRenderer.useItemCache = 1;
    Item* item = AddItem("Item.ball", 10, 10);
    Frame();  // new: straight to the target
    Surface* cache = TheRenderer.FindSurface("itemCash", nullptr);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Row(11)[11], 0u);
    EXPECT_EQ(item->cached, 0);
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);

    Frame();  // unchanged: into the cache, shown through the cache blit
    EXPECT_EQ(item->cached, 1);
    EXPECT_EQ(cache->Row(11)[11] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);

    item->vPosition = Vector2(40, 10);  // moved: erased from the cache at its old place
    Frame();
    EXPECT_EQ(item->cached, 0);
    EXPECT_EQ(cache->Row(11)[11], 0u);
    EXPECT_EQ(Screen(11, 11), 0x808080u);
    EXPECT_EQ(Screen(41, 11), 0xFF0000u);

    // Dirty: the whole cache is cleared, bottom rows too.
    cache->Row(599)[799] = 0x00ABCDEF;
    TheRenderer.itemCacheDirty = 1;
    Frame();
    EXPECT_EQ(cache->Row(599)[799], 0u);
    EXPECT_EQ(TheRenderer.itemCacheDirty, 0);
}

TEST_F(RendererItemsTest, TheCacheShowsEveryItemDrawnIntoItUntilItIsCleared) {
    TheRenderer.useItemCache = 1;
    Item* left = AddItem("Item.ball", 10, 10);
    AddItem("Item.ball", 700, 500);
    Frame();
    Frame();  // both still: in the cache, far apart
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
    EXPECT_EQ(Screen(701, 501), 0xFF0000u);
    // A hidden item keeps its picture in the cache; what no item covers shows the layer.
    left->bVisible = false;
    Graphics::BackBuffer->Fill(0x00123456);
    Frame();
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
    EXPECT_EQ(Screen(701, 501), 0xFF0000u);
    EXPECT_EQ(Screen(300, 300), 0x808080u);
    // Cleared: the hidden one is gone; the other comes back into the cache at once.
    TheRenderer.itemCacheDirty = 1;
    Frame();
    EXPECT_EQ(Screen(11, 11), 0x808080u);
    EXPECT_EQ(Screen(701, 501), 0xFF0000u);
}

TEST_F(RendererItemsTest, AWideItemLeavesNoGhostInTheCache) {
    TheRenderer.useItemCache = 1;
    Item* item = AddItem("Item.wide", 0, 300);
    Frame();
    Frame();
    Surface* cache = TheRenderer.FindSurface("itemCash", nullptr);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Row(301)[95] & 0xFFFFFF, 0xFF0000u);
    item->vPosition = Vector2(0, 400);
    Frame();
    EXPECT_EQ(cache->Row(301)[95], 0u);
    EXPECT_EQ(Screen(95, 301), 0x808080u);
}

// The engine's frame prepares the items first and then draws the layer again only where the
// back buffer may have changed. Every frame of a run through moving, animating, cached, hidden and
// cleared items, writes onto the back buffer between frames and a layer with transparent parts
// must come out as the whole redraw gives it.
TEST_F(RendererItemsTest, DrawingAgainOnlyWhereThingsChangedGivesTheWholeRedraw) {
    // Smaller than the screen: the layer is transparent at the right and bottom, where whatever
    // was drawn before stays. Wider than the screen: the camera moves once.
    Level* small = GreyLevel(1, "Small", 600, 400);
    Level* wide = GreyLevel(2, "Wide", 1600, 600);
    Surface* back = Graphics::BackBuffer;
    const std::unique_ptr<Surface> marker = Marker();
    Bitmap stamp(5, 3, 32);
    std::fill(stamp.Pixels32(), stamp.Pixels32() + 15, 0xFF445566u);

    const auto run = [&](Level* level, bool prepared) {
        StartRun(level, true);
        Item* still = AddItem("Item.ball", 10, 10);
        Item* mover = AddItem("Item.ball", 590, 100, 2);
        AddItem("Item.wide", 300, 380, 1);
        Frames frames;
        for (int frame = 0; frame < 24; ++frame) {
            // clang-format off
            switch (frame) {
            case 3: m_clock->Advance(1500); break;                // every ball shows its next frame
            case 5: still->vPosition = Vector2(40, 10); break;   // out of the cache, to a new place
            case 7: back->BltFast(200, 200, marker.get(), nullptr, 0); break;  // over the layer
            case 9: back->BltFast(700, 500, marker.get(), nullptr, 0); break;  // where it is transparent
            case 11: Input::KeyDown[Renderer::kKeyHideItems] = 0x80; break;
            case 12: Input::KeyDown[Renderer::kKeyHideItems] = 0; break;
            case 14: TheRenderer.itemCacheDirty = 1; break;
            case 15: TheRenderer.CopyImageToSurface(&stamp, back, 100, 100, false); break;
            case 17: TheRenderer.useItemCache = 0; break;
            case 19: TheRenderer.useItemCache = 1; break;
            case 21: still->bVisible = 0; break;
            case 22: TheRenderer.cameraX = 120; break;
            default: break;
            }
            // clang-format on
            // Across the layer's edge into its transparent part, leaving a trail there.
            if (frame < 16) mover->vPosition.x += 3;
            RedrawFrame(prepared, frames);
        }
        return frames;
    };
    for (Level* level : {wide, small}) {
        const Frames whole = run(level, false);
        ExpectSameFrames(whole, run(level, true), level->sName);
    }
    EXPECT_EQ(Screen(703, 503), 0xC0FFEEu);  // the marker in the transparent part stays
    EXPECT_EQ(Screen(203, 203), 0x808080u);  // the one over the layer is gone

    // What is written past the surface's recorded calls is not seen: a prepared frame leaves it.
    back->Row(300)[300] = 0x00ABCDEF;
    TheRenderer.PrepareItems();
    TheRenderer.DrawLayers(back);
    TheRenderer.DrawItems(back);
    EXPECT_EQ(Screen(300, 300), 0xABCDEFu);
}

// A moving item is drawn straight to the target and the cache goes over it after, so a still
// item in the cache stays on top of one that crosses it, whatever their draw order. A prepared
// frame must draw the cache again wherever the moving item drew, not only where the layer was
// drawn again; and once the moving one stops on the other, both show from the cache.
TEST_F(RendererItemsTest, AnItemMovingOverACachedOneComesOutAsInTheWholeRedraw) {
    struct Case {
        const char* what;
        const char* type;
        float x, y, dx, dy;
        int drawOrder;
    } cases[] = {
        {"a wide one down across it, drawn before it", "Item.wide", 180, 194, 0, 1, 0},
        {"a wide one down across it, drawn after it", "Item.wide", 180, 194, 0, 1, 9},
        {"a ball to the right across it, drawn after it", "Item.ball", 194, 201, 1, 0, 9},
        {"a ball up across it, drawn before it", "Item.ball", 201, 208, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const auto run = [&](bool prepared) {
            StartRun(m_level, true);
            Item* still = AddItem("Item.ball", 200, 200, 5);
            Item* mover = nullptr;
            Frames frames;
            for (int frame = 0; frame < 16; ++frame) {
                // Green from frame 1 on, in the cache from frame 2 on; the red one comes then.
                if (frame == 1) m_clock->Advance(1500);
                if (frame == 2) mover = AddItem(c.type, c.x, c.y, c.drawOrder);
                if (mover && frame < 10) {
                    mover->vPosition.x += c.dx;
                    mover->vPosition.y += c.dy;
                }
                RedrawFrame(prepared, frames);
            }
            EXPECT_EQ(still->cached, 1) << c.what;
            EXPECT_EQ(mover->cached, 1) << c.what;
            return frames;
        };
        const Frames whole = run(false);
        ExpectSameFrames(whole, run(true), c.what);
    }
}

// The engine's frame runs the level's draw-before callback between the layer and the items: the
// callback may draw, change the items, the cache's settings, the camera or the level, or let go
// of every surface, and the items drawn after it come out as in the whole redraw, with and
// without the item cache.
std::function<void()> s_drawBefore;
void DrawBefore(Surface*) {
    if (s_drawBefore) s_drawBefore();
}

TEST_F(RendererItemsTest, WhatTheDrawBeforeCallbackDoesShowsAsInTheWholeRedraw) {
    Level* wide = GreyLevel(2, "Wide", 1600, 600);
    Level* other = GreyLevel(1, "Other", 800, 600);
    Surface* back = Graphics::BackBuffer;
    const std::unique_ptr<Surface> marker = Marker();
    marker->Row(2)[2] = 0;  // a transparent pixel
    marker->SetColorKey(0, 0);
    Item* still = nullptr;
    struct Case {
        const char* what;
        std::function<void()> drawBefore;
    } cases[] = {
        {"draws keyed over an item",
         [&] { back->BltFast(8, 8, marker.get(), nullptr, host::kBltFastSrcColorKey); }},
        {"moves an item", [&] { still->vPosition = Vector2(60, 60); }},
        {"hides an item", [&] { still->bVisible = 0; }},
        {"adds an item", [&] { AddItem("Item.ball", 200, 200); }},
        {"removes an item",
         [&] {
             std::erase(m_level->items, still);
             delete still;
         }},
        {"switches the cache", [&] { TheRenderer.useItemCache = !TheRenderer.useItemCache; }},
        {"clears the cache", [&] { TheRenderer.itemCacheDirty = 1; }},
        {"moves the camera", [&] { TheRenderer.cameraX = 50; }},
        {"lets go of every surface", [&] { TheRenderer.ReleaseAllSurfaces(); }},
        {"changes the level",
         [&] {
             MakeCurrent(other);
             TheRenderer.OnSceneChanged(other);
         }},
    };
    wide->drawBeforeCallback = &DrawBefore;
    for (const Case& c : cases) {
        for (const bool cache : {false, true}) {
            const auto run = [&](bool whole) {
                for (Object* item : other->items) delete item;
                other->items.clear();
                StartRun(wide, cache);
                still = AddItem("Item.ball", 10, 10);
                Item* mover = AddItem("Item.wide", 300, 380, 1);
                Frames frames;
                for (int frame = 0; frame < 8; ++frame) {
                    mover->vPosition.y += 2;
                    s_drawBefore = frame == 4 ? c.drawBefore : nullptr;
                    if (whole) {
                        // The frame's steps one by one, on a target drawn whole as it does not
                        // record its changes.
                        back->RecordChanges(false);
                        TheRenderer.DrawLayers(back);
                        DrawBefore(back);
                        TheRenderer.DrawItems(back);
                    } else {
                        EXPECT_TRUE(Engine::Frame());
                    }
                    frames.emplace_back(back->Pixels(), back->Pixels() + 800 * 600);
                }
                s_drawBefore = nullptr;
                return frames;
            };
            const Frames whole = run(true);
            ExpectSameFrames(whole, run(false), std::string(c.what) + (cache ? ", with the cache" : ""));
        }
    }
    wide->drawBeforeCallback = nullptr;
}

TEST_F(RendererItemsTest, SpriteSheetsAreLaidOutInRowsOf800Pixels) {
    Surface* sheet = GetAniGifSurface("strip");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Width(), 800);
    EXPECT_EQ(sheet->Height(), 100);
    EXPECT_EQ(GetAniGifSurface("STRIP"), sheet);
    // Frame 9 (index 1 + 9 % 3 = 1, red) lies at (100, 50); frame 8 (blue) at (0, 50).
    EXPECT_EQ(sheet->Row(60)[150] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(sheet->Row(60)[50] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(sheet->Row(10)[750] & 0xFFFFFF, 0x00FF00u);                     // frame 7
    EXPECT_EQ(sheet->Row(50)[100] & 0xFFFFFF, sheet->ColorKey() & 0xFFFFFF);  // a key pixel

    EXPECT_EQ(GetAniGifSurface("huge"), nullptr);
    EXPECT_EQ(GetAniGifSurface("absent"), nullptr);
    EXPECT_EQ(GetAniGifSurface("absent"), nullptr);
    EXPECT_EQ(Logged("GetAniGifSurface( absent )"), 1);
}

TEST_F(RendererItemsTest, TheCursorIsDrawnInFullScreenOnly) {
    Frame();
    TheRenderer.DrawCursor(Graphics::BackBuffer);
    EXPECT_EQ(Screen(1, 1), 0x808080u);
    EXPECT_EQ(TheRenderer.FindSurface("kursor", nullptr), nullptr);
    Graphics::Fullscreen = 1;
    TheRenderer.DrawCursor(Graphics::BackBuffer);
    Graphics::Fullscreen = 0;
    EXPECT_EQ(Screen(0, 0), 0x808080u);  // its key pixel
    EXPECT_EQ(Screen(1, 1), 0xFF0000u);
    EXPECT_EQ(Screen(3, 3), 0x808080u);
}

TEST_F(RendererItemsTest, SurfacesAreReleasedAndMadeAgainAfterActivation) {
    TheRenderer.useItemCache = 1;
    AddItem("Item.ball", 10, 10);
    Frame();
    Frame();
    ASSERT_NE(GetAniGifSurface("kursor"), nullptr);
    ASSERT_NE(TheRenderer.FindSurface("itemCash", nullptr), nullptr);

    // What activation does: release, set up again, enter the level again.
    TheRenderer.ReleaseAllSurfaces();
    EXPECT_TRUE(TheRenderer.surfaces.Entries().empty());
    TheRenderer.Init(800, 600, Settings);
    Graphics::BackBuffer->Fill(0);
    TheRenderer.OnSceneChanged(m_level);
    Frame();
    Frame();
    EXPECT_EQ(Screen(0, 0), 0x808080u);
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
    EXPECT_NE(TheRenderer.FindSurface("itemCash", nullptr), nullptr);
    EXPECT_NE(GetAniGifSurface("kursor"), nullptr);
}

TEST_F(RendererItemsTest, DrawSurfaceClipsToTheTarget) {
    auto source = host::Surface::Create(40, 10);
    source->Fill(0x00FF0000);
    auto target = host::Surface::Create(100, 50);
    struct Case {
        int x, y;
        Rect rect;
        int firstColumn, lastColumn;  // the columns of row y (or 0) that turn red; -1: none
    } cases[] = {
        {-10, 0, {0, 0, 40, 10}, 0, 29}, {90, 5, {0, 0, 40, 10}, 90, 99}, {200, 0, {0, 0, 40, 10}, -1, -1},
        {0, 0, {30, 0, 50, 10}, -1, -1},  // a rectangle leaving the source is refused
        {5, 45, {0, 0, 40, 10}, 5, 44},
    };
    for (const Case& c : cases) {
        target->Fill(0);
        TheRenderer.DrawSurface(target.get(), c.x, c.y, source.get(), &c.rect, 0);
        const int row = std::max(c.y, 0);
        for (int x = 0; x < 100; ++x) {
            const bool red = c.firstColumn >= 0 && x >= c.firstColumn && x <= c.lastColumn;
            ASSERT_EQ(target->Row(row)[x], red ? 0x00FF0000u : 0u) << c.x << " column " << x;
        }
    }
}

TEST_F(RendererItemsTest, CopiesBetweenImagesAndSurfaces) {
    Bitmap image(3, 2, 32);
    const uint32_t pixels[] = {0xFF112233, 0x10445566, 0xFF778899, 0xFFAABBCC, 0xFFDDEEFF, 0x00000000};
    std::copy(pixels, pixels + 6, image.Pixels32());
    auto surface = host::Surface::Create(4, 4);
    ASSERT_TRUE(TheRenderer.CopyImageToSurface(&image, surface.get(), 2, 3, true));
    EXPECT_EQ(surface->Row(3)[2], 0xFF112233u);
    EXPECT_EQ(surface->Row(3)[3], image.colorKey);  // alpha below 128: the key
    EXPECT_EQ(surface->ColorKey(), image.colorKey);

    Bitmap back;
    const Rect rect{2, 3, 5, 5};  // leaves the surface at the right and bottom
    ASSERT_TRUE(TheRenderer.CopySurfaceToImage(&back, surface.get(), &rect));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.Pixels32()[0], 0xFF112233u);
    EXPECT_EQ(back.Pixels32()[2], 0u);
    EXPECT_EQ(back.colorKey, 0u);
}

}  // namespace
