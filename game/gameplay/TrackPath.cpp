/*
 * Turns a level's chain of pieces into evenly spaced samples of the centre line and looks points
 * up by distance. The constructor does all the building, each piece starting from the position,
 * heading and height where the last one ended. At and PieceRange then only read the stored
 * samples.
 */
#include "game/gameplay/TrackPath.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace starlap {

namespace {

// Yaw 0 gives -z and yaw 90 gives +x; the vector is level and of unit length.
glm::vec3 Forward(float yawDeg) {
    const float y = glm::radians(yawDeg);
    return {std::sin(y), 0.0f, -std::cos(y)};
}

// Height gained by the fraction t of a piece: eased in and out on roads so slopes begin and end
// without a kink; straight on ramps, so a ramp launches at its full angle.
float RiseAt(const TrackPiece& p, float t) {
    if (p.kind == PieceKind::Ramp || p.kind == PieceKind::Gap) return p.rise * t;
    // At t = 0.25 this gives about 0.156 of the rise, at 0.5 exactly half, and the slope is zero
    // at both ends.
    return p.rise * t * t * (3.0f - 2.0f * t);
}

float Width(const LevelFile& level, const TrackPiece& p) {
    if (p.width > 0.0f) return p.width;
    if (p.kind == PieceKind::Plank) return 3.2f;
    return level.width;
}

}  // namespace

glm::vec3 TrackSample::forward() const { return Forward(yaw); }

glm::vec3 TrackSample::right() const {
    const glm::vec3 f = forward();
    return {-f.z, 0.0f, f.x};
}

float TrackPath::PieceLength(const TrackPiece& p) {
    // The angle is signed by the direction of turn, hence the absolute value: 90 degrees at radius
    // 20 is about 31.4 m.
    if (p.kind == PieceKind::Curve) return std::abs(glm::radians(p.angle)) * p.radius;
    return p.length;
}

TrackPath::TrackPath(const LevelFile& level) {
    TrackSample cur;
    cur.position = level.position;
    cur.yaw = level.heading;
    cur.width = level.track.empty() ? level.width : Width(level, level.track.front());
    samples_.push_back(cur);
    for (std::size_t i = 0; i < level.track.size(); ++i) {
        const TrackPiece& p = level.track[i];
        const float len = PieceLength(p);
        // Rounding up keeps steps within kStep and lands the last sample on the piece's end: 10.4
        // m becomes 11 steps of about 0.945 m.
        const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
        const float ds = len / static_cast<float>(n);
        const float yaw0 = cur.yaw;
        const float y0 = cur.position.y;
        const std::size_t first = samples_.size() - 1;
        const float curvature = p.kind == PieceKind::Curve && p.radius > 0 ? 1.0f / p.radius : 0.0f;
        // The sample where a piece begins takes that piece's width, so the road's end faces meet.
        samples_.back().width = Width(level, p);
        for (int k = 1; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const float tm = (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
            // Each step moves along the heading at its middle, which is the direction of the arc's
            // chord. In a 90 degree curve of 30 steps the first moves at 1.5 degrees, while its
            // sample faces 3.
            const float yawMid = yaw0 + p.angle * tm;
            TrackSample next;
            next.s = cur.s + ds;
            next.yaw = yaw0 + p.angle * t;
            next.position = cur.position + Forward(yawMid) * ds;
            // Height is worked out from the piece's start rather than added up step by step.
            // Distance `s` is measured on the level, so climbing does not lengthen it.
            next.position.y = y0 + RiseAt(p, t);
            next.grade = (next.position.y - cur.position.y) / ds;
            next.width = Width(level, p);
            next.piece = static_cast<int>(i);
            next.road = p.kind != PieceKind::Gap;
            next.curvature = curvature;
            samples_.push_back(next);
            cur = next;
        }
        // Both indices are inclusive. The shared first sample keeps the `piece` number of the
        // piece before.
        ranges_.emplace_back(first, samples_.size() - 1);
    }
    // The corners bound the centre line only, without the road's width.
    min_ = max_ = samples_.front().position;
    for (const auto& s : samples_) {
        min_ = glm::min(min_, s.position);
        max_ = glm::max(max_, s.position);
    }
    lowest_ = min_.y;
}

TrackSample TrackPath::At(float s) const {
    // A level without pieces has just its starting sample.
    if (samples_.size() < 2) return samples_.front();
    s = std::clamp(s, 0.0f, length());
    // After the clamp the last sample always satisfies the search, so the iterator can be
    // dereferenced.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), s, [](const TrackSample& a, float v) { return a.s < v; });
    if (it == samples_.begin()) return *it;
    const TrackSample& b = *it;
    const TrackSample& a = *(it - 1);
    const float t = (b.s - a.s) > 0 ? (s - a.s) / (b.s - a.s) : 0.0f;
    // Piece, road, grade and curvature are not blended but taken from the later sample, so a point
    // just past the start of a gap already counts as gap.
    TrackSample out = b;
    out.s = s;
    out.position = glm::mix(a.position, b.position, t);
    // Plain interpolation works because yaw accumulates without wrapping: a turn from 350 runs on
    // to 370, not back to 10.
    out.yaw = a.yaw + (b.yaw - a.yaw) * t;
    out.width = a.width + (b.width - a.width) * t;
    return out;
}

std::pair<std::size_t, std::size_t> TrackPath::PieceRange(int piece) const {
    // An index outside the track's pieces, negative ones included, throws std::out_of_range.
    return ranges_.at(static_cast<std::size_t>(piece));
}

}  // namespace starlap
