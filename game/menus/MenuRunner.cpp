#include "game/menus/MenuRunner.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"

namespace MenuRunner {
namespace {
bool s_enabled = true;
float s_x = 400.0f;
constexpr float kBaseY = 140.0f;
}  // namespace

int PositionX(uint32_t now) {
    const uint32_t m = now % 2000;
    const uint32_t x = m < 1000 ? 220 + m * 360 / 1000 : 580 - (m - 1000) * 360 / 1000;
    return static_cast<int>(x) - 27;
}

void Draw(Surface* target, int yOffset) {
    if (!s_enabled) return;
    Surface* sprite = GetAniGifSurface(DataNames::Sprite::kBegunok);
    const uint32_t now = Engine::GetTime();
    const float fps = Engine::GetFps();
    if (fps < 80.0f && fps > 1.0f) s_enabled = false;
    if (!sprite) return;
    s_x = static_cast<float>(PositionX(now));
    TheRenderer.DrawSurface(target, static_cast<int>(s_x),
                            static_cast<int>(static_cast<float>(yOffset) + kBaseY), sprite, nullptr, 1);
}

bool Enabled() {
    return s_enabled;
}

void ResetForTest() {
    s_enabled = true;
    s_x = 400.0f;
}

}  // namespace MenuRunner
