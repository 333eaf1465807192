#pragma once
// An audio device without sound: it renders frames only when a test asks, into memory, on the
// test's own thread. The factories plug it into the audio library.

#include <cstddef>
#include <memory>
#include <vector>

#include "host/audio/AudioDevice.h"

namespace host::null {

class NullAudioDevice : public audio::AudioDevice {
  public:
    ~NullAudioDevice() override;
    bool Open(int frequency, audio::RenderFunction render) override;
    void Start() override { m_started = true; }
    void Stop() override { m_started = false; }
    void Close() override;

    // Renders that many stereo frames (interleaved left, right); silence while not started.
    std::vector<float> Render(size_t frames);
    bool started() const { return m_started; }
    int frequency() const { return m_frequency; }

    // The device most recently made by Factory, while it lives.
    static NullAudioDevice* Current();
    static std::unique_ptr<audio::AudioDevice> Factory();
    // A device that cannot be opened, as on a machine without sound.
    static std::unique_ptr<audio::AudioDevice> FailingFactory();

  private:
    audio::RenderFunction m_render = nullptr;
    int m_frequency = 0;
    bool m_started = false;
    bool m_failOpen = false;
};

}  // namespace host::null
