#pragma once

// The sound effects of the default data set, each made from notes and noise bursts: short and
// soft, the loops ("ALERT", "clock2", "tornado") cut so their end runs into their start.

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace SoundGen {

struct SoundEffect {
    std::string name;  // the file's base name, the name the game plays it by
    bool looping;
    Samples samples;
};

std::vector<SoundEffect> MakeSoundEffects();

double MidiToHz(double note);

}  // namespace SoundGen
