// The menu theme: C, G, Am, F at 112 beats a minute, with pad, bass, arpeggio, a bell tune
// and light drums. Everything is mixed with wrap-around so the tails of bar four ring into
// bar one when the loop repeats.
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/Tone.h"

#include <array>

namespace soundgen {

namespace {

constexpr int Rate = 44100;
// A beat is exactly 23625 samples at this rate, so the four bars fill 378000 samples with no
// rounding at the seam.
constexpr double Beat = 60.0 / 112.0;
constexpr double Bar = 4 * Beat;

struct Chord {
    // Lowest tone first, not root first; the arpeggio picks tones by index, so reordering them
    // changes its figure.
    std::array<int, 3> tones;
    int bass;
};
// Inversions keep the pads close: no voice moves more than four semitones between chords, even
// from F back to C.
constexpr std::array<Chord, 4> Progression = {{
    {{60, 64, 67}, 36},  // C
    {{59, 62, 67}, 43},  // G
    {{57, 60, 64}, 45},  // Am
    {{57, 60, 65}, 41},  // F
}};

struct Note {
    int bar;
    double beat, beats;
    int midi;
};
constexpr Note Tune[] = {
    {0, 0, 1, 76}, {0, 1, 1, 79}, {0, 2, 2, 84},                  //
    {1, 0, 1, 83}, {1, 1, 1, 79}, {1, 2, 2, 74},                  //
    {2, 0, 1, 72}, {2, 1, 1, 76}, {2, 2, 1.5, 81}, {2, 3.5, 0.5, 79},  //
    {3, 0, 1, 77}, {3, 1, 1, 76}, {3, 2, 1.5, 74}, {3, 3.5, 0.5, 71},
};

// Bars and beats count from zero: At(2, 1.5) is 4.286 + 0.804, about 5.09 seconds.
double At(int bar, double beat) { return bar * Bar + beat * Beat; }

void LayChords(Signal& song) {
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = Progression[static_cast<std::size_t>(bar)];
        // The extra 0.6 s equals the pad's release, so each chord fades out under the swell of the
        // next, and the last one fades under bar one.
        for (int t : c.tones) song.Mix(Pad(Rate, Midi(t), Bar + 0.6), At(bar, 0), 0.11f, true);
        struct Hit {
            double beat, beats;
            int offset;
        };
        // Offsets are semitones above the chord's bass: 7 is the fifth, 12 the octave.
        for (Hit h : {Hit{0, 0.9, 0}, Hit{1.5, 0.45, 0}, Hit{2, 0.9, 7}, Hit{3, 0.45, 12}, Hit{3.5, 0.45, 0}}) {
            song.Mix(Bass(Rate, Midi(c.bass + h.offset), h.beats * Beat), At(bar, h.beat), 0.32f, true);
        }
        const int arp[] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int step = 0; step < 8; ++step) {
            const int i = arp[step];
            // Index 3 is not a fourth chord tone but the lowest one two octaves up. Over C the
            // figure runs 72, 76, 79, 84, 79, 76, 79, 76.
            const int midi = i == 3 ? c.tones[0] + 24 : c.tones[static_cast<std::size_t>(i)] + 12;
            song.Mix(Pluck(Rate, Midi(midi), 0.45), At(bar, step * 0.5), step % 2 ? 0.07f : 0.1f, true);
        }
    }
}

void LayTune(Signal& song) {
    for (const Note& n : Tune) song.Mix(Bell(Rate, Midi(n.midi), n.beats * Beat + 0.8), At(n.bar, n.beat), 0.15f, true);
}

void LayDrums(Signal& song) {
    // One fixed seed feeds all snares and hats, so hits differ from each other but not between
    // runs. Adding or moving a hit changes the noise of those after it.
    Rng rng(112);
    for (int bar = 0; bar < 4; ++bar) {
        for (double b : {0.0, 2.0}) song.Mix(Kick(Rate), At(bar, b), 0.55f, true);
        if (bar == 3) song.Mix(Kick(Rate), At(bar, 3.5), 0.35f, true);
        for (double b : {1.0, 3.0}) song.Mix(Snare(Rate, rng), At(bar, b), 0.16f, true);
        for (int e = 0; e < 8; ++e) song.Mix(HiHat(Rate, rng), At(bar, e * 0.5), e % 2 ? 0.07f : 0.035f, true);
    }
}

}  // namespace

Signal MenuMusic() {
    Signal song(Rate, 4 * Bar);
    LayChords(song);
    LayTune(song);
    LayDrums(song);
    // Mastering comes last because it scales to the peak of the finished mix.
    song.Master(0.8f, 1.1f);
    return song;
}

}  // namespace soundgen
