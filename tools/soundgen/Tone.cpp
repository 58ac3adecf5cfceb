/*
 * Notes are summed from sines whose phases are carried from sample to sample, so pitch can bend
 * without jumps. Tone and Sweep share EnvelopeAt for loudness, and Harmonics and OddHarmonics only
 * prepare partial lists for Tone. Time is counted in seconds from the start of the note.
 */
#include "tools/soundgen/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Multiplies a linear attack, an exponential decay and a linear release; a stage set to zero is
// skipped, so all zeros give a constant 1, as loops need. With {0.003, 0.35, 0.05} and a length of
// 0.45, t = 0.425 gives 0.30 * 0.5 = 0.15.
double EnvelopeAt(const Envelope& e, double t, double length) {
    double a = e.attack > 0.0 ? std::min(1.0, t / e.attack) : 1.0;
    if (e.decay > 0.0 && t > e.attack) a *= std::exp(-(t - e.attack) / e.decay);
    const double left = length - t;
    if (e.release > 0.0 && left < e.release) a *= std::max(0.0, left / e.release);
    return a;
}

double VibratoFactor(const Vibrato& v, double t) {
    if (v.rate <= 0.0 || v.cents <= 0.0) return 1.0;
    const double grow = v.delay > 0.0 ? std::min(1.0, t / v.delay) : 1.0;
    // 1200 cents make an octave, so a full-grown depth of 45 swings the pitch by about 2.6% each
    // way.
    return std::pow(2.0, grow * v.cents / 1200.0 * std::sin(TwoPi * v.rate * t));
}

}  // namespace

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Signal Tone(int rate, double seconds, double hz, const std::vector<Partial>& partials, const Envelope& envelope,
            const Vibrato& vibrato) {
    Signal out(rate, seconds);
    // Slightly under half the rate, which leaves a margin: 10584 Hz at 22050.
    const double nyquist = 0.48 * rate;
    std::vector<double> phase;
    for (const Partial& p : partials) phase.push_back(p.phase);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = hz * VibratoFactor(vibrato, t);
        double sum = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            const double pf = f * p.ratio;
            // Tested per sample because vibrato moves the frequency; a skipped partial's phase
            // stands still meanwhile.
            if (pf >= nyquist) continue;
            sum += p.level * std::exp(-p.decay * t) * std::sin(phase[k]);
            phase[k] += TwoPi * pf / rate;
        }
        out[i] = static_cast<float>(sum * EnvelopeAt(envelope, t, seconds));
    }
    return out;
}

std::vector<Partial> Harmonics(int count, double rolloff, double brightDecay) {
    std::vector<Partial> out;
    // For k = 3 with rolloff 1 and brightDecay 2.5, the level is 1/3 and the decay 5 per second;
    // the fundamental gets no extra decay.
    for (int k = 1; k <= count; ++k) out.push_back({double(k), 1.0 / std::pow(k, rolloff), brightDecay * (k - 1)});
    return out;
}

std::vector<Partial> OddHarmonics(int count) {
    std::vector<Partial> out;
    // The count is of partials, not the highest harmonic: 8 reaches ratio 15.
    for (int k = 0; k < count; ++k) out.push_back({2.0 * k + 1, 1.0 / (2.0 * k + 1)});
    return out;
}

Signal Sweep(int rate, double seconds, double fromHz, double toHz, double sweep, const Envelope& envelope) {
    Signal out(rate, seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // After one time constant about 37% of the distance remains: 150 to 45 Hz passes 84 Hz.
        // `sweep` must not be zero.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / sweep);
        out[i] = static_cast<float>(std::sin(phase) * EnvelopeAt(envelope, t, seconds));
        phase += TwoPi * f / rate;
    }
    return out;
}

}  // namespace soundgen
