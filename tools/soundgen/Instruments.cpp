/*
 * Voices are built in two ways: tonal ones choose partials and an envelope and leave the synthesis
 * to Tone or Sweep, while noisy ones filter and shape white noise. Nothing here normalises the
 * result, so callers set the balance through the gain they pass to Mix. Voices that take an Rng
 * advance the caller's generator, so the order in which they are called decides which noise each
 * one gets.
 */
#include "tools/soundgen/Instruments.h"

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Tone.h"

#include <cmath>

namespace soundgen {

// Harmonic k loses an extra 2.5 * (k - 1) per second, so the fundamental follows the envelope
// alone while the tenth fades at 22.5 per second.
Signal Pluck(int rate, double hz, double seconds) {
    return Tone(rate, seconds, hz, Harmonics(10, 1.3, 2.5), Envelope{0.003, 0.35, 0.05});
}

Signal Pad(int rate, double hz, double seconds) {
    const std::vector<Partial> soft = {{1, 1.0}, {2, 0.45}, {3, 0.22}, {4, 0.1}, {5, 0.05}};
    const Envelope swell{0.35, 0.0, 0.6};
    // The voices sit 4 cents above and below the note; at 440 Hz they beat about twice a second.
    // Only the upper one has vibrato.
    Signal out = Tone(rate, seconds, hz * std::pow(2.0, 4.0 / 1200.0), soft, swell, Vibrato{4.5, 3.0, 0.5});
    out.Mix(Tone(rate, seconds, hz * std::pow(2.0, -4.0 / 1200.0), soft, swell), 0.0);
    // Two nearly equal tones were summed, so halving restores the level of one.
    out.Scale(0.5f);
    return out;
}

Signal Bass(int rate, double hz, double seconds) {
    const std::vector<Partial> round = {{1, 1.0}, {2, 0.35, 3.0}, {3, 0.12, 6.0}};
    return Tone(rate, seconds, hz, round, Envelope{0.006, 0.4, 0.05});
}

Signal Bell(int rate, double hz, double seconds) {
    // The envelope has no decay stage, so the ringing down comes from each partial's own decay.
    const std::vector<Partial> bell = {{1, 1.0, 1.5}, {2.01, 0.5, 2.5}, {2.76, 0.35, 3.5}, {4.07, 0.2, 5.0}, {5.4, 0.12, 7.0}};
    return Tone(rate, seconds, hz, bell, Envelope{0.002, 0.0, 0.08});
}

Signal Brass(int rate, double hz, double seconds, double vibratoCents) {
    Signal out = Tone(rate, seconds, hz, Harmonics(12, 1.0), Envelope{0.04, 0.0, 0.12},
                      Vibrato{5.5, vibratoCents, seconds * 0.4});
    // Darker as it fades: brass gets mellow when played softly.
    LowPass(out, [hz](double t) { return hz * (2.0 + 5.0 * std::exp(-t / 0.3)); });
    return out;
}

Signal Kick(int rate) { return Sweep(rate, 0.35, 150.0, 45.0, 0.04, Envelope{0.002, 0.14, 0.05}); }

Signal Snare(int rate, Rng& rng) {
    Signal out = WhiteNoise(rate, 0.2, rng);
    HighPass(out, 900.0);
    Shape(out, [](double t) { return std::exp(-t / 0.05); });
    out.Mix(Sweep(rate, 0.2, 240.0, 180.0, 0.03, Envelope{0.001, 0.04, 0.02}), 0.0, 0.6f);
    return out;
}

Signal HiHat(int rate, Rng& rng) {
    Signal out = WhiteNoise(rate, 0.06, rng);
    HighPass(out, 6000.0);
    Shape(out, [](double t) { return std::exp(-t / 0.015); });
    return out;
}

Signal Click(int rate, double hz, double seconds, Rng& rng) {
    // Decay is a fifth of the length, so about 0.7% is left at the end.
    Signal out = Tone(rate, seconds, hz, {{1, 1.0}, {1.51, 0.5, 40.0}, {2.3, 0.3, 80.0}}, Envelope{0.0005, seconds / 5, 0.005});
    Signal tick = WhiteNoise(rate, 0.004, rng);
    HighPass(tick, hz);
    out.Mix(tick, 0.0, 0.8f);
    return out;
}

}  // namespace soundgen
