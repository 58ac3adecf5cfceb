// The seeded random source behind every fill, latency, display failure, creative and revenue the
// house networks draw, so a run with the same seed and the same calls is served the same way.
// It is splitmix64 with its own conversions: the standard distributions differ between library
// versions, and a recorded run must replay anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdk {

class AdRandom {
public:
    explicit AdRandom(std::uint64_t seed = 0) : state_(seed) {}
    void Reseed(std::uint64_t seed) { state_ = seed; }

    std::uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [lo, hi]; lo when the range is empty or reversed.
    double Between(double lo, double hi);
    // True with the given probability (0 never, 1 always).
    bool Chance(double probability);
    // Uniform in [0, count); 0 when count is 0.
    std::size_t Index(std::size_t count);

private:
    std::uint64_t state_;
};

}  // namespace sdk
