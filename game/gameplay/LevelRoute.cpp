#include "game/gameplay/LevelRoute.h"

#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace starlap {

std::vector<RoutePoint> BuildRoute(const LevelFile& level, const TrackPath& path) {
    std::vector<RoutePoint> route;
    const float length = path.length();
    for (float s = 0.0f; s <= length + RouteTuning::kRunOut; s += RouteTuning::kSpacing) {
        const TrackSample t = path.At(std::min(s, length));
        const TrackPiece& p = level.track[static_cast<std::size_t>(t.piece)];
        RoutePoint r;
        r.position = s <= length ? t.At(p.botSide) : t.At(p.botSide) + t.forward() * (s - length);
        if (p.botSpeed > 0.0f) {
            r.speed = p.botSpeed;
        } else if (p.kind == PieceKind::Plank) {
            r.speed = RouteTuning::kPlankSpeed;
        } else if (t.curvature > 0.0f) {
            r.speed = std::sqrt(RouteTuning::kSideAccel / t.curvature);
        } else {
            r.speed = RouteTuning::kTopSpeed;
        }
        route.push_back(r);
    }
    // Slow down ahead of slower points: v² ≤ v_next² + 2 a d.
    for (std::size_t i = route.size(); i-- > 1;) {
        const float d = glm::length(route[i].position - route[i - 1].position);
        const float limit = std::sqrt(route[i].speed * route[i].speed + 2.0f * RouteTuning::kBrakeAccel * d);
        route[i - 1].speed = std::min(route[i - 1].speed, limit);
    }
    return route;
}

}  // namespace starlap
