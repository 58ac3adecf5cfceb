// The car: its engine note, hitting things, and blowing up.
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

// An idling four-cylinder around 44 Hz. Every part repeats a whole number of times in the
// second, so the loop has no seam, and it keeps its character when pitched up to 3x.
Signal EngineLoop() {
    Rng rng(44);
    Signal out(Rate, 1.0);
    std::vector<Partial> harmonics;
    for (int k = 1; k <= 24; ++k) harmonics.push_back({double(k), 1.0 / std::pow(k, 0.9), 0.0, TwoPi * rng.Unit()});
    out.Mix(Tone(Rate, 1.0, 44.0, harmonics, Steady), 0.0);
    Shape(out, [](double t) { return 0.75 + 0.25 * std::sin(TwoPi * 22.0 * t); });  // uneven firing

    Signal exhaust = WhiteNoise(Rate, 1.0, rng);
    LowPass(exhaust, 700.0, true);
    Shape(exhaust, [](double t) { return std::pow(0.5 + 0.5 * std::sin(TwoPi * 44.0 * t), 3.0); });
    out.Mix(exhaust, 0.0, 2.5f);

    LowPass(out, 3000.0, true);
    out.Master(0.7f);
    return out;
}

// A fence or barrier hit: a dull thud with a short metallic rattle.
Signal Impact() {
    Rng rng(3);
    Signal out(Rate, 0.4);
    out.Mix(Sweep(Rate, 0.4, 120.0, 45.0, 0.05, Envelope{0.001, 0.1, 0.05}), 0.0);
    Signal crack = WhiteNoise(Rate, 0.15, rng);
    LowPass(crack, 1500.0);
    Shape(crack, [](double t) { return std::exp(-t / 0.03); });
    out.Mix(crack, 0.0, 0.9f);
    out.Mix(Tone(Rate, 0.3, 340.0, {{1, 1, 12}, {1.53, 0.7, 15}, {2.41, 0.5, 20}}, Envelope{0.001, 0.0, 0.05}), 0.005, 0.2f);
    out.Master(0.8f, 1.3f);
    return out;
}

// A boom that sinks and a roar that darkens, with crackle in its first half.
Signal Explosion() {
    Rng rng(9);
    const double length = 1.7;
    Signal out(Rate, length);
    out.Mix(Sweep(Rate, length, 90.0, 28.0, 0.4, Envelope{0.004, 0.5, 0.2}), 0.0, 1.0f);

    Signal roar = WhiteNoise(Rate, length, rng);
    LowPass(roar, [](double t) { return 200.0 + 3200.0 * std::exp(-t / 0.25); });
    LowPass(roar, 2500.0);
    Shape(roar, [length](double t) { return std::min(1.0, t / 0.005) * std::exp(-t / 0.45) * std::min(1.0, (length - t) / 0.2); });
    out.Mix(roar, 0.0, 2.2f);

    for (int i = 0; i < 40; ++i) {
        const double at = 0.03 + 0.8 * rng.Unit() * rng.Unit();  // crowded near the start
        Signal pop = WhiteNoise(Rate, 0.01, rng);
        Shape(pop, [](double t) { return std::exp(-t / 0.002); });
        out.Mix(pop, at, static_cast<float>(0.25 * std::exp(-at / 0.4)));
    }
    out.Master(0.9f, 1.6f);
    return out;
}

}  // namespace soundgen
