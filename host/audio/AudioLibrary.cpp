#include "host/audio/AudioLibrary.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/audio/OggSample.h"
#include "host/audio/TrackerModule.h"

namespace host::audio {
namespace {

struct Sample {
    std::vector<float> frames;  // interleaved stereo at the output rate
    uint32_t flags = 0;
    int maxChannels = 1;
    bool cut = false;
};

struct Channel {
    Handle sample = 0;
    uint64_t position = 0;  // in frames
    bool loop = false;
    int volume = 100;
    ChannelState state = ChannelState::Playing;
};

struct Music {
    std::unique_ptr<TrackerModule> module;
    int volume = 100;
    ChannelState state = ChannelState::Stopped;
};

constexpr size_t kChunkFrames = 512;

std::mutex s_lock;
DeviceFactory s_factory = nullptr;
std::unique_ptr<AudioDevice> s_device;
bool s_initialized = false;
bool s_started = false;
int s_rate = kOutputRate;
int s_error = kOk;
Handle s_nextHandle = 1;
std::unordered_map<Handle, Sample> s_samples;
std::unordered_map<Handle, Channel> s_channels;
std::unordered_map<Handle, Music> s_music;
float s_chunk[kChunkFrames * 2];

Handle NewHandle() {
    Handle h = s_nextHandle++;
    if (s_nextHandle == 0) s_nextHandle = 1;
    return h;
}

bool Fail(int code) {
    s_error = code;
    return false;
}

Handle FailHandle(int code) {
    s_error = code;
    return 0;
}

float Gain(int volume) {
    return static_cast<float>(volume) / 100.0f;
}

// Forgets channels that have finished; called from the program's side, never while mixing.
void PurgeFinished() {
    for (auto it = s_channels.begin(); it != s_channels.end();) {
        if (it->second.state == ChannelState::Stopped)
            it = s_channels.erase(it);
        else
            ++it;
    }
}

void MixSample(Channel& channel, const Sample& sample, float* out, size_t frames) {
    const uint64_t length = sample.frames.size() / 2;
    if (length == 0) {
        channel.state = ChannelState::Stopped;
        return;
    }
    const float gain = Gain(channel.volume);
    for (size_t i = 0; i < frames; ++i) {
        if (channel.position >= length) {
            if (!channel.loop) {
                channel.state = ChannelState::Stopped;
                return;
            }
            channel.position = 0;
        }
        out[i * 2] += sample.frames[channel.position * 2] * gain;
        out[i * 2 + 1] += sample.frames[channel.position * 2 + 1] * gain;
        ++channel.position;
    }
    if (channel.position >= length && !channel.loop) channel.state = ChannelState::Stopped;
}

void MixMusic(Music& music, float* out, size_t frames) {
    const float gain = Gain(music.volume);
    size_t done = 0;
    while (done < frames) {
        const size_t want = std::min(kChunkFrames, frames - done);
        const size_t got = music.module->Render(s_rate, s_chunk, want);
        for (size_t i = 0; i < got * 2; ++i) out[done * 2 + i] += s_chunk[i] * gain;
        done += got;
        if (got < want) {
            music.state = ChannelState::Stopped;
            return;
        }
    }
}

}  // namespace

void SetDeviceFactory(DeviceFactory factory) {
    std::lock_guard<std::mutex> guard(s_lock);
    s_factory = factory;
}

bool Init(int frequency) {
    DeviceFactory factory;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (s_initialized) return Fail(kErrorAlready);
        factory = s_factory;
    }
    std::unique_ptr<AudioDevice> device = factory ? factory() : nullptr;
    // Opened outside the lock: the device may start asking for frames at once.
    if (!device || !device->Open(frequency > 0 ? frequency : kOutputRate, &Render)) {
        if (device) device->Close();
        std::lock_guard<std::mutex> guard(s_lock);
        return Fail(kErrorDevice);
    }
    std::lock_guard<std::mutex> guard(s_lock);
    s_device = std::move(device);
    s_rate = frequency > 0 ? frequency : kOutputRate;
    s_initialized = true;
    s_started = false;
    s_error = kOk;
    return true;
}

