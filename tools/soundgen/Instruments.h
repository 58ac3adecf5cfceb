// The instruments the recipes play: each returns one note or hit as a Signal, peak about 1.
#pragma once

#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// A plucked string: bright attack, upper harmonics die first.
Signal Pluck(int rate, double hz, double seconds);
// A soft, slowly swelling chord voice: two slightly detuned tones.
Signal Pad(int rate, double hz, double seconds);
// A round bass note.
Signal Bass(int rate, double hz, double seconds);
// A struck bell: inharmonic partials that ring on.
Signal Bell(int rate, double hz, double seconds);
// A brassy note whose brightness follows its loudness; optional late vibrato.
Signal Brass(int rate, double hz, double seconds, double vibratoCents = 0.0);

Signal Kick(int rate);
Signal Snare(int rate, Rng& rng);
Signal HiHat(int rate, Rng& rng);
// A short, dry mechanical click centred on `hz`.
Signal Click(int rate, double hz, double seconds, Rng& rng);

}  // namespace soundgen
