#include "host/sdl2/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "host/Debug.h"

namespace host::sdl2 {
namespace {

// The game goes on silent without a device; the player is told why there is no sound.
bool NoDevice() {
    TellUser(std::string("Morvessa plays without sound: no sound device could be opened (") + SDL_GetError() +
             ")");
    return false;
}

}  // namespace

bool SdlAudioDevice::Open(int frequency, audio::RenderFunction render) {
    if (m_device) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoDevice();
    m_subsystem = true;
    m_render = render;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        NoDevice();
        Close();
        return false;
    }
    return true;
}

void SdlAudioDevice::Start() {
    if (m_device) SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioDevice::Stop() {
    if (m_device) SDL_PauseAudioDevice(m_device, 1);
}

void SdlAudioDevice::Close() {
    if (m_device) SDL_CloseAudioDevice(m_device);  // waits for a running callback
    m_device = 0;
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
    m_render = nullptr;
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    if (self->m_render)
        self->m_render(reinterpret_cast<float*>(stream), frames);
    else
        SDL_memset(stream, 0, static_cast<size_t>(length));
}

std::unique_ptr<audio::AudioDevice> SdlAudioDevice::Factory() {
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace host::sdl2
