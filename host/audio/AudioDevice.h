#pragma once
// The output device under the audio library: it asks the library for interleaved stereo float
// frames whenever it needs them, on whatever thread it plays from. Backends: SDL2 (the program)
// and a null device that renders on demand into memory (tests).

#include <cstddef>
#include <memory>

namespace host::audio {

using RenderFunction = void (*)(float* stereo, size_t frames);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device for 44100 Hz stereo (or the given rate); it stays silent until Start.
    virtual bool Open(int frequency, RenderFunction render) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Returns only once no render call is running or will run.
    virtual void Close() = 0;
};

using DeviceFactory = std::unique_ptr<AudioDevice> (*)();

// The factory the library's Init uses; without one Init fails as on a machine without sound.
void SetDeviceFactory(DeviceFactory factory);

}  // namespace host::audio
