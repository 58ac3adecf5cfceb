// How a looping clip meets itself, for the generator (which refuses a bad loop) and for the tests
// of the shipped sounds. A hard cut shows as curvature at the seam far above what the sound has
// elsewhere; a fade shows as one side of the seam gone quiet while the other is loud.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace soundgen {

// Empty when the seam is clean, else what is wrong with it. `fullScale` is the sample value of
// full loudness (1 for float samples, 32768 for 16-bit ones).
template <class Sample>
std::string LoopSeamProblem(const std::vector<Sample>& s, int rate, double fullScale) {
    const long n = static_cast<long>(s.size());
    if (n < 64) return "too short to loop";
    auto at = [&](long k) { return static_cast<double>(s[static_cast<std::size_t>(((k % n) + n) % n)]) / fullScale; };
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
    if (seam > 2.0 * *p999 + 0.002) {
        return "clicks: seam curvature " + std::to_string(seam) + " vs " + std::to_string(*p999);
    }

    const long w = std::min<long>(rate / 50, n / 4);
    double end = 0.0, start = 0.0;
    for (long k = 0; k < w; ++k) {
        start += at(k) * at(k);
        end += at(n - 1 - k) * at(n - 1 - k);
    }
    const double loud = std::sqrt(std::max(end, start) / static_cast<double>(w));
    const double quiet = std::sqrt(std::min(end, start) / static_cast<double>(w));
    if (loud > 0.01 && quiet < 0.1 * loud) {
        return "fades at the seam: " + std::to_string(std::sqrt(end / w)) + " into " + std::to_string(std::sqrt(start / w));
    }
    return {};
}

}  // namespace soundgen
