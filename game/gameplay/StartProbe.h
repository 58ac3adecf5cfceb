// Whether a level's start is safe: a player who tries the reverse pedal first must not back off
// the open end of the road before the clock has even started. Each car is put on the start and
// held at full reverse for five seconds, the wheel straight and then turned fully either way,
// then left alone for one more second; the start is safe for it when it has met no hazard (the
// sea's kill volume included) and still stands at the height of the road. A barrier behind the start line (`{"barrier": 0}` in the props) or enough road
// makes it so.
#pragma once

#include <string>
#include <vector>

namespace starlap {

struct LevelFile;

struct StartProbeTuning {
    static constexpr float kReverseSeconds = 5.0f;
    static constexpr float kSettleSeconds = 1.0f;
    static constexpr float kBelowStart = 2.0f;  // m under the start: the car has left the road
};

// What happened to one car backing up from the start; `problem` empty when it stayed.
struct StartProbeResult {
    int car = 0;
    std::string problem;  // which way of holding the wheel took it off the road, and when
};

// Probes `level` with every car of the car table, each way of holding the wheel. Needs a running
// engine::Runtime; replaces its scene.
std::vector<StartProbeResult> ProbeStart(const LevelFile& level);

}  // namespace starlap
