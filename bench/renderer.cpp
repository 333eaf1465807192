// One frame of the renderer on the null display: the main layer of a full-screen level and 80
// animated 40 x 40 items over it, drawn straight and through the item cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "host/null/NullWindow.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"

namespace {

constexpr int kItems = 80;
constexpr int kSide = 40;

// Two frames of a round sprite whose corners are the key colour.
class Frames : public AnimationFrames {
  public:
    Frames() : m_frame(kSide, kSide, 32) {}
    Bitmap* GetFrame(const std::string&, int32_t frame, int32_t* frameCount) override {
        if (frameCount) *frameCount = 2;
        if (frame < 0 || frame > 1) return nullptr;
        m_frame.Create(kSide, kSide, 32);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - kSide / 2, dy = y - kSide / 2;
                const bool inside = dx * dx + dy * dy < (kSide / 2) * (kSide / 2);
                m_frame.Pixels32()[y * kSide + x] =
                    (x == 0 && y == 0) || !inside ? 0xFF000000u : 0xFF2060A0u + frame;
            }
        return &m_frame;
    }
    void Release(const std::string&) override {}

  private:
    Bitmap m_frame;
};

struct Scene {
    Scene() {
        Graphics::Init(800, 600, 32, 0, &window);
        TheRenderer.Init(800, 600, Settings);
        Animations::SetFrames(&frames);
        Animation* animation = Animations::GetOrCreate("ball");
        animation->AddAction("Stay");
        Animation::Action* action = animation->FindAction("Stay");
        action->AddGif("ball");
        action->dwPlayingDelay = 20;
        action->script = "frame(0);frame(1);goto(0);";
        action->CompileScript();

        episode.Create(1, 1, "bench.eed");
        level = episode.GetOrCreateLevel(0, 0);
        level->sName = "Bench";
        level->vSize = Vector2(800, 600);
        level->cAmbient = 0xFFFFFF;
        for (int i = 0; i < kItems; ++i) {
            auto* item = new Item;
            item->vPosition =
                Vector2(static_cast<float>((i % 10) * 76 + 10), static_cast<float>((i / 10) * 70 + 20));
            item->drawOrder = i % 7;
            Animations::Play("ball", "Stay", item->animState);
            level->items.push_back(item);
        }
        TheRenderer.OnSceneChanged(level);
    }
    ~Scene() {
        Animations::Shutdown();
        Animations::SetFrames(nullptr);
        TheRenderer.Shutdown();
        Episodes::Current = nullptr;
        episode.DeleteLevels();
        Graphics::Shutdown();
    }

    host::null::NullWindow window;
    Frames frames;
    Episode episode;
    Level* level = nullptr;
};

void Frame(benchmark::State& state, bool cache) {
    Scene scene;
    TheRenderer.useItemCache = cache ? 1 : 0;
    TheRenderer.itemCacheDirty = 1;
    for (auto _ : state) {
        TheRenderer.DrawLayers(Graphics::BackBuffer);
        TheRenderer.DrawItems(Graphics::BackBuffer);
        benchmark::ClobberMemory();
    }
    TheRenderer.useItemCache = 0;
}

void LayersAndItems(benchmark::State& state) {
    Frame(state, false);
}
void LayersAndCachedItems(benchmark::State& state) {
    Frame(state, true);
}

}  // namespace

BENCHMARK(LayersAndItems);
BENCHMARK(LayersAndCachedItems);
