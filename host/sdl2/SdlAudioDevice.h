#pragma once
// The audio device over SDL2: 32-bit float stereo, pulled by SDL's audio thread. Under the dummy
// driver (SDL_AUDIODRIVER=dummy) it runs without sound hardware.

#include <cstdint>
#include <memory>

#include "host/audio/AudioDevice.h"

namespace host::sdl2 {

class SdlAudioDevice : public audio::AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }
    bool Open(int frequency, audio::RenderFunction render) override;
    void Start() override;
    void Stop() override;
    void Close() override;

    static std::unique_ptr<audio::AudioDevice> Factory();

private:
    static void Callback(void* user, uint8_t* stream, int length);

    audio::RenderFunction m_render = nullptr;
    uint32_t m_device = 0;
    bool m_subsystem = false;
};

}  // namespace host::sdl2
