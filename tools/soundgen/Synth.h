#pragma once

// The sound synthesis of the data kit: mono sample buffers at a fixed rate, filled by
// oscillators, noise and envelopes and mixed by plain sums. Everything is computed sample by
// sample in one fixed order from fixed seeds, so the same program makes the same samples on
// every build.

#include <cstdint>
#include <vector>

namespace SoundGen {

inline constexpr int kRate = 22050;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, SoftSquare };

// A small linear congruential generator: the same noise on every platform.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    double Next();  // -1 to 1

  private:
    std::uint32_t m_state;
};

struct Note {
    double start = 0.0;       // seconds
    double length = 0.2;      // seconds until the decay is complete
    double frequency = 440;   // at the start
    double endFrequency = 0;  // the pitch glides to it over the length; 0 keeps the pitch
    double volume = 0.5;
    double attack = 0.005;  // seconds
    double decay = 6.0;     // exponential decay rate per second after the attack
    Wave wave = Wave::Sine;
    double harmonics = 0.0;  // weight of the second and third partials (a brighter tone)
};

Samples Silence(double seconds);
void AddNote(Samples& out, const Note& note);

struct NoiseBurst {
    double start = 0.0;
    double length = 0.3;
    double volume = 0.5;
    double attack = 0.005;
    double decay = 8.0;
    // One-pole low-pass cut-off in Hz at the start and at the end (a falling cut-off darkens).
    double cutoff = 4000.0;
    double endCutoff = 0.0;
    double highPass = 0.0;  // Hz; 0 for none
    std::uint32_t seed = 1;
};

void AddNoise(Samples& out, const NoiseBurst& burst);

// Scales the buffer so its largest sample is `peak`; fades the last `fadeSeconds` out.
void Finish(Samples& samples, double peak, double fadeSeconds);

// Makes the end of the buffer flow into its start: the last `seconds` are crossfaded into the
// first, and the buffer is shortened by as much, so a loop of it has no click.
void MakeLoop(Samples& samples, double seconds);

}  // namespace SoundGen
