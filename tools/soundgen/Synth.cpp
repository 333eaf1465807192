#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double WaveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::SoftSquare:
            return std::tanh(3.0 * std::sin(2.0 * kPi * p)) / std::tanh(3.0);
        default:
            return std::sin(2.0 * kPi * p);
    }
}

std::size_t Index(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}

}  // namespace

double Noise::Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0;
}

Samples Silence(double seconds) {
    return Samples(Index(seconds), 0.0f);
}

void AddNote(Samples& out, const Note& note) {
    const std::size_t first = Index(note.start);
    const std::size_t count = Index(note.length);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = t / note.length;
        const double frequency = note.endFrequency > 0.0
                                     ? note.frequency * std::pow(note.endFrequency / note.frequency, progress)
                                     : note.frequency;
        phase += frequency / kRate;
        double value = WaveAt(note.wave, phase);
        if (note.harmonics > 0.0) {
            value = (value + note.harmonics * (0.6 * WaveAt(note.wave, 2.0 * phase) +
                                               0.3 * WaveAt(note.wave, 3.0 * phase))) /
                    (1.0 + 0.9 * note.harmonics);
        }
        const double attack = note.attack > 0.0 ? std::min(1.0, t / note.attack) : 1.0;
        const double decay = std::exp(-note.decay * std::max(0.0, t - note.attack));
        // A short release at the very end so no note stops with a click.
        const double release = std::min(1.0, (note.length - t) / 0.01);
        out[first + i] += static_cast<float>(note.volume * value * attack * decay * release);
    }
}

void AddNoise(Samples& out, const NoiseBurst& burst) {
    Noise noise(burst.seed);
    const std::size_t first = Index(burst.start);
    const std::size_t count = Index(burst.length);
    double low = 0.0;
    double lowForHighPass = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = t / burst.length;
        const double cutoff = burst.endCutoff > 0.0
                                  ? burst.cutoff * std::pow(burst.endCutoff / burst.cutoff, progress)
                                  : burst.cutoff;
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        low += a * (noise.Next() - low);
        double value = low;
        if (burst.highPass > 0.0) {
            const double b = 1.0 - std::exp(-2.0 * kPi * burst.highPass / kRate);
            lowForHighPass += b * (value - lowForHighPass);
            value -= lowForHighPass;
        }
        const double attack = burst.attack > 0.0 ? std::min(1.0, t / burst.attack) : 1.0;
        const double decay = std::exp(-burst.decay * std::max(0.0, t - burst.attack));
        const double release = std::min(1.0, (burst.length - t) / 0.01);
        out[first + i] += static_cast<float>(burst.volume * value * attack * decay * release);
    }
}

void Finish(Samples& samples, double peak, double fadeSeconds) {
    float largest = 0.0f;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s));
    }
    const double scale = largest > 0.0f ? peak / largest : 1.0;
    const std::size_t fade = std::min(samples.size(), Index(fadeSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double gain = scale;
        const std::size_t left = samples.size() - i;
        if (left <= fade && fade > 0) {
            gain *= static_cast<double>(left) / static_cast<double>(fade);
        }
        samples[i] = static_cast<float>(samples[i] * gain);
    }
}

void MakeLoop(Samples& samples, double seconds) {
    const std::size_t overlap = std::min(samples.size() / 2, Index(seconds));
    const std::size_t keep = samples.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(overlap);
        samples[i] = static_cast<float>(samples[i] * t + samples[keep + i] * (1.0 - t));
    }
    samples.resize(keep);
}

}  // namespace SoundGen
