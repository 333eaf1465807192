#include "platform/SoundServer.h"

#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace SoundServer {

int SoundVolume = 100;
int MusicVolume = 100;
int SoundEnabled = 1;
int MusicEnabled = 1;
std::vector<SoundRecord> Sounds;
std::vector<MusicRecord> Music;
std::list<ActiveSound> LoopingSounds;
std::list<MusicTrack> Playlist;
MusicTrack* CurrentTrack = nullptr;

namespace audio = host::audio;

namespace {

constexpr int kSampleChannels = 10;

// A stored volume: an absent value leaves the current one.
void ReadVolume(const char* name, int* volume) {
    int32_t value = 0;
    if (Settings.ReadRegistryDword(value, name)) *volume = value;
}

int ClampVolume(int volume) {
    if (volume > 99) return 100;
    if (volume < 1) return 0;
    return volume;
}

// Every volume reaches the library within 0 to 100, and a fade never overshoots its end.
void SetVolume(audio::Handle channel, int volume, int ceiling) {
    audio::ChannelSetVolume(channel, std::clamp(volume, 0, std::clamp(ceiling, 0, 100)));
}

void SetVolume(audio::Handle channel, int volume) {
    SetVolume(channel, volume, 100);
}

}  // namespace

bool Init() {
    Sounds.clear();
    Music.clear();
    LoopingSounds.clear();
    Playlist.clear();
    CurrentTrack = nullptr;
    SoundEnabled = 1;
    MusicEnabled = 1;

    ReadVolume("SoundVolume", &SoundVolume);
    ReadVolume("MusicVolume", &MusicVolume);
    SoundVolume = ClampVolume(SoundVolume);
    MusicVolume = ClampVolume(MusicVolume);

    if (!audio::Init(audio::kOutputRate)) {
        Log::Printf("Sound Server: BASS failed: %d\n", audio::ErrorGetCode());
        MusicEnabled = 0;
        SoundEnabled = 0;
        return true;
    }
    audio::Start();
    Files::Enumerate(
        "Data\\Library\\Sound", "ogg", [](const char* path, int32_t user) { OnSoundFile(path, user); }, 0);
    Files::Enumerate(
        "Data\\Library\\Music", "mo3 it", [](const char* path, int32_t user) { OnMusicFile(path, user); }, 0);
    RestartMusic();
    return true;
}

void Shutdown() {
    Sounds.clear();
    Music.clear();
    audio::Stop();
    audio::Free();
}

bool OnSoundFile(const char* path, int32_t) {
    std::string baseName;
    SplitPath(path, nullptr, &baseName, nullptr);
    Sounds.push_back(SoundRecord{baseName, path, 0});
    return true;
}

bool OnMusicFile(const char* path, int32_t) {
    std::string baseName;
    SplitPath(path, nullptr, &baseName, nullptr);
    Music.push_back(MusicRecord{path, baseName, 0});
    AddTrack(baseName);
    return true;
}

void AddTrack(std::string name) {
    Playlist.push_back(MusicTrack{std::move(name), Start, 0.0f, 0});
}

SoundRecord* FindSound(std::string name) {
    for (auto& record : Sounds)
        if (EqualsNoCase(record.baseName, name)) return &record;
    Log::Printf("Sound Server: File not found %s\n", name.c_str());
    return nullptr;
}

MusicRecord* FindMusic(std::string name) {
    for (auto& record : Music)
        if (EqualsNoCase(record.baseName, name)) return &record;
    Log::Printf("Sound Server: File not found %s\n", name.c_str());
    return nullptr;
}

audio::Handle LoadSample(std::string path) {
    uint8_t* buffer = Files::Load(path);
    if (!buffer) return 0;
    const int32_t size = Files::GetLastSize();
    const audio::Handle sample = audio::SampleLoad(buffer, static_cast<uint64_t>(size), kSampleChannels, 0);
    // The library decodes the file into its own memory, so the buffer goes back at once; a file
    // that fails is read afresh at the next play and costs nothing meanwhile.
    Files::Release(buffer);
    audio::SampleInfo info;
    if (sample == 0) {
        const int error = audio::ErrorGetCode();
        Log::Printf("Error loading sound: %s (%d)\n", path.c_str(), error);
        if (error == audio::kErrorSampleChannels)
            Log::Printf("Sound Server: %s has more than %d channels: refused\n", path.c_str(),
                        audio::kMaxSampleChannels);
    } else if (audio::SampleGetInfo(sample, &info) && info.cut) {
        Log::Printf("Sound Server: %s is longer than %d s: cut to its first %d s\n", path.c_str(),
                    static_cast<int>(audio::kMaxSampleSeconds), static_cast<int>(audio::kMaxSampleSeconds));
    }
    return sample;
}

