// Animation files and frame scripts on any bytes: the reader, the compiler and the player must
// never read or write out of bounds nor hang. The input is read as an animation file; every
// action it makes is then played for a while on a manual clock and asked for frame rectangles,
// with GIF frames made up for any object name. The input is also compiled as a script by itself.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "fuzz/WorkFolder.h"
#include "host/Surface.h"
#include "host/null/ManualClock.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"

namespace {

// Names of an even length have no frames; the others have 1 to 4 frames of a size from the name.
class MadeUpFrames : public AnimationFrames {
  public:
    Bitmap* GetFrame(const std::string& name, int32_t frame, int32_t* frameCount) override {
        if (name.size() % 2 == 0) return nullptr;
        const int32_t count = static_cast<int32_t>(name.size() % 4) + 1;
        if (frameCount) *frameCount = count;
        if (frame < 0 || frame >= count) return nullptr;
        auto& bitmap = m_frames[name];
        if (!bitmap) {
            bitmap = std::make_unique<Bitmap>();
            const int width = 1 + static_cast<int>(static_cast<unsigned char>(name[0]) % 300);
            bitmap->Create(width, 1 + frame, 32);
            bitmap->Clear();
        }
        return bitmap.get();
    }
    void Release(const std::string& name) override { m_frames.erase(name); }

  private:
    std::map<std::string, std::unique_ptr<Bitmap>> m_frames;
};

struct Setup {
    Setup() {
        EnterNewWorkFolder();
        Graphics::Width = 800;
        Animations::SetFrames(&frames);
        host::SetClockSource(&clock);
    }
    static Setup& Instance() {
        static Setup setup;
        return setup;
    }
    MadeUpFrames frames;
    host::null::ManualClock clock{100};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup& setup = Setup::Instance();
    WriteInputFile("input.ani", data, size);

    Animation::Action loose("Loose");
    loose.script.assign(reinterpret_cast<const char*>(data), size);
    if (loose.CompileScript() != (loose.compileStatus == -1)) std::abort();

    Animations::LoadFile("input.ani", 0);
    for (size_t a = 0; a < Animations::List.size(); ++a) {
        Animation& animation = *Animations::List[a];
        for (const auto& action : animation.actions) {
            if (action->compileStatus != -1 && !action->commands.empty()) std::abort();
            AnimationState state;
            Animations::Play(animation.name.c_str(), action->sName.c_str(), state);
            for (int step = 0; step < 40; ++step) {
                setup.clock.Advance(7);
                host::Surface* surface = nullptr;
                host::Rect rect;
                Animations::GetFrame(state, &surface, &rect);
                if (state.eventName[sizeof(state.eventName) - 1] != 0) std::abort();
                if (surface && (rect.left < 0 || rect.top < 0 || rect.right > surface->Width() ||
                                rect.bottom > surface->Height()))
                    std::abort();
            }
            Bitmap image;
            animation.GetFrameImage(action->sName, 0, image);
        }
    }
    Animations::Shutdown();
    return 0;
}
