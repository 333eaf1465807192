#pragma once
// One tracker module (IT, MO3 and the other formats libopenmpt reads) loaded from memory.

#include <cstddef>
#include <cstdint>
#include <memory>

struct openmpt_module;

namespace host::audio {

class TrackerModule {
public:
    // Null for data libopenmpt does not take. The data is copied; the caller keeps its buffer.
    static std::unique_ptr<TrackerModule> Load(const void* data, size_t size);
    ~TrackerModule();
    TrackerModule(const TrackerModule&) = delete;
    TrackerModule& operator=(const TrackerModule&) = delete;

    void SetLooping(bool loop);
    // Renders up to `frames` stereo frames; fewer (0 at the end) when the module ends unlooped.
    size_t Render(int rate, float* stereo, size_t frames);
    double Position() const;  // seconds into the current pass
    double Length() const;    // seconds of one pass
    void Rewind();

private:
    explicit TrackerModule(openmpt_module* module) : m_module(module) {}
    openmpt_module* m_module;
};

}  // namespace host::audio
