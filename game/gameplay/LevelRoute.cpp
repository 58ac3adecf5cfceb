#include "game/gameplay/LevelRoute.h"

#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace starlap {

namespace {

float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// How much a stretch [from, to] pulls the route at s: 1 inside, fading out over `fade` metres
// (smoothly, so the line has no kinks a car would have to slow down for).
float Pull(float s, float from, float to, float fadeIn, float fadeOut) {
    if (s < from - fadeIn || s > to + fadeOut) return 0.0f;
    if (s < from) return Smooth((s - (from - fadeIn)) / fadeIn);
    if (s > to) return Smooth(1.0f - (s - to) / fadeOut);
    return 1.0f;
}

// Where across the road the route runs at s: the piece's hint, drawn toward coin rows, and
// pushed clear of hazards (those win; `dodging` says whether one does here).
float Lateral(const LevelFile& level, const TrackPath& path, float s, float base, bool& dodging) {
    dodging = false;
    float lateral = base;
    for (const Placement& row : level.coins) {
        const float last = row.at + row.every * static_cast<float>(row.count - 1);
        const float w = Pull(s, row.at, last, RouteTuning::kCoinFade, RouteTuning::kCoinFade * 0.5f);
        if (w <= 0.0f) continue;
        const float f = last > row.at ? std::clamp((s - row.at) / (last - row.at), 0.0f, 1.0f) : 0.0f;
        lateral = glm::mix(lateral, row.side + (row.sideTo - row.side) * f, w);
    }
    // Coins along a curve: follow the anchors, easing between them as the curve does.
    for (const PathRow& row : level.pathRows) {
        if (row.kind != PathRowKind::Coins || row.closed || row.anchors.size() < 2) continue;
        const auto& a = row.anchors;
        const float w = Pull(s, a.front().at, a.back().at, RouteTuning::kCoinFade, RouteTuning::kCoinFade * 0.5f);
        if (w <= 0.0f) continue;
        float side = s <= a.front().at ? a.front().side : a.back().side;
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            if (s < a[i].at || s > a[i + 1].at || a[i + 1].at <= a[i].at) continue;
            const float t = (s - a[i].at) / (a[i + 1].at - a[i].at);
            side = glm::mix(a[i].side, a[i + 1].side, t * t * (3.0f - 2.0f * t));
        }
        lateral = glm::mix(lateral, side, w);
    }
    for (const Hazard& h : level.hazards) {
        for (int i = 0; i < h.where.count; ++i) {
            const float at = h.where.at + h.where.every * static_cast<float>(i);
            const float w = Pull(s, at - RouteTuning::kHazardLead, at + h.length + RouteTuning::kHazardTail, RouteTuning::kHazardFade,
                                 RouteTuning::kHazardFade);
            if (w <= 0.0f) continue;
            dodging = true;
            const float half = path.At(at).width * 0.5f;
            const float lo = h.where.side - h.width * 0.5f, hi = h.where.side + h.width * 0.5f;
            // The wider free lane beside the hazard, its middle.
            const float leftRoom = lo + half, rightRoom = half - hi;
            const float lane = leftRoom >= rightRoom ? (-half + lo) * 0.5f : (hi + half) * 0.5f;
            lateral = glm::mix(lateral, lane, w);
        }
    }
    return lateral;
}

// How sharply the route's own line turns at point i, over the ground: the circle through the
// points `span` either side. Weaving round hazards bends the line on straight road too, and a
// car has to slow down for that as for a bend (drifting over to coins it may cut instead).
float LineCurvature(const std::vector<RoutePoint>& route, std::size_t i, std::size_t span) {
    if (i < span || i + span >= route.size()) return 0.0f;
    const glm::vec2 a(route[i - span].position.x, route[i - span].position.z);
    const glm::vec2 b(route[i].position.x, route[i].position.z);
    const glm::vec2 c(route[i + span].position.x, route[i + span].position.z);
    const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const float denom = ab * bc * ca;
    return denom > 1e-6f ? 2.0f * std::abs(cross) / denom : 0.0f;
}

}  // namespace

RouteGrip RouteGrip::OfTyres(float sideGrip, float grip) {
    return {RouteTuning::kSideAccel * std::max(sideGrip, 0.1f), RouteTuning::kBrakeAccel * std::max(grip, 0.1f)};
}

std::vector<RoutePoint> BuildRoute(const LevelFile& level, const TrackPath& path) {
    std::vector<RoutePoint> route;
    std::vector<bool> dodging;
    const float length = path.length();
    for (float s = 0.0f; s <= length + RouteTuning::kRunOut; s += RouteTuning::kSpacing) {
        const TrackSample t = path.At(std::min(s, length));
        const TrackPiece& p = level.track[static_cast<std::size_t>(t.piece)];
        RoutePoint r;
        bool dodge = false;
        const float side = Lateral(level, path, std::min(s, length), p.botSide, dodge);
        dodging.push_back(dodge);
        r.position = s <= length ? t.At(side) : t.At(side) + t.forward() * (s - length);
        if (p.botSpeed > 0.0f) {
            r.fixedSpeed = p.botSpeed;
        } else if (p.kind == PieceKind::Plank) {
            r.fixedSpeed = RouteTuning::kPlankSpeed;
        } else if (p.kind == PieceKind::Ramp) {
            r.fixedSpeed = RouteTuning::kRampSpeed;
        }
        r.curvature = s <= length ? std::max(t.curvature, 0.0f) : 0.0f;
        route.push_back(r);
    }
    const std::size_t span = RouteTuning::kLineSpan;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const auto from = dodging.begin() + static_cast<std::ptrdiff_t>(i >= span ? i - span : 0);
        const auto to = dodging.begin() + static_cast<std::ptrdiff_t>(std::min(i + span + 1, dodging.size()));
        if (std::find(from, to, true) == to) continue;
        route[i].curvature = std::max(route[i].curvature, LineCurvature(route, i, span));
    }
    PlanSpeeds(route, RouteGrip{});
    return route;
}

void PlanSpeeds(std::vector<RoutePoint>& route, const RouteGrip& grip) {
    for (RoutePoint& r : route) {
        if (r.fixedSpeed > 0.0f) {
            r.speed = r.fixedSpeed;
        } else if (r.curvature > 0.0f) {
            r.speed = std::min(std::sqrt(grip.sideAccel / r.curvature), RouteTuning::kTopSpeed);
        } else {
            r.speed = RouteTuning::kTopSpeed;
        }
    }
    // Slow down ahead of slower points: v² ≤ v_next² + 2 a d.
    for (std::size_t i = route.size(); i-- > 1;) {
        const float d = glm::length(route[i].position - route[i - 1].position);
        const float limit = std::sqrt(route[i].speed * route[i].speed + 2.0f * grip.brakeAccel * d);
        route[i - 1].speed = std::min(route[i - 1].speed, limit);
    }
}

}  // namespace starlap
