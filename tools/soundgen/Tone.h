// Tone: additive synthesis of one note. Each partial is a sine at a ratio of the note's
// frequency with its own level, extra decay and start phase; partials at or above the
// Nyquist frequency are left out so nothing aliases. The envelope shapes the whole note.
#pragma once

#include "tools/soundgen/Signal.h"

#include <vector>

namespace soundgen {

struct Partial {
    double ratio = 1.0;
    double level = 1.0;
    double decay = 0.0;  // extra exponential decay, per second (bright partials die first)
    double phase = 0.0;  // radians
};

struct Envelope {
    double attack = 0.005;
    double decay = 0.0;    // time constant of the fall after the attack; 0: none
    double release = 0.02; // fade to zero over the last part of the note
};

struct Vibrato {
    double rate = 0.0;   // Hz
    double cents = 0.0;  // depth
    double delay = 0.0;  // vibrato grows in over this many seconds
};

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// A note of `hz` lasting `seconds` (envelope included).
Signal Tone(int rate, double seconds, double hz, const std::vector<Partial>& partials,
            const Envelope& envelope = {}, const Vibrato& vibrato = {});

// Harmonic recipes.
std::vector<Partial> Harmonics(int count, double rolloff, double brightDecay = 0.0);  // 1/k^rolloff
std::vector<Partial> OddHarmonics(int count);                                         // square-ish

// A sine sweeping exponentially from `fromHz` towards `toHz` with time constant `sweep`.
Signal Sweep(int rate, double seconds, double fromHz, double toHz, double sweep, const Envelope& envelope);

}  // namespace soundgen
