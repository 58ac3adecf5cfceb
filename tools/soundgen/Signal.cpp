/*
 * The buffer's length is fixed at construction, and every later operation works on it in place.
 * Mix adds without limiting, so layered sounds may exceed full scale until Master brings them to
 * the wanted peak.
 */
#include "tools/soundgen/Signal.h"

#include "tools/soundgen/LoopSeam.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Signal::Signal(int rate, double seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate)), 0.0f) {}

void Signal::Mix(const Signal& other, double at, float gain, bool wrap) {
    // The wrap below divides by the length, so an empty buffer must leave here.
    if (samples_.empty()) return;
    const auto start = static_cast<long>(std::lround(at * rate_));
    const auto n = static_cast<long>(samples_.size());
    for (std::size_t i = 0; i < other.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (wrap) {
            // The remainder of a negative number is negative in C++, hence the second step: with n
            // = 100, -3 becomes 97 and 105 becomes 5.
            j = ((j % n) + n) % n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        samples_[static_cast<std::size_t>(j)] += gain * other[i];
    }
}

void Signal::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

void Signal::Master(float peak, float drive) {
    if (drive > 0.0f) {
        // Bringing the peak to 1 first makes a given drive bend every mix equally, whatever its
        // level. The floor avoids dividing by zero on silence.
        const float norm = 1.0f / std::max(Peak(), 1e-9f);
        for (float& s : samples_) s = std::tanh(drive * s * norm);
    }
    const float p = Peak();
    if (p > 0.0f) Scale(peak / p);
}

void Signal::FadeIn(double seconds) {
    // A fade longer than the sound is cut to the sound's length.
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::FadeOut(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    // Counts back from the end, so the very last sample becomes zero.
    for (std::size_t i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

float Signal::Peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

std::string Signal::LoopSeamProblem() const { return soundgen::LoopSeamProblem(samples_, rate_, 1.0); }

}  // namespace soundgen
