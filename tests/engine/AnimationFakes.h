#pragma once
// Fixtures for the sprite animation tests: synthetic GIF frames served by name, atlases in a
// surface list of the test's own, a manual clock and a captured log. Every test starts and ends
// with no animation loaded.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "host/null/ManualClock.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/SurfaceList.h"

namespace animation_test {

// A 32-bit frame filled with `fill`, whose top-left pixel is `corner`.
inline std::unique_ptr<Bitmap> MakeFrame(int width, int height, uint32_t fill, uint32_t corner) {
    auto frame = std::make_unique<Bitmap>();
    frame->Create(width, height, 32);
    uint32_t* pixels = frame->Pixels32();
    for (int i = 0; i < width * height; ++i) pixels[i] = fill;
    pixels[0] = corner;
    return frame;
}

class FakeFrames : public AnimationFrames {
  public:
    Bitmap* GetFrame(const std::string& name, int32_t frame, int32_t* frameCount) override {
        ++requests[name];
        auto gif = gifs.find(name);
        if (gif == gifs.end()) return nullptr;
        if (frameCount) *frameCount = static_cast<int32_t>(gif->second.size());
        if (frame < 0 || static_cast<size_t>(frame) >= gif->second.size()) return nullptr;
        return gif->second[static_cast<size_t>(frame)].get();
    }
    void Release(const std::string& name) override { ++releases[name]; }

    // A GIF of `count` frames of width x height; frame i is filled with 0xFF000000 + i + 1 and has
    // the key colour 0x00FF00 in its top-left corner.
    void AddGif(const std::string& name, int count, int width, int height) {
        auto& frames = gifs[name];
        frames.clear();
        for (int i = 0; i < count; ++i)
            frames.push_back(
                MakeFrame(width, height, 0xFF000000u + static_cast<uint32_t>(i + 1), 0xFF00FF00u));
    }

    std::map<std::string, std::vector<std::unique_ptr<Bitmap>>> gifs;
    std::map<std::string, int> requests;
    std::map<std::string, int> releases;
};

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() : m_surfaces(surfaceList, 800) {}
    void SetUp() override {
        m_oldWidth = Graphics::Width;
        Graphics::Width = 800;
        Animations::SetFrames(&frames);
        Animations::SetSurfaces(&m_surfaces);
        Animations::Paused = false;
        clock->Set(1000);
    }
    void TearDown() override {
        Animations::Shutdown();
        Animations::Paused = false;
        Animations::SetFrames(nullptr);
        Animations::SetSurfaces(nullptr);
        Graphics::Width = m_oldWidth;
    }

    // An animation appended to the list with one action per (name, script) pair, compiled.
    Animation& AddAnimation(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& actions,
                            int32_t delay = 30) {
        Animation& animation = *Animations::GetOrCreate(name);
        for (const auto& [actionName, script] : actions) {
            animation.AddAction(actionName);
            Animation::Action& action = *animation.FindAction(actionName);
            action.dwPlayingDelay = delay;
            action.script = script;
            action.CompileScript();
        }
        return animation;
    }

    int Count(const std::string& text) const { return testing_support::LogCapture::Count(text); }

    testing_support::LogCapture log;
    host::null::ScopedManualClock clock{1000};
    FakeFrames frames;
    SurfaceList surfaceList;

  private:
    SurfaceListAnimationSurfaces m_surfaces;
    int m_oldWidth = 0;
};

}  // namespace animation_test
