// Split times: a level's split points are gates across the road at distances along its track
// (the level file's `splits`, else each quarter of the way from the start line to the finish),
// and a run's split time at one is its clock, in whole steps, at the step the car went through.
//
// A gate is passed between two physics steps when the car's position went from behind the gate
// to on or past it, through the road's width (and a little beyond its edges) and within a few
// metres above or below it: a spiral's other turns, which pass over or under the same spot, do
// not count. The positions tested are those the replay keeps (PoseGrid), so the split times a
// recorded run shows again are found from its poses, never from a second car: SplitSteps gives
// back exactly the times the run saw as it was driven.
#pragma once

#include "game/gameplay/Replay.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace starlap {

struct SplitTuning {
    static constexpr float kSideMargin = 2.5f;  // m past the road's edge still counted
    static constexpr float kBelow = 3.0f;       // m under the road (a car landing a jump short of it)
    static constexpr float kAbove = 8.0f;       // m over the road (a car in the air off a kicker)
};

struct SplitGate {
    float at = 0.0f;                          // m along the track
    glm::vec3 position{0.0f};                 // the centre line there
    glm::vec3 forward{0.0f, 0.0f, -1.0f};     // level: the way the track runs
    float halfWidth = 4.5f;                   // m, half the road's width there

    // Whether a car that moved from `from` to `to` in one step went through the gate.
    bool Crossed(const glm::vec3& from, const glm::vec3& to) const;
};

// One split point a run went through.
struct RunSplit {
    int steps = 0;               // the run clock there
    std::optional<int> rival;    // the clock of the run it is measured against there, when known

    // The difference in steps: negative is ahead.
    std::optional<int> Gap() const {
        if (!rival) return std::nullopt;
        return steps - *rival;
    }
};

struct LevelFile;
class TrackPath;

// The split gates of a level: at its SplitPoints(), across its road there.
std::vector<SplitGate> SplitGates(const LevelFile& level, const TrackPath& path);

// The clock of `run` (in steps from its start line) at each of `gates` it went through, in
// order; empty without poses. The step the run ended in is not looked at: the run saw its end
// there, not a split.
std::vector<int> SplitSteps(const Replay& run, const std::vector<SplitGate>& gates);

// "-0.42" ahead, "+0.31" behind, "±0.00" level: a split's gap of `steps` of `stepSeconds`,
// always signed, so it reads without its colour.
std::string SplitGapText(int steps, float stepSeconds);

}  // namespace starlap
