#include "game/demo/DemoAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/pages/GameChoiceLayout.h"
#include "host/null/ManualClock.h"
#include "host/null/NullWindow.h"
#include "platform/Graphics.h"

namespace {

using namespace DemoAction;

class DemoAnimationTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &m_window));
        TheRenderer.surfaces.ReleaseAll();
    }
    void TearDown() override {
        TheRenderer.surfaces.ReleaseAll();
        Graphics::Shutdown();
    }

    // Runs the update at the given time after the start.
    void At(DemoAnimation& demo, uint32_t ms) {
        m_clock->Set(kStart + ms);
        demo.Update();
    }

    // The red appear sheet: frame f filled with kFrameColours[f].
    static constexpr uint32_t kFrameColours[3] = {0x110000, 0x220000, 0x330000};
    static void RedAppearSheet() {
        Surface* sheet = TheRenderer.CreateSurface("s_r_app", 45, 15);
        ASSERT_NE(sheet, nullptr);
        sheet->SetColorKey(0x00FF00FF, 0x00FF00FF);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 45; ++x) sheet->Row(y)[x] = kFrameColours[x / 15];
    }

    static constexpr uint32_t kStart = 50000;
    host::null::NullWindow m_window;
    host::null::ScopedManualClock m_clock{kStart};
};

