// Interface and reward sounds: short, bright, and clearly told apart.
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/Tone.h"

#include <cmath>

namespace soundgen {

namespace {
constexpr int Rate = 22050;
}

Signal UiClick() {
    Rng rng(1);
    Signal out(Rate, 0.05);
    out.Mix(Click(Rate, 1800.0, 0.05, rng), 0.0);
    out.Master(0.6f);
    return out;
}

// Two falling buzzy notes: "no".
Signal UiInvalid() {
    Signal out(Rate, 0.32);
    const Envelope flat{0.005, 0.0, 0.03};
    out.Mix(Tone(Rate, 0.13, 196.0, OddHarmonics(8), flat), 0.0);
    out.Mix(Tone(Rate, 0.15, 165.0, OddHarmonics(8), flat), 0.16);
    LowPass(out, 2500.0);
    out.Master(0.55f);
    return out;
}

// A rising arpeggio to a held major chord with sparkles on top.
Signal Win() {
    Signal out(Rate, 2.3);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) out.Mix(Pluck(Rate, Midi(run[i]), 0.5), 0.12 * i, 0.8f);
    for (int n : {60, 64, 67, 72}) out.Mix(Brass(Rate, Midi(n), 1.8), 0.48, 0.3f);
    const int sparkle[] = {88, 91, 96, 100};
    for (int i = 0; i < 4; ++i) out.Mix(Bell(Rate, Midi(sparkle[i]), 1.0), 0.55 + 0.1 * i, 0.25f);
    out.FadeOut(0.3);
    out.Master(0.8f, 1.2f);
    return out;
}

// Four falling notes, the last one wobbling: the classic letdown.
Signal Fail() {
    Signal out(Rate, 2.0);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) out.Mix(Brass(Rate, Midi(notes[i]), 0.36), 0.4 * i, 0.8f);
    out.Mix(Brass(Rate, Midi(64), 0.78, 45.0), 1.2, 0.8f);
    out.Master(0.75f, 1.1f);
    return out;
}

// Two quick bright notes, a fourth apart.
Signal CoinIn() {
    Signal out(Rate, 0.42);
    const Envelope blip{0.002, 0.0, 0.01};
    out.Mix(Tone(Rate, 0.07, Midi(83), OddHarmonics(6), blip), 0.0, 0.7f);
    out.Mix(Tone(Rate, 0.35, Midi(88), OddHarmonics(6), Envelope{0.002, 0.12, 0.05}), 0.07, 0.7f);
    out.Master(0.6f);
    return out;
}

// The drawer shutting ("cha") and the register bell ("ching").
Signal CashOut() {
    Rng rng(7);
    Signal out(Rate, 0.75);
    for (double at : {0.0, 0.07}) {
        Signal cha = WhiteNoise(Rate, 0.06, rng);
        HighPass(cha, 3000.0);
        Shape(cha, [](double t) { return std::exp(-t / 0.015); });
        out.Mix(cha, at, 0.6f);
    }
    for (int n : {96, 100, 103}) out.Mix(Bell(Rate, Midi(n), 0.6), 0.12, 0.5f);
    out.Master(0.65f);
    return out;
}

}  // namespace soundgen
