// Noise and the one-pole filters that shape it. The "circular" filters run over the buffer
// twice and keep the second pass, so the filter's state at the start already matches the end:
// filtered noise made this way loops without a click.
#pragma once

#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Signal.h"

#include <functional>

namespace soundgen {

Signal WhiteNoise(int rate, double seconds, Rng& rng);

// Cut-off may change over time (seconds -> Hz).
void LowPass(Signal& s, const std::function<double(double)>& cutoffHz, bool circular = false);
void LowPass(Signal& s, double cutoffHz, bool circular = false);
void HighPass(Signal& s, double cutoffHz, bool circular = false);

// Multiplies by an envelope given as a function of time in seconds.
void Shape(Signal& s, const std::function<double(double)>& gain);

}  // namespace soundgen