void Free() {
    std::unique_ptr<AudioDevice> device;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        device = std::move(s_device);
        s_started = false;
    }
    // Closed without the lock held: the close waits for a render call that may be taking it.
    if (device) device->Close();
    std::lock_guard<std::mutex> guard(s_lock);
    s_channels.clear();
    s_samples.clear();
    s_music.clear();
    s_initialized = false;
}

bool Start() {
    AudioDevice* device;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (!s_initialized) return Fail(kErrorInit);
        s_started = true;
        device = s_device.get();
    }
    device->Start();
    return true;
}

bool Stop() {
    std::lock_guard<std::mutex> guard(s_lock);
    if (!s_initialized) return Fail(kErrorInit);
    s_started = false;
    return true;
}

int ErrorGetCode() {
    std::lock_guard<std::mutex> guard(s_lock);
    return s_error;
}

Handle SampleLoad(const void* data, uint64_t size, int maxChannels, uint32_t flags) {
    int rate;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (!s_initialized) return FailHandle(kErrorInit);
        rate = s_rate;
    }
    // Decoded without the lock, so the mixer goes on meanwhile.
    Sample sample;
    OggOutcome outcome = OggOutcome::Damaged;
    if (!data || size == 0 || size > SIZE_MAX ||
        !DecodeOgg(static_cast<const uint8_t*>(data), static_cast<size_t>(size), rate, &sample.frames,
                   &outcome)) {
        std::lock_guard<std::mutex> guard(s_lock);
        return FailHandle(outcome == OggOutcome::TooManyChannels ? kErrorSampleChannels : kErrorFormat);
    }
    sample.cut = outcome == OggOutcome::Cut;
    sample.flags = flags;
    sample.maxChannels = std::clamp(maxChannels, 1, 65535);
    std::lock_guard<std::mutex> guard(s_lock);
    const Handle handle = NewHandle();
    s_samples.emplace(handle, std::move(sample));
    s_error = kOk;
    return handle;
}

bool SampleGetInfo(Handle sample, SampleInfo* info) {
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_samples.find(sample);
    if (it == s_samples.end()) return Fail(kErrorHandle);
    info->flags = it->second.flags;
    info->maxChannels = it->second.maxChannels;
    info->frames = it->second.frames.size() / 2;
    info->cut = it->second.cut;
    return true;
}

bool SampleSetInfo(Handle sample, const SampleInfo& info) {
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_samples.find(sample);
    if (it == s_samples.end()) return Fail(kErrorHandle);
    it->second.flags = info.flags;
    return true;
}

Handle SamplePlay(Handle sample) {
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_samples.find(sample);
    if (it == s_samples.end()) return FailHandle(kErrorHandle);
    PurgeFinished();
    const auto busy = std::count_if(s_channels.begin(), s_channels.end(),
                                    [&](const auto& entry) { return entry.second.sample == sample; });
    if (busy >= it->second.maxChannels) return FailHandle(kErrorNoChannel);
    Channel channel;
    channel.sample = sample;
    channel.loop = (it->second.flags & kLoop) != 0;
    const Handle handle = NewHandle();
    s_channels.emplace(handle, channel);
    s_error = kOk;
    return handle;
}

bool SampleStop(Handle sample) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_samples.find(sample) == s_samples.end()) return Fail(kErrorHandle);
    for (auto& [handle, channel] : s_channels)
        if (channel.sample == sample) channel.state = ChannelState::Stopped;
    PurgeFinished();
    return true;
}

Handle MusicLoad(const void* data, uint64_t size, uint32_t flags) {
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (!s_initialized) return FailHandle(kErrorInit);
    }
    Music music;
    if (data && size > 0 && size <= SIZE_MAX)
        music.module = TrackerModule::Load(data, static_cast<size_t>(size));
    std::lock_guard<std::mutex> guard(s_lock);
    if (!music.module) return FailHandle(kErrorFormat);
    music.module->SetLooping((flags & kLoop) != 0);
    const Handle handle = NewHandle();
    s_music.emplace(handle, std::move(music));
    s_error = kOk;
    return handle;
}

