// Loads the sprite animations of the built run folder with the game's own loader and plays every
// action the pieces start on a manual clock: each compiles, draws its frames from the AniGifs
// library into atlases, and signals the event the game waits for.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/RunFolder.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "host/Files.h"
#include "host/Surface.h"
#include "host/null/ManualClock.h"
#include "platform/Graphics.h"
#include "platform/SurfaceList.h"

namespace {

class RunFolderAnimationTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_folder::Open()) << run_folder::Path();
        ASSERT_TRUE(run_folder::LibrariesRead());
        m_oldWidth = Graphics::Width;
        Graphics::Width = 800;
        Animations::SetSurfaces(&m_surfaces);
        Engine::BaseDirectory = host::GetWorkingDirectory();
        ASSERT_TRUE(Animations::LoadAll());
        Animations::Paused = false;
    }
    void TearDown() override {
        Animations::Shutdown();
        Animations::SetSurfaces(nullptr);
        Graphics::Width = m_oldWidth;
    }

    host::null::ScopedManualClock m_clock{100000};

  private:
    SurfaceList m_list;
    SurfaceListAnimationSurfaces m_surfaces{m_list, 800};
    int m_oldWidth = 0;
};

struct PieceName {
    const char* name;
    bool bonus;
};

std::vector<PieceName> Pieces() {
    std::vector<PieceName> pieces;
    for (std::size_t kind = 1; kind < std::size(DataNames::kPieceNames); ++kind) {
        pieces.push_back({DataNames::kPieceNames[kind], kind >= DataNames::kFirstBonusKind});
    }
    for (std::size_t kind = 1; kind < std::size(DataNames::kLargeFieldPieceNames); ++kind) {
        pieces.push_back({DataNames::kLargeFieldPieceNames[kind], false});
    }
    return pieces;
}

TEST_F(RunFolderAnimationTest, EveryPieceActionCompilesPlaysItsFramesAndSignalsItsEvent) {
    for (const PieceName& piece : Pieces()) {
        SCOPED_TRACE(piece.name);
        Animation* animation = Animations::Find(piece.name);
        ASSERT_NE(animation, nullptr);
        for (const DataNames::ActionUse& use : DataNames::kPieceActions) {
            if (use.bonusesOnly && !piece.bonus) {
                continue;
            }
            SCOPED_TRACE(use.action);
            Animation::Action* action = animation->FindAction(use.action);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->compileStatus, -1);
            ASSERT_FALSE(action->commands.empty());
            for (const auto& reference : action->gifReferences) {
                EXPECT_GT(reference->GetFrameCount(), 0u) << reference->sAniGifName;
            }
            AnimationState state;
            Animations::Play(piece.name, use.action, state);
            ASSERT_GE(state.action, 0);
            EXPECT_EQ(animation->actions[static_cast<std::size_t>(state.action)].get(), action);
            bool signalled = false;
            for (int step = 0; step < 400 && !signalled; ++step) {
                m_clock->Advance(5);
                host::Surface* surface = nullptr;
                host::Rect rect{};
                ASSERT_TRUE(Animations::GetFrame(state, &surface, &rect));
                ASSERT_NE(surface, nullptr) << "no atlas for frame " << state.frame;
                EXPECT_GT(rect.right, rect.left);
                EXPECT_GT(rect.bottom, rect.top);
                signalled = use.event != nullptr && Animations::HasEvent(state, use.event);
            }
            if (use.event != nullptr) {
                EXPECT_TRUE(signalled) << "the piece would wait for " << use.event << " for ever";
            } else {
                EXPECT_EQ(state.eventName[0], '\0');
            }
        }
    }
}

// A piece leaves its rest for another action at any moment: removed, selected or activated. The
// player keeps the rest of the resting action's wait when another action starts, so the resting
// script must never wait long, or the piece would stand on its resting frame for the rest of that
// wait before its own frames begin. Every piece's resting action is left at every 5 ms of its
// first 3.5 s, and the next action's first command must run within the length of one resting frame.
TEST_F(RunFolderAnimationTest, AnActionStartedFromRestBeginsWithinAShortFrame) {
    // The slowest resting frame is a bonus's, 70 ms, and a step of 5 ms.
    constexpr int kMaxStartMs = 80;
    for (const PieceName& piece : Pieces()) {
        SCOPED_TRACE(piece.name);
        ASSERT_NE(Animations::Find(piece.name), nullptr);
        for (const DataNames::ActionUse& use : DataNames::kPieceActions) {
            if (std::strcmp(use.action, DataNames::Action::kStay) == 0 || (use.bonusesOnly && !piece.bonus)) {
                continue;
            }
            SCOPED_TRACE(use.action);
            int slowest = 0;
            int slowestAfter = 0;
            for (int restMs = 0; restMs <= 3500; restMs += 5) {
                AnimationState state;
                Animations::Play(piece.name, DataNames::Action::kStay, state);
                for (int ms = 0; ms < restMs; ms += 5) {
                    m_clock->Advance(5);
                    Animations::Play(nullptr, nullptr, state);
                }
                Animations::Play(piece.name, use.action, state);
                int started = 0;
                while (state.commandIndex == 0 && started < 5000) {
                    m_clock->Advance(5);
                    started += 5;
                    Animations::Play(nullptr, nullptr, state);
                }
                if (started > slowest) {
                    slowest = started;
                    slowestAfter = restMs;
                }
            }
            EXPECT_LE(slowest, kMaxStartMs) << "left after " << slowestAfter << " ms of rest";
        }
    }
}

}  // namespace
