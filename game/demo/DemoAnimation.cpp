#include "game/demo/DemoAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"

namespace {

constexpr int32_t kAppearFrames = 3;
constexpr int32_t kSelectFrames = 2;
constexpr const char* kAppearSheets[] = {DataNames::Sprite::kSRApp, DataNames::Sprite::kSGApp,
                                         DataNames::Sprite::kSYApp};
constexpr const char* kSelectSheets[] = {DataNames::Sprite::kSRSel, DataNames::Sprite::kSGSel,
                                         DataNames::Sprite::kSYSel};

}  // namespace

DemoAnimation::DemoAnimation(const DemoStep* script) : m_script(script) {
    if (m_script)
        for (const DemoStep* step = m_script; step->actor != -1; ++step) {
            m_highestActor = std::max(m_highestActor, step->actor);
            ++m_stepCount;
        }
    m_actors = std::make_unique<DemoActor[]>(static_cast<size_t>(m_highestActor + 1));
}

DemoAnimation::~DemoAnimation() = default;

void DemoAnimation::ApplyStep(int32_t index) {
    if (index < 0 || index >= m_stepCount) return;
    const DemoStep& step = m_script[index];
    m_lastStepTime = m_now;
    if (step.action == DemoAction::kPause || step.actor < 0 || step.actor > m_highestActor) return;
    DemoActor& actor = m_actors[static_cast<size_t>(step.actor)];
    actor.action = step.action;
    actor.actionStart = m_now;
    switch (step.action) {
        case DemoAction::kAppear:
            actor.frame = 0;
            actor.colour = step.colour;
            actor.cellX = step.x;
            actor.cellY = step.y;
            break;
        case DemoAction::kMove:
            actor.targetX = step.x;
            actor.targetY = step.y;
            break;
        case DemoAction::kDisappear:
            actor.frame = 100;
            break;
        default:
            break;
    }
}

void DemoAnimation::Update() {
    m_now = Engine::GetTime();
    if (m_stepCount == 0) return;
    // Each script holds steps that wait; a full pass of the script ends the round all the same.
    for (int32_t applied = 0; applied <= m_stepCount; ++applied) {
        const DemoStep& step = m_script[m_stepIndex];
        if (step.wait == 1 && m_now - m_lastStepTime <= kStepWaitMs) break;
        ApplyStep(m_stepIndex);
        if (++m_stepIndex >= m_stepCount) {
            m_stepIndex = 0;
            for (int32_t i = 0; i <= m_highestActor; ++i)
                m_actors[static_cast<size_t>(i)].action = DemoAction::kHidden;
        }
    }
    for (int32_t i = 0; i <= m_highestActor; ++i) UpdateActor(m_actors[static_cast<size_t>(i)]);
}

void DemoAnimation::UpdateActor(DemoActor& actor) const {
    actor.pixelX = actor.cellX * kCellPixels;
    actor.pixelY = actor.cellY * kCellPixels;
    const uint32_t elapsed = m_now - actor.actionStart;
    switch (actor.action) {
        case DemoAction::kAppear:
            if (elapsed > kAppearFrames * kFrameMs) actor.action = DemoAction::kPause;
            break;
        case DemoAction::kMove: {
            if (actor.targetX == actor.cellX && actor.targetY == actor.cellY) {
                actor.action = DemoAction::kPause;
                break;
            }
            const int64_t cx = actor.pixelX, cy = actor.pixelY;
            const int64_t dx = int64_t{actor.targetX} * kCellPixels - cx;
            const int64_t dy = int64_t{actor.targetY} * kCellPixels - cy;
            const double whole = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            const double cells = whole / kCellPixels;
            const int64_t e = elapsed;
            actor.pixelX = static_cast<int32_t>(static_cast<double>(cx) +
                                                static_cast<double>(dx * e / kFrameMs) / cells);
            actor.pixelY = static_cast<int32_t>(static_cast<double>(cy) +
                                                static_cast<double>(dy * e / kFrameMs) / cells);
            const double gx = static_cast<double>(actor.pixelX - cx),
                         gy = static_cast<double>(actor.pixelY - cy);
            if (std::sqrt(gx * gx + gy * gy) > whole) {
                actor.cellX = actor.targetX;
                actor.cellY = actor.targetY;
            }
            break;
        }
        case DemoAction::kDisappear:
            if (elapsed > kAppearFrames * kFrameMs) actor.action = DemoAction::kHidden;
            break;
        default:
            break;
    }
}

void DemoAnimation::Draw(Surface* target, int32_t offsetX, int32_t offsetY) {
    for (int32_t i = 0; i <= m_highestActor; ++i) {
        DemoActor& actor = m_actors[static_cast<size_t>(i)];
        if (actor.action < DemoAction::kAppear || actor.action > DemoAction::kPause) continue;
        if (actor.colour < 0 || actor.colour > 2) continue;
        const int32_t d = static_cast<int32_t>((m_now - actor.actionStart) / kFrameMs);
        const char* sheet = kAppearSheets[actor.colour];
        int32_t frame = kAppearFrames - 1;
        switch (actor.action) {
            case DemoAction::kAppear:
                actor.frame = std::max(actor.frame, d % kAppearFrames);
                frame = actor.frame;
                break;
            case DemoAction::kSelect:
                sheet = kSelectSheets[actor.colour];
                frame = d % kSelectFrames;
                break;
            case DemoAction::kDisappear:
                actor.frame = std::min(actor.frame, kAppearFrames - d % kAppearFrames - 1);
                frame = actor.frame;
                break;
            default:
                break;
        }
        const Rect rect{kPieceSide * frame, 0, kPieceSide * frame + kPieceSide, kPieceSide};
        TheRenderer.DrawSurface(target, offsetX + actor.pixelX, offsetY + actor.pixelY,
                                GetAniGifSurface(sheet), &rect, 1);
    }
}
