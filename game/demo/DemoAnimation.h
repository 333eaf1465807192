#pragma once
// The small looping demonstrations of the game-choice page. Each plays one fixed script of steps:
// coloured 15 x 15 pieces (actors) appear on a grid of 16-pixel cells, are selected, move in a
// straight line at one cell per 200 ms and disappear. A step with wait 1 follows the previous step
// after more than 700 ms; steps with wait 0 follow at once, in the same update. At the end of its
// script a demonstration hides every actor and starts again; it is never reset, so it goes on where
// it stopped when the page is shown again.

#include <cstdint>
#include <memory>

#include "platform/Graphics.h"

struct DemoStep {
    int32_t actor;   // -1 ends the script
    int32_t colour;  // 0 red, 1 green, 2 yellow; read by appear only
    int32_t action;  // DemoAction
    int32_t x;       // the cell of appear, or the target of move
    int32_t y;
    int32_t wait;  // 1: waits until more than 700 ms have passed since the previous step
};

namespace DemoAction {
inline constexpr int32_t kHidden = 0;
inline constexpr int32_t kAppear = 1;
inline constexpr int32_t kSelect = 2;
inline constexpr int32_t kMove = 3;
inline constexpr int32_t kDisappear = 4;
inline constexpr int32_t kPause = 5;  // as a step: touches no actor; as a state: standing
}  // namespace DemoAction

struct DemoActor {
    int32_t colour = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t action = DemoAction::kHidden;
    uint32_t actionStart = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    int32_t frame = 0;
};

class DemoAnimation {
  public:
    static constexpr int32_t kCellPixels = 16;
    static constexpr int32_t kPieceSide = 15;
    static constexpr uint32_t kStepWaitMs = 700;
    static constexpr uint32_t kFrameMs = 200;

    // The script is not owned and must end with a step of actor -1.
    explicit DemoAnimation(const DemoStep* script);
    ~DemoAnimation();
    DemoAnimation(const DemoAnimation&) = delete;
    DemoAnimation& operator=(const DemoAnimation&) = delete;

    // Once per frame while the game-choice page is shown: applies the steps that are due, then
    // moves and ends the actors' actions.
    void Update();
    void ApplyStep(int32_t index);
    // Every visible actor at (offsetX, offsetY) plus its pixel position, as of the latest update.
    void Draw(Surface* target, int32_t offsetX, int32_t offsetY);

    int32_t StepIndex() const { return m_stepIndex; }
    int32_t StepCount() const { return m_stepCount; }
    int32_t HighestActor() const { return m_highestActor; }
    const DemoActor& Actor(int32_t index) const { return m_actors[static_cast<size_t>(index)]; }

  private:
    void UpdateActor(DemoActor& actor) const;

    int32_t m_stepIndex = 0;
    int32_t m_stepCount = 0;  // the steps before the end step
    int32_t m_highestActor = -1;
    const DemoStep* m_script = nullptr;
    std::unique_ptr<DemoActor[]> m_actors;
    uint32_t m_lastStepTime = 0;
    uint32_t m_now = 0;  // the clock reading of the latest update, which the drawing uses
};

namespace DemoScripts {
inline constexpr int32_t kCount = 4;
// The script of demonstration 0 to 3 (games 1, 3, 2 and 4); null for another index.
const DemoStep* Script(int32_t index);
}  // namespace DemoScripts

// The four demonstrations of the game-choice page, in the page's order.
extern DemoAnimation g_demoAnimations[DemoScripts::kCount];
