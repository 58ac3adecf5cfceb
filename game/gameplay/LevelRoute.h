// The bot's route through a level: points along the track's centre line (shifted by the pieces'
// bot hints), each with the speed to hold there: the piece's own hint, or what its bend allows,
// lowered ahead of slower parts so there is room to slow down. What a bend allows and how hard
// the car can slow down depend on the car: a grippier car takes bends faster and brakes later,
// as a good driver in it would.
#pragma once

#include "game/gameplay/Level.h"

#include <cstddef>
#include <vector>

namespace starlap {

struct LevelFile;
class TrackPath;

struct RouteTuning {
    static constexpr float kSpacing = 2.0f;        // m between route points
    static constexpr std::size_t kLineSpan = 2;    // points either side over which the line's own bend is read
    static constexpr float kSideAccel = 4.0f;      // m/s² through bends
    static constexpr float kBrakeAccel = 3.0f;     // m/s² when slowing for what comes
    static constexpr float kTopSpeed = 30.0f;      // m/s; the cars' own top speed caps it sooner
    static constexpr float kPlankSpeed = 6.0f;
    static constexpr float kRampSpeed = 11.0f;     // m/s onto a kicker or a bump: faster, a car lands askew
    static constexpr float kRunOut = 30.0f;        // m of route beyond the track's end
    static constexpr float kCoinFade = 8.0f;       // m over which the route drifts to a coin row
    static constexpr float kHazardLead = 4.0f;     // m before a hazard the route is fully clear of it
    static constexpr float kHazardTail = 5.0f;     // m after it
    static constexpr float kHazardFade = 8.0f;
};

// How hard a car can corner and brake, in m/s²: a car of grip 1 has RouteTuning's figures.
struct RouteGrip {
    float sideAccel = RouteTuning::kSideAccel;
    float brakeAccel = RouteTuning::kBrakeAccel;

    // For a car whose tyres grip `sideGrip` sideways and `grip` along the road (× load).
    static RouteGrip OfTyres(float sideGrip, float grip);
};

// The route with the speeds of a car of grip 1.
std::vector<RoutePoint> BuildRoute(const LevelFile& level, const TrackPath& path);
// Sets every point's speed for a car that corners and brakes as `grip` says.
void PlanSpeeds(std::vector<RoutePoint>& route, const RouteGrip& grip);

}  // namespace starlap