void PlaySound(std::string name, const bool* keepPlaying) {
    if (!SoundEnabled) return;
    SoundRecord* record = FindSound(name);
    if (!record) return;
    if (record->sample == 0) record->sample = LoadSample(record->path);
    if (record->sample == 0) return;

    audio::SampleInfo info;
    if (audio::SampleGetInfo(record->sample, &info)) {
        info.flags = keepPlaying ? (info.flags | audio::kLoop) : 0;
        audio::SampleSetInfo(record->sample, info);
    }
    const audio::Handle channel = audio::SamplePlay(record->sample);
    SetVolume(channel, SoundVolume);
    if (keepPlaying) LoopingSounds.push_back(ActiveSound{channel, record->sample, keepPlaying});
}

audio::Handle PlayMusic(std::string name) {
    if (!MusicEnabled) return 0;
    MusicRecord* record = FindMusic(name);
    if (!record) return 0;
    if (record->music == 0) {
        // A file that cannot be read is not handed on; the module keeps a copy of the bytes, so
        // the buffer goes back whether it loaded or not.
        uint8_t* buffer = Files::Load(record->path);
        if (!buffer) return 0;
        record->music = audio::MusicLoad(buffer, static_cast<uint64_t>(Files::GetLastSize()), audio::kLoop);
        Files::Release(buffer);
        // Tried again whenever its track comes round, but said once.
        if (record->music == 0 && !record->damageLogged) {
            Log::Printf("Error loading music: %s (%d)\n", record->path.c_str(), audio::ErrorGetCode());
            record->damageLogged = true;
        }
    }
    if (record->music != 0) {
        audio::ChannelSetPosition(record->music, 0);
        SetVolume(record->music, MusicVolume);
        audio::MusicPlay(record->music);
    }
    return record->music;
}

void EndLoop(const bool* keepPlaying) {
    if (!keepPlaying) return;
    for (auto it = LoopingSounds.begin(); it != LoopingSounds.end();) {
        if (it->keepPlaying == keepPlaying) {
            audio::SampleStop(it->sample);
            it = LoopingSounds.erase(it);
        } else {
            ++it;
        }
    }
}

void StopAllSounds() {
    for (const auto& sound : LoopingSounds) audio::SampleStop(sound.sample);
    LoopingSounds.clear();
}

void PauseAllSounds() {
    for (const auto& sound : LoopingSounds) audio::ChannelPause(sound.channel);
}

void ResumeAllSounds() {
    for (const auto& sound : LoopingSounds) audio::ChannelResume(sound.channel);
}

void StopMusic() {
    // With no music found there is no current track, and nothing to stop.
    if (!MusicEnabled || !CurrentTrack) return;
    if (CurrentTrack->channel) audio::ChannelStop(CurrentTrack->channel);
}

void RestartMusic() {
    if (!MusicEnabled || Playlist.empty()) return;
    // The track that plays stops first: otherwise a restart without a stop before it (a focus
    // gained twice) leaves it playing under the first track.
    if (CurrentTrack && CurrentTrack->channel) audio::ChannelStop(CurrentTrack->channel);
    CurrentTrack = &Playlist.front();
    CurrentTrack->state = Start;
}

namespace {

void AdvanceTrack(float seconds) {
    MusicTrack& track = *CurrentTrack;
    switch (track.state) {
        case Start:
            track.state = FadeIn;
            track.channel = PlayMusic(track.name);
            track.time = 0.0f;
            break;
        case FadeIn:
            track.time += seconds;
            SetVolume(track.channel, static_cast<int>(std::trunc(MusicVolume * track.time)), MusicVolume);
            if (track.time >= 1.0f) {
                SetVolume(track.channel, MusicVolume);
                track.state = Playing;
                // The track plays out the rest of its module's pass, the last two seconds less.
                const double length = audio::ChannelGetLength(track.channel);
                const double position = audio::ChannelGetPosition(track.channel);
                track.time = length > 0 && position >= 0 ? static_cast<float>(length - position) : 0.0f;
            }
            break;
        case Playing:
            track.time -= seconds;
            if (track.time < 2.0f) {
                track.time = 0.0f;
                track.state = FadeOut;
                SetVolume(track.channel, MusicVolume);
            }
            break;
        case FadeOut:
            track.time += seconds;
            SetVolume(track.channel, static_cast<int>(std::trunc(MusicVolume - MusicVolume * track.time)),
                      MusicVolume);
            if (track.time >= 1.0f) {
                audio::ChannelStop(track.channel);
                auto it = std::find_if(Playlist.begin(), Playlist.end(),
                                       [&](const MusicTrack& t) { return &t == CurrentTrack; });
                if (it != Playlist.end()) ++it;
                if (it == Playlist.end()) it = Playlist.begin();
                CurrentTrack = &*it;
                CurrentTrack->state = Start;
            }
            break;
        default:
            break;
    }
}

}  // namespace

void Update(float seconds) {
    for (auto it = LoopingSounds.begin(); it != LoopingSounds.end();) {
        if (!*it->keepPlaying) {
            audio::SampleStop(it->sample);
            it = LoopingSounds.erase(it);
        } else {
            ++it;
        }
    }
    if (!Playlist.empty() && MusicEnabled && CurrentTrack) AdvanceTrack(seconds);
    audio::Update();
}

}  // namespace SoundServer