TEST_F(DemoAnimationTest, AWaitingStepFollowsOnlyAfterMoreThan700Ms) {
    const DemoStep script[] = {
        {0, 0, kAppear, 2, 2, 1}, {1, 1, kAppear, 3, 3, 1}, {0, 0, kPause, 0, 0, 1}, {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    At(demo, 0);
    EXPECT_EQ(demo.Actor(0).action, kAppear);
    At(demo, 700);
    EXPECT_EQ(demo.Actor(1).action, kHidden);
    At(demo, 701);
    EXPECT_EQ(demo.Actor(1).action, kAppear);
    EXPECT_EQ(demo.Actor(1).cellX, 3);
}

TEST_F(DemoAnimationTest, StepsWithoutWaitFollowInTheSameUpdate) {
    const DemoStep script[] = {{0, 0, kAppear, 1, 1, 1}, {1, 0, kAppear, 2, 1, 1}, {2, 0, kAppear, 3, 1, 0},
                               {3, 0, kAppear, 4, 1, 0}, {0, 0, kPause, 0, 0, 1},  {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    At(demo, 0);
    At(demo, 710);
    for (int32_t actor : {1, 2, 3}) EXPECT_EQ(demo.Actor(actor).action, kAppear) << actor;
    EXPECT_EQ(demo.StepIndex(), 4);
}

TEST_F(DemoAnimationTest, AMoveOfThreeCellsArrivesJustAfter600MsAndStands) {
    const DemoStep script[] = {
        {0, 0, kAppear, 2, 2, 1}, {0, 0, kMove, 2, 5, 1}, {0, 0, kPause, 0, 0, 1}, {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    At(demo, 0);
    At(demo, 701);  // the move starts
    At(demo, 701 + 300);
    EXPECT_EQ(demo.Actor(0).pixelY, 32 + 24);
    At(demo, 701 + 600);
    EXPECT_EQ(demo.Actor(0).action, kMove);
    EXPECT_EQ(demo.Actor(0).cellY, 2);
    At(demo, 701 + 620);
    EXPECT_EQ(demo.Actor(0).cellY, 5);
    At(demo, 701 + 630);
    EXPECT_EQ(demo.Actor(0).action, kPause);
    EXPECT_EQ(demo.Actor(0).pixelY, 80);
    EXPECT_EQ(demo.Actor(0).pixelX, 32);
}

TEST_F(DemoAnimationTest, AMoveOntoItsOwnCellStandsAtOnce) {
    const DemoStep script[] = {
        {0, 0, kAppear, 4, 4, 1}, {0, 0, kMove, 4, 4, 1}, {0, 0, kPause, 0, 0, 1}, {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    At(demo, 0);
    At(demo, 701);
    EXPECT_EQ(demo.Actor(0).action, kPause);
}

TEST_F(DemoAnimationTest, DisappearingShowsTheAppearFramesBackwardsThenHides) {
    RedAppearSheet();
    const DemoStep script[] = {{0, 0, kAppear, 0, 0, 1},
                               {0, 0, kSelect, 0, 0, 1},
                               {0, 0, kDisappear, 0, 0, 1},
                               {0, 0, kPause, 0, 0, 1},
                               {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    auto target = Surface::Create(64, 64);
    At(demo, 0);
    At(demo, 701);
    At(demo, 1402);  // disappear starts
    std::vector<uint32_t> shown;
    for (uint32_t e : {0u, 250u, 450u}) {
        At(demo, 1402 + e);
        demo.Draw(target.get(), 10, 20);
        shown.push_back(target->Row(20)[10]);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{kFrameColours[2], kFrameColours[1], kFrameColours[0]}));
    At(demo, 1402 + 601);
    EXPECT_EQ(demo.Actor(0).action, kHidden);
}

TEST_F(DemoAnimationTest, StepsOutsideTheScriptAreIgnored) {
    const DemoStep script[] = {{0, 0, kAppear, 1, 1, 1}, {-1, 0, 0, 0, 0, 0}};
    DemoAnimation demo(script);
    demo.ApplyStep(-1);
    demo.ApplyStep(1);
    demo.ApplyStep(99);
    EXPECT_EQ(demo.Actor(0).action, kHidden);
}

TEST_F(DemoAnimationTest, EveryScriptRunsToItsEndAndStartsAgainWithAllHidden) {
    const int32_t highest[] = {14, 17, 13, 16};
    for (int32_t i = 0; i < DemoScripts::kCount; ++i) {
        DemoAnimation demo(DemoScripts::Script(i));
        EXPECT_EQ(demo.HighestActor(), highest[i]);
        bool wrapped = false;
        int32_t previous = 0;
        int32_t seen = 0;
        for (uint32_t ms = 0; ms < 200000 && !wrapped; ms += 10) {
            At(demo, ms);
            wrapped = demo.StepIndex() < previous;
            seen = std::max(seen, demo.StepIndex());
            previous = demo.StepIndex();
        }
        ASSERT_TRUE(wrapped) << i;
        EXPECT_EQ(seen, demo.StepCount() - 1) << i;
        for (int32_t a = 0; a <= demo.HighestActor(); ++a)
            EXPECT_EQ(demo.Actor(a).action, kHidden) << i << " " << a;
    }
}

// The game-choice page's background draws each game's panel around the cells that the page's
// layout gives its demonstration, which are the cells its script shows pieces on and moves them to.
// Run through its whole script at 10 ms a frame, every piece stays inside its panel's border line.
TEST_F(DemoAnimationTest, EveryPieceOfADemonstrationStaysInsideItsPanel) {
    for (int32_t i = 0; i < DemoScripts::kCount; ++i) {
        SCOPED_TRACE(testing::Message() << "demonstration " << i);
        const GameChoiceLayout::Demonstration& layout = GameChoiceLayout::kDemonstrations[i];
        GameChoiceLayout::Box used{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const DemoStep* step = DemoScripts::Script(i); step->actor != -1; ++step) {
            if (step->action != kAppear && step->action != kMove) continue;
            used = {std::min(used.left, step->x), std::min(used.top, step->y), std::max(used.right, step->x),
                    std::max(used.bottom, step->y)};
        }
        EXPECT_TRUE(used == layout.cells) << "the script's cells: " << used.left << ", " << used.top << " to "
                                          << used.right << ", " << used.bottom;

        const GameChoiceLayout::Box inside = GameChoiceLayout::PanelAround(
            layout, GameChoiceLayout::kPanelMargin - GameChoiceLayout::kPanelBorder);
        DemoAnimation demo(DemoScripts::Script(i));
        int32_t outside = 0;
        int32_t previous = 0;
        for (uint32_t ms = 0; ms < 200000 && demo.StepIndex() >= previous; ms += 10) {
            previous = demo.StepIndex();
            At(demo, ms);
            for (int32_t a = 0; a <= demo.HighestActor(); ++a) {
                const DemoActor& actor = demo.Actor(a);
                if (actor.action == kHidden) continue;
                const int32_t x = layout.x + actor.pixelX;
                const int32_t y = layout.y + actor.pixelY;
                if (x < inside.left || y < inside.top || x + DemoAnimation::kPieceSide > inside.right ||
                    y + DemoAnimation::kPieceSide > inside.bottom)
                    ++outside;
            }
        }
        EXPECT_GT(previous, 0) << "the script ran";
        EXPECT_EQ(outside, 0) << "pieces drawn on or past the border";
    }
}

}  // namespace
