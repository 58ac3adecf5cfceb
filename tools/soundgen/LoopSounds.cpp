// Background loops: the hazard-light relay, a low rumble and the enemy's drone. Periods are
// chosen to fit the loop length a whole number of times.
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/Tone.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr int Rate = 22050;
constexpr double TwoPi = 2.0 * std::numbers::pi;
const Envelope Steady{0.0, 0.0, 0.0};

}  // namespace

// The flasher relay: tick when the lights come on, a softer tock when they go off.
Signal HazardLights() {
    Rng rng(5);
    Signal out(Rate, 0.8);
    // Off the first sample, so the loop seam falls in silence.
    out.Mix(Click(Rate, 2600.0, 0.035, rng), 0.03, 1.0f);
    out.Mix(Click(Rate, 1700.0, 0.035, rng), 0.43, 0.7f);
    out.Master(0.6f);
    return out;
}

Signal Rumble() {
    Rng rng(31);
    const double length = 2.0;
    Signal out = WhiteNoise(Rate, length, rng);
    LowPass(out, 90.0, true);
    LowPass(out, 90.0, true);
    HighPass(out, 20.0, true);  // no DC: it would only waste headroom
    out.Master(1.0f);
    out.Mix(Tone(Rate, length, 31.0, {{1, 1}}, Steady), 0.0, 0.35f);
    out.Mix(Tone(Rate, length, 47.0, {{1, 1}}, Steady), 0.0, 0.2f);
    Shape(out, [](double t) { return 0.7 + 0.3 * std::sin(TwoPi * 1.5 * t); });
    out.Master(0.8f);
    return out;
}

// Two low saws half a hertz apart beat once per loop; a filter breathes once a second, a
// tremolo pulses four times a second, and a thin high tone shivers above it all.
Signal EnemyLoop() {
    const double length = 2.0;
    Signal out(Rate, length);
    out.Mix(Tone(Rate, length, 55.0, Harmonics(16, 1.0), Steady), 0.0, 0.5f);
    out.Mix(Tone(Rate, length, 55.5, Harmonics(16, 1.0), Steady), 0.0, 0.5f);
    LowPass(out, [](double t) { return 500.0 + 350.0 * std::sin(TwoPi * 1.0 * t); }, true);
    Shape(out, [](double t) { return 0.65 + 0.35 * std::sin(TwoPi * 4.0 * t); });

    Signal shiver = Tone(Rate, length, 880.0, {{1, 1}, {1.5, 0.3}}, Steady);
    Shape(shiver, [](double t) { return 0.5 + 0.5 * std::sin(TwoPi * 5.0 * t); });
    out.Mix(shiver, 0.0, 0.06f);
    out.Master(0.75f);
    return out;
}

}  // namespace soundgen
