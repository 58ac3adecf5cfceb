/*
 * Places gates across the road at a level's split distances and finds the step at which a recorded
 * car went through each. SplitGates samples the TrackPath for the gates, SplitSteps runs the
 * replay's poses through Crossed in pairs, and SplitGapText prints a difference of steps. Gates
 * are taken in order: one is tested only after the gate before it was crossed.
 */
#include "game/gameplay/RunSplits.h"

#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TrackPath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace starlap {

bool SplitGate::Crossed(const glm::vec3& from, const glm::vec3& to) const {
    const float before = glm::dot(from - position, forward);
    const float after = glm::dot(to - position, forward);
    // A car exactly on the plane counts as past it, so it cannot cross again on the next step. The
    // test also keeps the divisor below above zero.
    if (!(before < 0.0f && after >= 0.0f)) return false;
    // With before -0.3 and after 0.1 the crossing point lies 0.3 / 0.4 = 0.75 of the way along the
    // step.
    const glm::vec3 through = from + (to - from) * (-before / (after - before));
    const glm::vec3 offset = through - position;
    const glm::vec3 right(-forward.z, 0.0f, forward.x);
    const float rise = offset.y;
    return std::abs(glm::dot(offset, right)) <= halfWidth + SplitTuning::kSideMargin && rise >= -SplitTuning::kBelow &&
           rise <= SplitTuning::kAbove;
}

std::vector<SplitGate> SplitGates(const LevelFile& level, const TrackPath& path) {
    std::vector<SplitGate> gates;
    for (float at : level.SplitPoints()) {
        const TrackSample t = path.At(at);
        glm::vec3 ahead = t.forward();
        ahead.y = 0.0f;
        gates.push_back({at, t.position, glm::normalize(ahead), t.width * 0.5f});
    }
    return gates;
}

std::vector<int> SplitSteps(const Replay& run, const std::vector<SplitGate>& gates) {
    std::vector<int> out;
    if (!run.HasPoses()) return out;
    const bool ended = run.end.result == "finish" || run.end.result == "crash";
    const int last = ended ? run.steps - 1 : run.steps;  // exclusive
    // Starting at 1 or later keeps n - 1 a valid pose index.
    for (int n = std::max(run.startStep, 1); n < last && out.size() < gates.size(); ++n) {
        const auto& from = run.poses[static_cast<std::size_t>(n - 1)].position;
        const auto& to = run.poses[static_cast<std::size_t>(n)].position;
        // The size of `out` doubles as the index of the next gate, so a step passes at most one.
        if (gates[out.size()].Crossed(from, to)) out.push_back(n - run.startStep);
    }
    return out;
}

std::string SplitGapText(int steps, float stepSeconds) {
    // Hundredths from the whole steps: a step of 0.02 s gives an exact figure, never a rounding.
    const long long hundredths = std::llround(static_cast<double>(std::abs(steps)) * stepSeconds * 100.0);
    char text[32];
    // The sign is chosen apart because the figure comes from the absolute count: -21 steps of 0.02
    // s give 42 hundredths, "-0.42".
    const char* sign = steps < 0 ? "-" : (steps > 0 ? "+" : "\u00b1");
    std::snprintf(text, sizeof text, "%s%lld.%02lld", sign, hundredths / 100, hundredths % 100);
    return text;
}

}  // namespace starlap