bool MusicPlay(Handle music) {
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_music.find(music);
    if (it == s_music.end()) return Fail(kErrorHandle);
    it->second.state = ChannelState::Playing;
    return true;
}

namespace {
// The volume field of a live channel of either kind, or null.
int* VolumeOf(Handle channel) {
    if (auto it = s_channels.find(channel);
        it != s_channels.end() && it->second.state != ChannelState::Stopped)
        return &it->second.volume;
    if (auto it = s_music.find(channel); it != s_music.end()) return &it->second.volume;
    return nullptr;
}

ChannelState* StateOf(Handle channel) {
    if (auto it = s_channels.find(channel); it != s_channels.end()) return &it->second.state;
    if (auto it = s_music.find(channel); it != s_music.end()) return &it->second.state;
    return nullptr;
}
}  // namespace

bool ChannelSetVolume(Handle channel, int volume) {
    std::lock_guard<std::mutex> guard(s_lock);
    int* field = VolumeOf(channel);
    if (!field) return Fail(kErrorHandle);
    *field = std::clamp(volume, 0, 100);
    return true;
}

int ChannelGetVolume(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    const int* field = VolumeOf(channel);
    return field ? *field : -1;
}

bool ChannelSetPosition(Handle channel, double seconds) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (seconds < 0) seconds = 0;
    if (auto it = s_music.find(channel); it != s_music.end()) {
        if (seconds == 0)
            it->second.module->Rewind();
        else
            return Fail(kErrorHandle);  // modules are only ever rewound
        return true;
    }
    if (auto it = s_channels.find(channel);
        it != s_channels.end() && it->second.state != ChannelState::Stopped) {
        it->second.position = static_cast<uint64_t>(seconds * s_rate);
        return true;
    }
    return Fail(kErrorHandle);
}

double ChannelGetPosition(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (auto it = s_music.find(channel); it != s_music.end()) return it->second.module->Position();
    if (auto it = s_channels.find(channel);
        it != s_channels.end() && it->second.state != ChannelState::Stopped)
        return static_cast<double>(it->second.position) / s_rate;
    return -1.0;
}

double ChannelGetLength(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (auto it = s_music.find(channel); it != s_music.end()) return it->second.module->Length();
    if (auto it = s_channels.find(channel);
        it != s_channels.end() && it->second.state != ChannelState::Stopped) {
        auto sample = s_samples.find(it->second.sample);
        return sample == s_samples.end() ? -1.0
                                         : static_cast<double>(sample->second.frames.size() / 2) / s_rate;
    }
    return -1.0;
}

bool ChannelPause(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    ChannelState* state = StateOf(channel);
    if (!state || *state != ChannelState::Playing) return Fail(kErrorHandle);
    *state = ChannelState::Paused;
    return true;
}

bool ChannelResume(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    ChannelState* state = StateOf(channel);
    if (!state || *state != ChannelState::Paused) return Fail(kErrorHandle);
    *state = ChannelState::Playing;
    return true;
}

bool ChannelStop(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    ChannelState* state = StateOf(channel);
    if (!state) return Fail(kErrorHandle);
    *state = ChannelState::Stopped;
    return true;
}

ChannelState ChannelGetState(Handle channel) {
    std::lock_guard<std::mutex> guard(s_lock);
    const ChannelState* state = StateOf(channel);
    return state ? *state : ChannelState::Stopped;
}

void Update() {}

void Render(float* stereo, size_t frames) {
    std::memset(stereo, 0, frames * 2 * sizeof(float));
    std::lock_guard<std::mutex> guard(s_lock);
    if (!s_initialized || !s_started) return;
    for (auto& [handle, channel] : s_channels) {
        if (channel.state != ChannelState::Playing) continue;
        auto sample = s_samples.find(channel.sample);
        if (sample == s_samples.end()) {
            channel.state = ChannelState::Stopped;
            continue;
        }
        MixSample(channel, sample->second, stereo, frames);
    }
    for (auto& [handle, music] : s_music)
        if (music.state == ChannelState::Playing) MixMusic(music, stereo, frames);
    for (size_t i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

}  // namespace host::audio
