#include "tools/soundgen/Music.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/ItWriter.h"
#include "tools/soundgen/Synth.h"

namespace SoundGen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRowsPerChord = 16;

std::vector<std::int16_t> ToPcm(const Samples& samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) {
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f)));
    }
    return pcm;
}

// A soft electric-piano tone that dies away.
ItSample Bell() {
    Samples s = Silence(1.6);
    Note body;
    body.length = 1.6;
    body.frequency = 261.6256;
    body.volume = 0.6;
    body.attack = 0.004;
    body.decay = 2.6;
    body.harmonics = 0.35;
    AddNote(s, body);
    Note tine = body;
    tine.frequency = 261.6256 * 4.0;
    tine.volume = 0.12;
    tine.decay = 12.0;
    tine.harmonics = 0.0;
    AddNote(s, tine);
    Finish(s, 0.9, 0.05);
    ItSample sample;
    sample.name = "soft piano";
    sample.data = ToPcm(s);
    return sample;
}

// A warm sustained tone: a swell, then a loop of exactly 25 periods.
ItSample Pad() {
    const int loopLength = 2107;  // 25 periods of middle C at 22050 Hz, within a hundredth of a cent
    const int swell = kRate * 2 / 5;
    Samples s(static_cast<std::size_t>(swell + loopLength));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double phase = 2.0 * kPi * 25.0 * static_cast<double>(i) / loopLength;
        const double value = std::sin(phase) + 0.28 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase) +
                             0.05 * std::sin(4.0 * phase);
        const double gain = std::min(1.0, static_cast<double>(i) / swell);
        s[i] = static_cast<float>(0.55 * value * gain);
    }
    ItSample sample;
    sample.name = "warm pad";
    sample.data = ToPcm(s);
    sample.loop = true;
    sample.loopBegin = static_cast<std::uint32_t>(swell);
    sample.loopEnd = static_cast<std::uint32_t>(swell + loopLength);
    return sample;
}

// A round plucked bass.
ItSample Bass() {
    Samples s = Silence(1.4);
    Note pluck;
    pluck.length = 1.4;
    pluck.frequency = 261.6256;
    pluck.volume = 0.8;
    pluck.attack = 0.006;
    pluck.decay = 2.2;
    pluck.harmonics = 0.25;
    pluck.wave = Wave::Triangle;
    AddNote(s, pluck);
    Finish(s, 0.9, 0.05);
    ItSample sample;
    sample.name = "round bass";
    sample.data = ToPcm(s);
    return sample;
}

enum Channel { kArpeggio, kMelody, kPadLow, kPadHigh, kBass, kChannels };
enum SampleNumber { kBellSample = 1, kPadSample = 2, kBassSample = 3 };

struct Chord {
    int root;  // MIDI note of the chord's root, in the octave of middle C
    bool minor;
};

struct Song {
    std::string name;
    std::string title;
    int tempo;
    std::uint32_t seed;
    std::vector<Chord> chords;
    std::vector<int> scale;  // pentatonic steps over the key's tonic
    int tonic;
};

class Random {
  public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    int Below(int n) {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % static_cast<std::uint32_t>(n));
    }

  private:
    std::uint32_t m_state;
};

ItModule Compose(const Song& song) {
    ItModule module;
    module.title = song.title;
    module.speed = 6;
    module.tempo = song.tempo;
    module.mixVolume = 40;
    module.channelPan = {18, 44, 26, 38, 32};
    module.samples = {Bell(), Pad(), Bass()};

    // Four passes over the progression; the melody is sparse in the first and livelier after it.
    const int rows = static_cast<int>(song.chords.size()) * kRowsPerChord * 4;
    std::vector<std::vector<ItCell>> cells(static_cast<std::size_t>(rows), std::vector<ItCell>(kChannels));
    Random random(song.seed);
    int melodyStep = 5;
    for (int row = 0; row < rows; ++row) {
        const int chordIndex = (row / kRowsPerChord) % static_cast<int>(song.chords.size());
        const Chord& chord = song.chords[static_cast<std::size_t>(chordIndex)];
        const int inChord = row % kRowsPerChord;
        const int third = chord.minor ? 3 : 4;
        const int tones[] = {chord.root, chord.root + third, chord.root + 7, chord.root + 12};
        std::vector<ItCell>& line = cells[static_cast<std::size_t>(row)];
        if (inChord == 0) {
            line[kPadLow] = {tones[0], kPadSample, 16};
            line[kPadHigh] = {tones[1], kPadSample, 13};
            line[kBass] = {chord.root - 24, kBassSample, 44};
        }
        if (inChord == 8) {
            line[kBass] = {chord.root - 24 + 7, kBassSample, 34};
        }
        if (inChord % 2 == 0) {
            const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
            line[kArpeggio] = {tones[pattern[inChord / 2]] + 12, kBellSample, inChord % 4 == 0 ? 22 : 16};
        }
        // The melody: a note every four rows, now and then a rest, moving by small steps.
        const bool secondPass = row >= rows / 4;
        if (inChord % 4 == 0 && (secondPass || inChord % 8 == 0)) {
            if (random.Below(5) != 0) {
                melodyStep = std::clamp(melodyStep + random.Below(5) - 2, 0, 9);
                const int octave = melodyStep / 5;
                const int note =
                    song.tonic + 12 + octave * 12 + song.scale[static_cast<std::size_t>(melodyStep % 5)];
                line[kMelody] = {note, kBellSample, 30};
            }
        }
        // The last chord's end leads back to the start: the melody comes home to the tonic.
        if (row == rows - 4) {
            line[kMelody] = {song.tonic + 12, kBellSample, 26};
        }
    }
    for (int start = 0; start < rows; start += 64) {
        ItPattern pattern;
        pattern.rows = std::min(64, rows - start);
        pattern.cells.assign(cells.begin() + start, cells.begin() + start + pattern.rows);
        module.orders.push_back(static_cast<int>(module.patterns.size()));
        module.patterns.push_back(pattern);
    }
    return module;
}

}  // namespace

std::vector<MusicTrack> MakeMusic() {
    const std::vector<int> major = {0, 2, 4, 7, 9};
    const std::vector<int> minor = {0, 3, 5, 7, 10};
    const std::vector<Song> songs = {
        {"calm_waters",
         "Calm Waters",
         80,
         0x5EED01,
         {{60, false}, {57, true}, {53, false}, {55, false}},
         major,
         60},
        {"morning_garden",
         "Morning Garden",
         88,
         0x5EED02,
         {{53, false}, {50, true}, {58, false}, {60, false}},
         major,
         53},
        {"starlit_path",
         "Starlit Path",
         74,
         0x5EED03,
         {{57, true}, {53, false}, {60, false}, {55, false}},
         minor,
         57},
    };
    std::vector<MusicTrack> tracks;
    for (const Song& song : songs) {
        tracks.push_back({song.name, WriteIt(Compose(song))});
    }
    return tracks;
}

}  // namespace SoundGen
