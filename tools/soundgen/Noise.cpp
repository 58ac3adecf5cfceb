/*
 * Noise is generated sample by sample and then filtered or shaped in place. All the filtering goes
 * through the LowPass that takes a function: the fixed cut-off wraps its number in one, and
 * HighPass subtracts the low-passed copy from the signal.
 */
#include "tools/soundgen/Noise.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// The share of the gap to the input closed per sample: 900 Hz at 22050 gives about 0.23. It stays
// below 1, so the state never overshoots its input.
double Coefficient(double cutoffHz, int rate) { return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / rate); }

}  // namespace

Signal WhiteNoise(int rate, double seconds, Rng& rng) {
    Signal out(rate, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(rng.Signed());
    return out;
}

void LowPass(Signal& s, const std::function<double(double)>& cutoffHz, bool circular) {
    double state = 0.0;
    const int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The first circular pass only warms up the state; writing then would make the second pass
        // filter the sound twice.
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / s.rate();
            state += Coefficient(cutoffHz(t), s.rate()) * (s[i] - state);
            if (keep) s[i] = static_cast<float>(state);
        }
    }
}

void LowPass(Signal& s, double cutoffHz, bool circular) {
    LowPass(s, [cutoffHz](double) { return cutoffHz; }, circular);
}

void HighPass(Signal& s, double cutoffHz, bool circular) {
    Signal low = s;
    LowPass(low, cutoffHz, circular);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

void Shape(Signal& s, const std::function<double(double)>& gain) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] * gain(static_cast<double>(i) / s.rate()));
}

}  // namespace soundgen
