#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFakes.h"
#include "host/Surface.h"

namespace {

using animation_test::AnimationTest;

class Atlas : public AnimationTest {
  protected:
    // An action "Stay" of animation `name` over the given GIFs, with dwNextDirection `direction`.
    Animation::Action& MakeAction(const std::string& name, const std::vector<std::string>& gifs,
                                  uint32_t direction) {
        Animation& animation = *Animations::GetOrCreate(name);
        animation.AddAction("Stay");
        Animation::Action& action = *animation.FindAction("Stay");
        for (const auto& gif : gifs) action.AddGif(gif);
        action.dwNextDirection = direction;
        return action;
    }
};

TEST_F(Atlas, LayoutHalvesRowsWiderThanTheScreenAndKeepsASpareRow) {
    struct Case {
        int frames, width;
        uint32_t perRow, atlasWidth, rows;
    };
    const std::vector<Case> cases = {
        {8, 100, 8, 800, 2}, {9, 100, 4, 400, 3}, {10, 90, 5, 450, 3}, {1, 800, 1, 800, 2}, {3, 7, 3, 21, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " x " << c.width);
        Animations::Shutdown();
        frames.AddGif("g", c.frames, c.width, 10);
        Animation::Action& action = MakeAction("A", {"g"}, 0);
        Animation::ANIGIF_REFERENCE& reference = *action.gifReferences[0];
        reference.CreateSurface(true);
        ASSERT_NE(reference.surface, nullptr);
        EXPECT_EQ(reference.framesPerRow, c.perRow);
        EXPECT_EQ(reference.surfaceWidth, c.atlasWidth);
        EXPECT_EQ(reference.surfaceHeight, c.rows * 10);
        EXPECT_EQ(reference.dwFrames, static_cast<uint32_t>(c.frames));
        EXPECT_EQ(reference.dwFrameSizeX, c.width);
        EXPECT_EQ(surfaceList.Find("Animation.A.Stay.Surface#1", nullptr), reference.surface);
        EXPECT_EQ(reference.surface->Width(), static_cast<int>(c.atlasWidth));
    }
}

TEST_F(Atlas, FramesAreKeyedIntoTheirCells) {
    frames.AddGif("g", 3, 4, 2);
    frames.gifs["g"][2]->Pixels32()[3] = 0x0000FF00;  // the key's colour with another top byte
    Animation::Action& action = MakeAction("A", {"g"}, 0);
    Animation::ANIGIF_REFERENCE& reference = *action.gifReferences[0];
    reference.CreateSurface(true);
    ASSERT_NE(reference.surface, nullptr);
    EXPECT_EQ(reference.cKeyColor, 0x0000FF00u);
    const uint32_t key = Bitmap::kDefaultColorKey;
    const host::Surface& atlas = *reference.surface;
    EXPECT_TRUE(atlas.HasColorKey());
    EXPECT_EQ(atlas.ColorKey(), key);
    EXPECT_EQ(atlas.Row(0)[0], key);              // frame 0's corner: transparent
    EXPECT_EQ(atlas.Row(0)[1], 0xFF000001u);      // frame 0's body
    EXPECT_EQ(atlas.Row(1)[4 + 3], 0xFF000002u);  // frame 1 in the second cell
    EXPECT_EQ(atlas.Row(0)[8], key);
    EXPECT_EQ(atlas.Row(0)[8 + 3], key);  // keyed whatever its top byte
    EXPECT_EQ(atlas.Row(2)[0], 0u);       // the spare row stays empty
}

TEST_F(Atlas, AFrameOfAnotherSizeStaysInsideItsCell) {
    frames.AddGif("g", 2, 4, 2);
    frames.gifs["g"][1] = animation_test::MakeFrame(9, 5, 0xFF123456u, 0xFF123456u);
    Animation::Action& action = MakeAction("A", {"g"}, 0);
    Animation::ANIGIF_REFERENCE& reference = *action.gifReferences[0];
    reference.CreateSurface(true);
    ASSERT_NE(reference.surface, nullptr);
    ASSERT_EQ(reference.surfaceWidth, 8u);
    EXPECT_EQ(reference.surface->Row(1)[7], 0xFF123456u);
    EXPECT_EQ(reference.surface->Row(2)[7], 0u);  // nothing spilled into the spare row
}

TEST_F(Atlas, FrameRectanglesAcrossReferencesAndDirections) {
    frames.AddGif("five", 5, 10, 20);
    frames.AddGif("three", 3, 30, 40);
    Animation::Action& action = MakeAction("A", {"five", "three"}, 8);
    struct Case {
        int32_t frame;
        int reference;  // -1: no rectangle
        host::Rect rect;
    };
    const std::vector<Case> cases = {
        {0, 0, {0, 0, 10, 20}},  {4, 0, {40, 0, 50, 20}},
        {6, 1, {30, 0, 60, 40}}, {8, -1, {}},  // equal to dwNextDirection: not reduced, and 8 frames exist
        {9, 0, {10, 0, 20, 20}},               // wraps to 1
        {7, 1, {60, 0, 90, 40}}, {-1, 1, {60, 0, 90, 40}},  // -1 is 0xFFFFFFFF mod 8 = 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        host::Surface* surface = nullptr;
        host::Rect rect{-1, -1, -1, -1};
        const bool found = action.GetFrameRect(c.frame, &surface, &rect);
        EXPECT_EQ(found, c.reference >= 0);
        if (c.reference < 0) {
            EXPECT_EQ(surface, nullptr);
            EXPECT_EQ(rect.left, -1);
            continue;
        }
        EXPECT_EQ(surface, action.gifReferences[static_cast<size_t>(c.reference)]->surface);
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
    // Without a direction size nothing wraps and nothing divides by zero.
    action.dwNextDirection = 0;
    EXPECT_TRUE(action.GetFrameRect(7, nullptr, nullptr));
    EXPECT_FALSE(action.GetFrameRect(9, nullptr, nullptr));
}

TEST_F(Atlas, FramesPerRowShapeTheCells) {
    frames.AddGif("g", 9, 100, 10);  // 4 per row
    Animation::Action& action = MakeAction("A", {"g"}, 0);
    host::Rect rect;
    ASSERT_TRUE(action.GetFrameRect(6, nullptr, &rect));
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 10);
    ASSERT_TRUE(action.GetFrameRect(8, nullptr, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 20);
}

TEST_F(Atlas, AMissingGifOrAnAtlasTooWideIsLoggedOnceAndYieldsNoFrames) {
    frames.AddGif("wide", 2, 801, 10);
    frames.gifs["empty"];  // an object without frames
    Animation::Action& action = MakeAction("A", {"missing", "wide", "empty"}, 0);
    for (auto& reference : action.gifReferences) reference->dwFrames = 5;  // the file's provisional counts
    const int asked = frames.requests["missing"];
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(action.GetFrameRect(0, nullptr, nullptr));
        AnimationState state;
        Animations::Play("A", "Stay", state);
    }
    EXPECT_EQ(frames.requests["missing"], asked + 1);
    EXPECT_EQ(frames.requests["wide"], 1);
    EXPECT_EQ(Count("CreateSurface( missing ). No frames"), 1);
    EXPECT_EQ(Count("CreateSurface( empty ). No frames"), 1);
    EXPECT_EQ(Count("CreateSurface( wide ). Atlas not created"), 1);
    EXPECT_EQ(Count("wider than screen"), 1);
    for (auto& reference : action.gifReferences) {
        EXPECT_EQ(reference->surface, nullptr);
        EXPECT_EQ(reference->dwFrames, 0u);
    }
    // Reading the animations again tries again.
    Animations::Shutdown();
    Animation::Action& again = MakeAction("A", {"missing"}, 0);
    again.GetFrameRect(0, nullptr, nullptr);
    EXPECT_EQ(Count("CreateSurface( missing ). No frames"), 2);
}

TEST_F(Atlas, PlayingAnActionByNameBuildsItsAtlases) {
    frames.AddGif("g", 2, 4, 4);
    Animation& animation = AddAnimation("A", {{"Stay", ""}});
    animation.actions[0]->AddGif("g");  // also gives the default script frame(0); frame(1);
    animation.actions[0]->script = "frame(1)";
    animation.actions[0]->CompileScript();
    AnimationState state;
    Animations::Play("a", "stay", state);
    Animation::ANIGIF_REFERENCE& reference = *animation.actions[0]->gifReferences[0];
    ASSERT_NE(reference.surface, nullptr);
    host::Surface* surface = nullptr;
    host::Rect rect;
    EXPECT_TRUE(Animations::GetFrame(state, &surface, &rect));
    EXPECT_EQ(surface, reference.surface);
    EXPECT_EQ(rect.left, 4);
    EXPECT_EQ(rect.right, 8);
}

TEST_F(Atlas, AnimationsDifferingOnlyInCaseKeepTheirOwnAtlases) {
    frames.AddGif("red", 2, 4, 4);
    frames.AddGif("blue", 2, 4, 4);
    Animation::Action& upper = MakeAction("Fire", {"red"}, 0);
    Animation::Action& lower = MakeAction("fire", {"blue"}, 0);
    EXPECT_EQ(upper.gifReferences[0]->surfaceName, "Animation.Fire.Stay.Surface#1");
    EXPECT_EQ(lower.gifReferences[0]->surfaceName, "Animation.fire.Stay.Surface#1~2");
    host::Surface* first = nullptr;
    host::Surface* second = nullptr;
    ASSERT_TRUE(upper.GetFrameRect(0, &first, nullptr));
    ASSERT_TRUE(lower.GetFrameRect(0, &second, nullptr));
    EXPECT_NE(first, second);
    EXPECT_EQ(surfaceList.Entries().size(), 2u);
    EXPECT_EQ(first->Row(1)[1], 0xFF000001u);  // still alive and drawable
}

TEST_F(Atlas, ReleasingAtlases) {
    frames.AddGif("g", 2, 4, 4);
    Animation::Action& action = MakeAction("A", {"g"}, 0);
    action.LoadSurfaces(true);
    ASSERT_EQ(surfaceList.Entries().size(), 1u);
    action.LoadSurfaces(false);
    EXPECT_EQ(surfaceList.Entries().size(), 0u);
    EXPECT_EQ(action.gifReferences[0]->surface, nullptr);
    EXPECT_EQ(action.gifReferences[0]->dwFrames, 0u);

    // The renderer may release its whole list before the animations are deleted.
    action.LoadSurfaces(true);
    surfaceList.ReleaseAll();
    frames.AddGif("other", 1, 4, 4);
    Animation::Action& other = MakeAction("B", {"other"}, 0);
    other.LoadSurfaces(true);
    Animations::Shutdown();
    EXPECT_TRUE(surfaceList.Entries().empty());
}

TEST_F(Atlas, VariablesByName) {
    Animation::Action action("Stay");
    std::string value = "12";
    EXPECT_TRUE(action.Access("dwNextDirection", &value, true));
    EXPECT_EQ(action.dwNextDirection, 12u);
    value = "K";
    EXPECT_TRUE(action.SetVariable("sBindedKey", "Q"));
    EXPECT_EQ(action.sBindedKey, "Q");
    EXPECT_TRUE(action.Access("nPivotY", &value, false));
    EXPECT_EQ(value, "-1");
    EXPECT_TRUE(action.SetVariable("sName", "Move"));  // the Object's variables
    EXPECT_FALSE(action.SetVariable("nNothing", "1"));
    EXPECT_EQ(Count("Variable 'nNothing' not found for class Object\n"), 1);
    EXPECT_EQ(Count("Variable 'nNothing' not found for class Animation::Action\n"), 1);

    Animation::ANIGIF_REFERENCE reference("S", "g", true, false);
    EXPECT_EQ(reference.bFlipX, 1);
    EXPECT_TRUE(reference.SetVariable("dwFrameSizeX", "33"));
    EXPECT_EQ(reference.dwFrameSizeX, 33);
    EXPECT_TRUE(reference.Access("sAniGifName", &value, false));
    EXPECT_EQ(value, "g");
    EXPECT_FALSE(reference.SetVariable("sName", "x"));
    EXPECT_EQ(Count("Variable 'sName' not found for class Animation::ANIGIF_REFERENCE\n"), 1);
    std::vector<VariableDecl> list;
    reference.Describe(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, "sAniGifName");
    EXPECT_EQ(list[5].name, "dwFrameSizeY");
}

}  // namespace
