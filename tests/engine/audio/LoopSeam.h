// How a looping clip meets itself, for the tests of the game's sounds. A hard cut shows as
// curvature at the seam far above what the sound has elsewhere; a fade shows as one side of the
// seam gone quiet while the other is loud.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Empty when the seam is clean, else what is wrong with it.
inline std::string LoopSeamProblem(const std::vector<std::int16_t>& s, int rate) {
    const long n = static_cast<long>(s.size());
    if (n < 64) return "too short to loop";
    auto at = [&](long k) { return static_cast<double>(s[static_cast<std::size_t>(((k % n) + n) % n)]); };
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
    std::nth_element(rest.begin(), rest.begin() + static_cast<long>(rest.size() * 999 / 1000), rest.end());
    const double usual = rest[rest.size() * 999 / 1000];
    if (seam > 2.0 * usual + 64.0) return "clicks: seam curvature " + std::to_string(seam) + " vs " + std::to_string(usual);

    const long w = std::min<long>(rate / 50, n / 4);
    double end = 0.0, start = 0.0;
    for (long k = 0; k < w; ++k) {
        start += at(k) * at(k);
        end += at(n - 1 - k) * at(n - 1 - k);
    }
    end = std::sqrt(end / static_cast<double>(w));
    start = std::sqrt(start / static_cast<double>(w));
    const double loud = std::max(end, start), quiet = std::min(end, start);
    if (loud > 328.0 && quiet < 0.1 * loud) return "fades at the seam: " + std::to_string(end) + " into " + std::to_string(start);
    return {};
}

}  // namespace audiotest
