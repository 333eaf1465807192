#include "host/audio/TrackerModule.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>

namespace host::audio {

std::unique_ptr<TrackerModule> TrackerModule::Load(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    int error = 0;
    const char* message = nullptr;
    openmpt_module* module =
        openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, &message, nullptr);
    if (message) openmpt_free_string(message);
    if (!module) return nullptr;
    // Linear interpolation between the samples' frames, as the game's music was made to be mixed
    // (no sinc filter asked for when it is loaded), at a fraction of the cost of libopenmpt's
    // default eight-tap filter.
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    return std::unique_ptr<TrackerModule>(new TrackerModule(module));
}

TrackerModule::~TrackerModule() {
    openmpt_module_destroy(m_module);
}

void TrackerModule::SetLooping(bool loop) {
    openmpt_module_set_repeat_count(m_module, loop ? -1 : 0);
}

size_t TrackerModule::Render(int rate, float* stereo, size_t frames) {
    return openmpt_module_read_interleaved_float_stereo(m_module, rate, frames, stereo);
}

// libopenmpt counts on across repeats; the position within the pass is what remains of it.
double TrackerModule::Position() const {
    const double position = openmpt_module_get_position_seconds(m_module);
    const double length = Length();
    return length > 0 ? std::fmod(position, length) : position;
}

double TrackerModule::Length() const {
    return openmpt_module_get_duration_seconds(m_module);
}

void TrackerModule::Rewind() {
    openmpt_module_set_position_seconds(m_module, 0.0);
}

}  // namespace host::audio
