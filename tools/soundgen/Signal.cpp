#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Signal::Signal(int rate, double seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate)), 0.0f) {}

void Signal::Mix(const Signal& other, double at, float gain, bool wrap) {
    if (samples_.empty()) return;
    const auto start = static_cast<long>(std::lround(at * rate_));
    const auto n = static_cast<long>(samples_.size());
    for (std::size_t i = 0; i < other.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (wrap) {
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
        const float norm = 1.0f / std::max(Peak(), 1e-9f);
        for (float& s : samples_) s = std::tanh(drive * s * norm);
    }
    const float p = Peak();
    if (p > 0.0f) Scale(peak / p);
}

void Signal::FadeIn(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::FadeOut(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    for (std::size_t i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

float Signal::Peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

std::string Signal::LoopSeamProblem() const {
    const long n = static_cast<long>(samples_.size());
    if (n < 64) return "too short to loop";
    auto at = [&](long k) { return static_cast<double>(samples_[static_cast<std::size_t>(((k % n) + n) % n)]); };
    double seam = 0.0;
    std::vector<double> rest;
    for (long k = 0; k < n; ++k) {
        const double curve = std::fabs(at(k + 1) - 2.0 * at(k) + at(k - 1));
        if (k < 8 || k >= n - 8) {
            seam = std::max(seam, curve);
        } else {
            rest.push_back(curve);
        }
    }
    const auto p999 = rest.begin() + static_cast<long>(rest.size() * 999 / 1000);
    std::nth_element(rest.begin(), p999, rest.end());
    if (seam > 2.0 * *p999 + 0.002) return "clicks at the seam";

    const long w = std::min<long>(rate_ / 50, n / 4);
    double end = 0.0, start = 0.0;
    for (long k = 0; k < w; ++k) {
        start += at(k) * at(k);
        end += at(n - 1 - k) * at(n - 1 - k);
    }
    const double loud = std::sqrt(std::max(end, start) / static_cast<double>(w));
    const double quiet = std::sqrt(std::min(end, start) / static_cast<double>(w));
    if (loud > 0.01 && quiet < 0.1 * loud) return "fades at the seam";
    return {};
}

}  // namespace soundgen
