#pragma once

// The music of the default data set: a few calm tracker modules that the sound server plays one
// after the other. Each is a chord progression with a soft pad, a bass, an arpeggio and a melody
// that wanders over the scale, written from fixed seeds; its last row leads back into its first,
// so a pass loops without a seam.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen {

struct MusicTrack {
    std::string name;                  // the file's base name
    std::vector<std::uint8_t> module;  // the IT file
};

std::vector<MusicTrack> MakeMusic();

}  // namespace SoundGen
