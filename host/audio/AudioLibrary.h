#pragma once
// The audio library: samples and tracker modules mixed to a 44100 Hz stereo device.
//
// Samples are OGG Vorbis files decoded whole from memory at load time and resampled to the output
// rate; each plays on at most the number of simultaneous channels it was loaded with, and a play
// beyond that fails. They are effects: a file of more than kMaxSampleChannels channels is refused,
// and a longer one than kMaxSampleSeconds keeps only its beginning (OggSample.h). A sample's flags (the loop
// flag) are copied into each channel when it starts, so changing them touches only channels started
// afterwards. Modules (IT, MO3 and the other formats libopenmpt reads) load from memory; one module is one
// channel whose handle is the module's own. A module channel's position is the time played in its current
// pass, and its length is one pass.
//
// Volumes are 0 to 100, a linear gain. Handles are 32-bit, never 0 and never reused, so a call on
// the handle of a finished channel does nothing. Every call takes the one lock that the mixer
// holds while it renders on the device's thread.

#include <cstddef>
#include <cstdint>

#include "host/audio/AudioDevice.h"
#include "host/audio/OggSample.h"

namespace host::audio {

using Handle = uint32_t;

inline constexpr uint32_t kLoop = 4;
inline constexpr int kOutputRate = 44100;

enum Error : int {
    kOk = 0,
    kErrorMemory = 1,
    kErrorInit = 8,            // not initialised
    kErrorStart = 9,           // not started
    kErrorAlready = 14,        // already initialised
    kErrorNoChannel = 18,      // every channel of the sample is busy
    kErrorDevice = 23,         // no device, or it cannot be opened
    kErrorFormat = 41,         // data of an unsupported or damaged format
    kErrorSampleChannels = 6,  // a sample of more channels than an effect may have
    kErrorHandle = 5,          // not a live handle
};

enum class ChannelState { Stopped, Playing, Paused };

struct SampleInfo {
    uint32_t flags = 0;
    int maxChannels = 0;
    uint64_t frames = 0;  // at the output rate
    bool cut = false;     // the file was longer than kMaxSampleSeconds: only its beginning plays
};

bool Init(int frequency);
void Free();
bool Start();
bool Stop();
int ErrorGetCode();

Handle SampleLoad(const void* data, uint64_t size, int maxChannels, uint32_t flags);
bool SampleGetInfo(Handle sample, SampleInfo* info);
bool SampleSetInfo(Handle sample, const SampleInfo& info);  // only the flags are taken
Handle SamplePlay(Handle sample);
bool SampleStop(Handle sample);  // stops every channel of the sample

Handle MusicLoad(const void* data, uint64_t size, uint32_t flags);
bool MusicPlay(Handle music);

bool ChannelSetVolume(Handle channel, int volume);  // clamped to 0 to 100
int ChannelGetVolume(Handle channel);               // -1 for a handle that is not live
bool ChannelSetPosition(Handle channel, double seconds);
double ChannelGetPosition(Handle channel);  // seconds; -1 for a handle that is not live
double ChannelGetLength(Handle channel);    // seconds; -1 for a handle that is not live
bool ChannelPause(Handle channel);
bool ChannelResume(Handle channel);
bool ChannelStop(Handle channel);
ChannelState ChannelGetState(Handle channel);

// Nothing to do: the device pulls its frames itself. Kept for the callers' per-frame rhythm.
void Update();

// The device's render function: mixes `frames` stereo frames into `stereo`.
void Render(float* stereo, size_t frames);

}  // namespace host::audio
