/*
 * Steps a 64-bit state and scrambles it into a number, which the other methods turn into
 * fractions, yes-or-no answers and indices.
 */
#include "sdk/ads/AdRandom.h"

namespace sdk {

std::uint64_t AdRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so rounding can never produce 1.
double AdRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double AdRandom::Between(double lo, double hi) {
    // Drawn before the range check, so an empty range also uses up one number and later draws stay
    // in step.
    double u = Unit();
    if (!(hi > lo)) return lo;
    return lo + (hi - lo) * u;
}

bool AdRandom::Chance(double probability) { return Unit() < probability; }

std::size_t AdRandom::Index(std::size_t count) {
    std::uint64_t n = Next();
    return count == 0 ? 0 : static_cast<std::size_t>(n % count);
}

}  // namespace sdk
