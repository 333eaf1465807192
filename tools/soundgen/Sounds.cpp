#include "tools/soundgen/Sounds.h"

#include <cmath>

namespace SoundGen {

namespace {

Note Bell(double start, double midi, double volume, double length = 0.6) {
    Note note;
    note.start = start;
    note.length = length;
    note.frequency = MidiToHz(midi);
    note.volume = volume;
    note.attack = 0.003;
    note.decay = 5.0;
    note.harmonics = 0.5;
    return note;
}

// Removal of a line: a quick run of bright notes down and up again.
Samples LineDelete() {
    Samples s = Silence(0.7);
    const double notes[] = {84, 79, 76, 81, 88};
    for (int i = 0; i < 5; ++i) {
        AddNote(s, Bell(0.05 * i, notes[i], 0.4, 0.45));
    }
    NoiseBurst shimmer;
    shimmer.length = 0.35;
    shimmer.volume = 0.12;
    shimmer.cutoff = 9000;
    shimmer.highPass = 4000;
    shimmer.decay = 9;
    shimmer.seed = 11;
    AddNoise(s, shimmer);
    Finish(s, 0.7, 0.05);
    return s;
}

// Cheers: a little fanfare on a major chord, with a brush of applause.
Samples Cheers() {
    Samples s = Silence(1.5);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Note note = Bell(0.1 * i, notes[i], 0.35, i == 3 ? 1.3 : 0.5);
        note.wave = Wave::Triangle;
        note.decay = i == 3 ? 2.2 : 5.0;
        AddNote(s, note);
    }
    AddNote(s, Bell(0.3, 67, 0.2, 1.1));
    for (int i = 0; i < 14; ++i) {
        NoiseBurst clap;
        clap.start = 0.25 + 0.07 * i + 0.013 * (i % 3);
        clap.length = 0.05;
        clap.volume = 0.16 * (1.0 - i / 16.0);
        clap.cutoff = 5000;
        clap.highPass = 1200;
        clap.decay = 60;
        clap.seed = 100 + static_cast<std::uint32_t>(i);
        AddNoise(s, clap);
    }
    Finish(s, 0.75, 0.15);
    return s;
}

// The next level: a rising arpeggio that ends on a held high note.
Samples NextLevel() {
    Samples s = Silence(1.1);
    const double notes[] = {67, 71, 74, 79, 83, 86};
    for (int i = 0; i < 6; ++i) {
        AddNote(s, Bell(0.07 * i, notes[i], 0.35, i == 5 ? 0.7 : 0.3));
    }
    Finish(s, 0.72, 0.1);
    return s;
}

// A bonus arrives: two sparkling notes.
Samples Bonus() {
    Samples s = Silence(0.5);
    AddNote(s, Bell(0.0, 91, 0.4, 0.25));
    AddNote(s, Bell(0.08, 96, 0.4, 0.4));
    Finish(s, 0.65, 0.05);
    return s;
}

// Few free cells: a soft two-tone call and a pause, looped.
Samples Alert() {
    Samples s = Silence(0.8);
    for (int i = 0; i < 2; ++i) {
        Note note;
        note.start = 0.2 * i;
        note.length = 0.17;
        note.frequency = MidiToHz(i == 0 ? 81 : 76);
        note.volume = 0.4;
        note.attack = 0.01;
        note.decay = 3.0;
        note.wave = Wave::SoftSquare;
        AddNote(s, note);
    }
    Finish(s, 0.55, 0.0);
    return s;
}

// The clock bonus: tick and tock, looped.
Samples ClockTicks() {
    Samples s = Silence(1.0);
    for (int i = 0; i < 2; ++i) {
        NoiseBurst tick;
        tick.start = 0.5 * i;
        tick.length = 0.04;
        tick.volume = 0.5;
        tick.cutoff = i == 0 ? 7000 : 4000;
        tick.highPass = 1500;
        tick.attack = 0.0005;
        tick.decay = 90;
        tick.seed = 7 + static_cast<std::uint32_t>(i);
        AddNoise(s, tick);
        Note body;
        body.start = 0.5 * i;
        body.length = 0.05;
        body.frequency = i == 0 ? 2400 : 1800;
        body.volume = 0.2;
        body.attack = 0.0005;
        body.decay = 70;
        AddNote(s, body);
    }
    Finish(s, 0.5, 0.0);
    return s;
}

// The bomb: a dull thump under a burst of noise that darkens as it dies away.
Samples Bomb() {
    Samples s = Silence(1.1);
    Note thump;
    thump.length = 0.6;
    thump.frequency = 110;
    thump.endFrequency = 35;
    thump.volume = 0.8;
    thump.attack = 0.002;
    thump.decay = 5.0;
    AddNote(s, thump);
    NoiseBurst blast;
    blast.length = 1.05;
    blast.volume = 0.9;
    blast.attack = 0.002;
    blast.decay = 4.0;
    blast.cutoff = 5000;
    blast.endCutoff = 250;
    blast.seed = 21;
    AddNoise(s, blast);
    Finish(s, 0.8, 0.1);
    return s;
}

// The rainbow: a sweep upwards through a shimmer.
Samples ColourDelete() {
    Samples s = Silence(0.8);
    for (int voice = 0; voice < 3; ++voice) {
        Note sweep;
        sweep.start = 0.03 * voice;
        sweep.length = 0.7;
        sweep.frequency = MidiToHz(60 + 4 * voice);
        sweep.endFrequency = MidiToHz(84 + 4 * voice);
        sweep.volume = 0.25;
        sweep.attack = 0.05;
        sweep.decay = 2.5;
        sweep.wave = Wave::Triangle;
        AddNote(s, sweep);
    }
    Finish(s, 0.65, 0.1);
    return s;
}

// The switch: a falling and a rising note crossing.
Samples Switch() {
    Samples s = Silence(0.45);
    Note down;
    down.length = 0.3;
    down.frequency = MidiToHz(84);
    down.endFrequency = MidiToHz(72);
    down.volume = 0.35;
    down.decay = 4.0;
    AddNote(s, down);
    Note up = down;
    up.start = 0.1;
    up.frequency = MidiToHz(72);
    up.endFrequency = MidiToHz(86);
    AddNote(s, up);
    Finish(s, 0.6, 0.05);
    return s;
}

// The broom: a swish of noise, its band sliding up.
Samples Broom() {
    Samples s = Silence(0.6);
    NoiseBurst swish;
    swish.length = 0.55;
    swish.volume = 0.8;
    swish.attack = 0.12;
    swish.decay = 5.0;
    swish.cutoff = 1200;
    swish.endCutoff = 6000;
    swish.highPass = 600;
    swish.seed = 33;
    AddNoise(s, swish);
    Finish(s, 0.55, 0.08);
    return s;
}

// The fireball: wind that rises and falls, looped.
Samples Tornado() {
    Samples s = Silence(2.3);
    for (int layer = 0; layer < 3; ++layer) {
        NoiseBurst wind;
        wind.length = 2.3;
        wind.volume = 0.5;
        wind.attack = 0.0;
        wind.decay = 0.0;
        wind.cutoff = 500.0 + 500.0 * layer;
        wind.endCutoff = 1400.0 - 300.0 * layer;
        wind.highPass = 150;
        wind.seed = 51 + static_cast<std::uint32_t>(layer);
        AddNoise(s, wind);
    }
    MakeLoop(s, 0.3);
    Finish(s, 0.5, 0.0);
    return s;
}

// The coin: two bright rings.
Samples Money() {
    Samples s = Silence(0.7);
    AddNote(s, Bell(0.0, 88, 0.4, 0.2));
    AddNote(s, Bell(0.09, 93, 0.45, 0.6));
    Finish(s, 0.65, 0.05);
    return s;
}

// Menus: a soft tick on entering an item, a rounder click on choosing it.
Samples MenuMove() {
    Samples s = Silence(0.09);
    Note tick;
    tick.length = 0.08;
    tick.frequency = MidiToHz(88);
    tick.volume = 0.3;
    tick.attack = 0.001;
    tick.decay = 45;
    tick.wave = Wave::Triangle;
    AddNote(s, tick);
    Finish(s, 0.35, 0.01);
    return s;
}

Samples MenuSelect() {
    Samples s = Silence(0.2);
    AddNote(s, Bell(0.0, 76, 0.35, 0.12));
    AddNote(s, Bell(0.05, 83, 0.35, 0.15));
    Finish(s, 0.5, 0.02);
    return s;
}

}  // namespace

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::vector<SoundEffect> MakeSoundEffects() {
    std::vector<SoundEffect> effects;
    effects.push_back({"line_delete2", false, LineDelete()});
    effects.push_back({"cheers", false, Cheers()});
    effects.push_back({"next_level1", false, NextLevel()});
    effects.push_back({"bonuce", false, Bonus()});
    effects.push_back({"ALERT", true, Alert()});
    effects.push_back({"clock2", true, ClockTicks()});
    effects.push_back({"bomb1", false, Bomb()});
    effects.push_back({"color_delete", false, ColourDelete()});
    effects.push_back({"switch", false, Switch()});
    effects.push_back({"pilesos", false, Broom()});
    effects.push_back({"tornado", true, Tornado()});
    effects.push_back({"money1", false, Money()});
    effects.push_back({"move_menu", false, MenuMove()});
    effects.push_back({"select_menu", false, MenuSelect()});
    return effects;
}

}  // namespace SoundGen
