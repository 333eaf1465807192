#pragma once
// Sound effects and background music.
//
// Sounds are OGG samples found by base name (without regard to case) among the files under
// "Data\Library\Sound"; music is a playlist of the tracker modules under "Data\Library\Music",
// played in enumeration order, each with a one-second fade-in and fade-out, wrapping for ever.
// A sound started with a keep-playing flag loops until the first Update that finds the flag false;
// an owner that goes away first ends its loop with EndLoop, so the flag is never read after.
// When the audio device cannot be opened the game runs silent: every play call returns at once.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "host/audio/AudioLibrary.h"

namespace SoundServer {

struct SoundRecord {
    std::string baseName;
    std::string path;
    host::audio::Handle sample = 0;
};

struct MusicRecord {
    std::string path;
    std::string baseName;
    host::audio::Handle music = 0;
    bool damageLogged = false;  // the module failed to load and that was logged
};

struct ActiveSound {
    host::audio::Handle channel = 0;
    host::audio::Handle sample = 0;
    const bool* keepPlaying = nullptr;
};

enum TrackState : int { Start = 0, Playing = 1, FadeOut = 2, FadeIn = 3 };

struct MusicTrack {
    std::string name;
    int state = Start;
    float time = 0.0f;
    host::audio::Handle channel = 0;
};

extern int SoundVolume;
extern int MusicVolume;
extern int SoundEnabled;
extern int MusicEnabled;
extern std::vector<SoundRecord> Sounds;
extern std::vector<MusicRecord> Music;
extern std::list<ActiveSound> LoopingSounds;
extern std::list<MusicTrack> Playlist;
extern MusicTrack* CurrentTrack;

bool Init();
void Shutdown();
void Update(float seconds);

void PlaySound(std::string name, const bool* keepPlaying);
host::audio::Handle PlayMusic(std::string name);
// Ends at once every loop tied to that flag, as a false flag would at the next Update, and
// forgets the flag. Owners of a keep-playing flag call it before the flag goes away.
void EndLoop(const bool* keepPlaying);
void StopAllSounds();
void PauseAllSounds();
void ResumeAllSounds();
void StopMusic();
void RestartMusic();

SoundRecord* FindSound(std::string name);
MusicRecord* FindMusic(std::string name);
host::audio::Handle LoadSample(std::string path);
void AddTrack(std::string name);
bool OnSoundFile(const char* path, int32_t user);
bool OnMusicFile(const char* path, int32_t user);

}  // namespace SoundServer
