#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AnimationFakes.h"
#include "host/Surface.h"

namespace {

using animation_test::AnimationTest;

class Player : public AnimationTest {
  protected:
    // Advances the clock to `t` and lets the state run up to it.
    void At(uint32_t t, AnimationState& state, const char* action = "Stay") {
        clock->Set(t);
        Animations::Play("Brick", action, state);
    }
};

TEST_F(Player, FrameHoldsDelayPlusOneStepAndGotoAddsAStep) {
    AddAnimation("Brick", {{"Stay", "frame(0); frame(1); goto(0);"}});
    AnimationState state;
    const uint32_t T = 1000;
    At(T, state);
    EXPECT_EQ(state.action, 0);
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(state.commandIndex, 0);
    EXPECT_EQ(state.lastTick, T);

    // (time, frame shown, next command) after the update at that time.
    struct Point {
        uint32_t t;
        int32_t frame;
        int32_t command;
    };
    const std::vector<Point> expected = {{T + 5, 0, 1},  {T + 30, 0, 1}, {T + 35, 1, 2},  {T + 65, 1, 2},
                                         {T + 70, 1, 0}, {T + 75, 0, 1}, {T + 105, 0, 1}, {T + 110, 1, 2}};
    size_t next = 0;
    for (uint32_t t = T + 5; t <= T + 110; t += 5) {
        At(t, state);
        if (next < expected.size() && expected[next].t == t) {
            SCOPED_TRACE(t - T);
            EXPECT_EQ(state.frame, expected[next].frame);
            EXPECT_EQ(state.commandIndex, expected[next].command);
            ++next;
        }
        EXPECT_EQ(state.lastTick, t);
    }
    EXPECT_EQ(next, expected.size());
}

TEST_F(Player, AnUpdateRunsEveryStepBegunAndDropsTheRest) {
    AddAnimation("Brick", {{"Stay", "frame(0); frame(1); goto(0);"}});
    AnimationState state;
    At(1000, state);
    At(1016, state);  // steps at 1000, 1005, 1010, 1015: frame(0), then the wait counts 25, 20, 15
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(state.wait, 15u);
    EXPECT_EQ(state.lastTick, 1016u);
    At(1032, state);  // 10, 5, frame(1) (5 + 30), 30: 20 ms of steps for 16 ms of time
    EXPECT_EQ(state.frame, 1);
    EXPECT_EQ(state.wait, 30u);
    At(1032, state);  // no time passed: no step
    EXPECT_EQ(state.wait, 30u);
}

TEST_F(Player, SwitchingActionKeepsTheWaitAndShowsTheFirstFrame) {
    AddAnimation("Brick", {{"Stay", "frame(0); frame(1)"}, {"Move", "frame(5); frame(6)"}});
    AnimationState state;
    At(1000, state);
    At(1010, state);  // frame(0) at 1000 (wait 30), then 25
    ASSERT_EQ(state.wait, 25u);
    At(1010, state, "Move");
    EXPECT_EQ(state.action, 1);
    EXPECT_EQ(state.frame, 5);
    EXPECT_EQ(state.commandIndex, 0);
    EXPECT_EQ(state.wait, 25u);
    At(1030, state, "Move");  // 20, 15, 10, 5: the first command has not run yet
    EXPECT_EQ(state.commandIndex, 0);
    At(1035, state, "Move");
    EXPECT_EQ(state.commandIndex, 1);
    EXPECT_EQ(state.frame, 5);
}

TEST_F(Player, EventsAndTheEndOfAnAction) {
    AddAnimation("Brick", {{"Stay", "frame(0)"}, {"Disappear", "frame(2); frame(3); event(DESTROY_END)"}});
    AnimationState state;
    At(1000, state, "Disappear");
    EXPECT_FALSE(Animations::HasEvent(state, Animations::kEventDestroyEnd));
    At(1100, state, "Disappear");
    EXPECT_EQ(state.commandIndex, -1);
    EXPECT_EQ(state.frame, 3);  // a finished state stays on its last frame
    EXPECT_TRUE(Animations::HasEvent(state, Animations::kEventDestroyEnd));
    EXPECT_FALSE(Animations::HasEvent(state, "DESTROY"));
    Animations::ClearEvent(state);
    EXPECT_FALSE(Animations::HasEvent(state, Animations::kEventDestroyEnd));

    // Asking again for the finished action changes nothing; another action and back restarts it.
    At(1200, state, "Disappear");
    EXPECT_EQ(state.commandIndex, -1);
    EXPECT_EQ(state.frame, 3);
    At(1200, state, "Stay");
    At(1200, state, "Disappear");
    EXPECT_EQ(state.commandIndex, 0);
    EXPECT_EQ(state.frame, 2);
}

TEST_F(Player, PausedStatesSwitchButDoNotAdvanceNorCatchUp) {
    AddAnimation("Brick", {{"Stay", "frame(0); frame(1); goto(0)"}, {"Move", "frame(7); frame(8)"}});
    AnimationState state;
    At(1000, state);
    At(1005, state);
    const uint32_t wait = state.wait;
    Animations::Paused = true;
    At(2000, state);
    EXPECT_EQ(state.wait, wait);
    EXPECT_EQ(state.commandIndex, 1);
    EXPECT_EQ(state.lastTick, 2000u);
    At(2000, state, "Move");
    EXPECT_EQ(state.frame, 7);
    At(3000, state, "Move");
    EXPECT_EQ(state.commandIndex, 0);
    Animations::Paused = false;
    At(3005, state, "Move");  // one step: the paused second is not made up
    EXPECT_EQ(state.commandIndex, 0);
    EXPECT_EQ(state.wait, wait - 5);
}

TEST_F(Player, GotoOutsideTheScriptFinishes) {
    for (const char* script : {"frame(0); goto(-1)", "frame(0); goto(99)", "frame(0); goto(-2147483648)"}) {
        SCOPED_TRACE(script);
        Animations::Shutdown();
        AddAnimation("Brick", {{"Stay", script}});
        AnimationState state;
        At(1000, state);
        At(1040, state);  // frame(0) at 1000, goto at 1035, past the end at 1040
        EXPECT_EQ(state.commandIndex, -1);
        EXPECT_EQ(state.frame, 0);
    }
}

TEST_F(Player, NegativeDelayStandsStill) {
    AddAnimation("Brick", {{"Stay", "frame(0); frame(1)"}}, -30);
    AnimationState state;
    At(1000, state);
    At(6000, state);
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(state.commandIndex, 1);
}

TEST_F(Player, AGotoLoopAfterALongIdleCannotStallAnUpdate) {
    // goto(1) jumps to itself without waiting: one command per step, and the steps per update are
    // capped, so a state left alone for most of the clock's range returns at once.
    AddAnimation("Brick", {{"Stay", "frame(0) goto(1)"}});
    AnimationState state;
    At(1000, state);
    At(0x7FFFFFFFu, state);
    EXPECT_EQ(state.commandIndex, 1);
    EXPECT_EQ(state.lastTick, 0x7FFFFFFFu);
    // Near the clock's wrap the steps do not run on past it either.
    At(0xFFFFFFFEu, state);
    At(0xFFFFFFFFu, state);
    EXPECT_EQ(state.lastTick, 0xFFFFFFFFu);
    At(3, state);  // the clock wrapped: lastTick > now runs nothing
    EXPECT_EQ(state.lastTick, 3u);
}

TEST_F(Player, EmptyScriptShowsFrameZeroAndFinishes) {
    AddAnimation("Brick", {{"Stay", ""}});
    AnimationState state;
    At(1000, state);
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(state.commandIndex, 0);
    At(1005, state);
    EXPECT_EQ(state.commandIndex, -1);
}

TEST_F(Player, AnActionThatDidNotCompileIsNeverStarted) {
    AddAnimation("Brick", {{"Stay", "frame(0)"}, {"Broken", "event(X)"}});
    AnimationState state;
    At(1000, state);
    At(1010, state, "Broken");  // the state is left as it was: not switched, not advanced
    EXPECT_EQ(state.action, 0);
    EXPECT_EQ(state.commandIndex, 0);
    EXPECT_EQ(state.lastTick, 1000u);
}

TEST_F(Player, NamesWhenPlayed) {
    AddAnimation("Brick", {{"Stay", "frame(1)"}, {"Move", "frame(2)"}});
    AddAnimation("Other", {{"Stay", "frame(9)"}});
    AnimationState state;
    Animations::Play(nullptr, "Stay", state);  // no animation yet: left alone
    Animations::Play("", "", state);           // an empty name is a name that matches nothing
    EXPECT_EQ(state.animation, -1);
    EXPECT_EQ(state.action, -1);

    Animations::Play("bRICK", "", state);  // bound to the animation; no action of that name
    EXPECT_EQ(state.animation, 0);
    EXPECT_EQ(state.action, -1);
    Animations::Play("bRICK", "mOVE", state);
    EXPECT_EQ(state.action, 1);
    EXPECT_EQ(state.frame, 2);
    Animations::Play(nullptr, "stay", state);  // the state's own animation
    EXPECT_EQ(state.action, 0);
    EXPECT_EQ(state.frame, 1);
}

TEST_F(Player, AnimationsDifferingInCaseBothUpdateTheState) {
    AddAnimation("Fire", {{"Stay", "frame(1)"}});
    AddAnimation("fire", {{"Burn", "frame(4)"}, {"Stay", "frame(2)"}});
    AnimationState state;
    Animations::Play("FIRE", "Stay", state);
    // The first sets action 0 of "Fire"; the second finds its own "Stay" at index 1 and starts it.
    EXPECT_EQ(state.animation, 1);
    EXPECT_EQ(state.action, 1);
    EXPECT_EQ(state.frame, 2);
}

TEST_F(Player, AStaleActionIndexOfAnotherAnimationIsNeverUsed) {
    AddAnimation("Brick", {{"Stay", "frame(0)"}, {"Move", "frame(1)"}, {"Select", "frame(2)"}});
    AddAnimation("Coin", {{"Stay", "frame(5)"}});
    AnimationState state;
    Animations::Play("Brick", "Select", state);
    Animations::Play("Coin", "Missing", state);
    EXPECT_EQ(state.animation, 1);
    EXPECT_EQ(state.action, 2);
    clock->Advance(100);
    Animations::Play(nullptr, nullptr, state);
    host::Surface* surface = nullptr;
    host::Rect rect;
    EXPECT_FALSE(Animations::GetFrame(state, &surface, &rect));
    EXPECT_EQ(state.frame, 2);
}

TEST_F(Player, GetFrameNeedsAnAnimationAndAnAction) {
    AddAnimation("Brick", {{"Stay", "frame(0) frame(1)"}});
    AnimationState state;
    host::Surface* surface = nullptr;
    host::Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(Animations::GetFrame(state, &surface, &rect));
    Animations::Play("Brick", nullptr, state);
    EXPECT_FALSE(Animations::GetFrame(state, &surface, &rect));
    Animations::Play("Brick", "Stay", state);
    clock->Advance(40);
    // Advances the state; without GIF references no rectangle is found and the outputs stay.
    EXPECT_TRUE(Animations::GetFrame(state, &surface, &rect));
    EXPECT_EQ(state.frame, 1);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
}

TEST_F(Player, ResetGivesANewState) {
    AnimationState state;
    state.animation = 3;
    state.wait = 40;
    std::strcpy(state.eventName, "BURN_END");
    state.Reset();
    EXPECT_EQ(state.animation, -1);
    EXPECT_EQ(state.action, -1);
    EXPECT_EQ(state.frame, -1);
    EXPECT_EQ(state.lastTick, 0u);
    EXPECT_EQ(state.wait, 0u);
    EXPECT_EQ(state.eventName[0], 0);
}

}  // namespace
