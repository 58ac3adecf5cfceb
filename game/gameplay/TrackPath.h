// The centre line of a level's track, worked out from its chain of pieces and sampled about
// every metre: where each metre of the track is, which way it faces and how wide it is. The
// builder lays the road along it, placements are found on it, and the bot's route comes from it.
#pragma once

#include "game/gameplay/LevelFile.h"

#include <glm/glm.hpp>

#include <vector>

namespace starlap {

struct TrackSample {
    float s = 0.0f;          // m from the start
    glm::vec3 position{0.0f};
    float yaw = 0.0f;        // degrees, 0 faces -z, positive turned right
    float grade = 0.0f;      // rise per metre here
    float width = 9.0f;
    int piece = 0;
    bool road = true;        // false over a gap
    float curvature = 0.0f;  // 1 / radius (0 on straights)

    glm::vec3 forward() const;
    glm::vec3 right() const;
    // A point `side` m to the right and `up` m above the centre line here.
    glm::vec3 At(float side, float up = 0.0f) const { return position + right() * side + glm::vec3(0, up, 0); }
};

class TrackPath {
public:
    static constexpr float kStep = 1.0f;  // m between samples (at most)

    explicit TrackPath(const LevelFile& level);

    const std::vector<TrackSample>& samples() const { return samples_; }
    float length() const { return samples_.empty() ? 0.0f : samples_.back().s; }
    // The centre line at `s` m (clamped to the track), interpolated between samples.
    TrackSample At(float s) const;
    // Indices of the samples of piece `i`, the first shared with the piece before.
    std::pair<std::size_t, std::size_t> PieceRange(int piece) const;
    float lowestY() const { return lowest_; }
    glm::vec3 minCorner() const { return min_; }
    glm::vec3 maxCorner() const { return max_; }

    // A piece's real length: a curve's arc length from its angle and radius.
    static float PieceLength(const TrackPiece& p);

private:
    std::vector<TrackSample> samples_;
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;
    float lowest_ = 0.0f;
    glm::vec3 min_{0.0f}, max_{0.0f};
};

}  // namespace starlap
