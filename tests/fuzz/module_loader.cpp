// The tracker module loader: any bytes must load or be refused, and a loaded module must render,
// loop and report its position without fault.
#include <cstdint>
#include <cstdlib>

#include "host/audio/TrackerModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto module = host::audio::TrackerModule::Load(data, size);
    if (!module) return 0;
    module->SetLooping(true);
    float frames[2 * 1024];
    for (int i = 0; i < 4; ++i)
        if (module->Render(44100, frames, 1024) > 1024) std::abort();
    (void)module->Position();
    (void)module->Length();
    module->Rewind();
    return 0;
}
