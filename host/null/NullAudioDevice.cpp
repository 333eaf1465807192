#include "host/null/NullAudioDevice.h"

namespace host::null {
namespace {
NullAudioDevice* s_current = nullptr;
}

NullAudioDevice::~NullAudioDevice() {
    if (s_current == this) s_current = nullptr;
}

bool NullAudioDevice::Open(int frequency, audio::RenderFunction render) {
    if (m_failOpen) return false;
    m_frequency = frequency;
    m_render = render;
    return true;
}

void NullAudioDevice::Close() {
    m_render = nullptr;
    m_started = false;
}

std::vector<float> NullAudioDevice::Render(size_t frames) {
    std::vector<float> out(frames * 2, 0.0f);
    if (m_started && m_render && frames > 0) m_render(out.data(), frames);
    return out;
}

NullAudioDevice* NullAudioDevice::Current() {
    return s_current;
}

std::unique_ptr<audio::AudioDevice> NullAudioDevice::Factory() {
    auto device = std::make_unique<NullAudioDevice>();
    s_current = device.get();
    return device;
}

std::unique_ptr<audio::AudioDevice> NullAudioDevice::FailingFactory() {
    auto device = std::make_unique<NullAudioDevice>();
    device->m_failOpen = true;
    return device;
}

}  // namespace host::null
