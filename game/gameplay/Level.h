// The root component of a level instance: how many coins it holds, the route the bot drives
// (centre-line points with the speed to hold there), and where the split times are taken.
#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/RunSplits.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace starlap {

struct RoutePoint {
    glm::vec3 position{0.0f};
    float speed = 10.0f;      // m/s the bot aims for when passing here
    float curvature = 0.0f;   // 1/m of the track here (0 on a straight): what a bend allows
    float fixedSpeed = 0.0f;  // m/s the level sets here (a piece's hint, a plank); 0: none
};

class Level : public engine::Component {
public:
    int cointAmount = 0;

    std::string title;               // for logs and tools
    std::vector<RoutePoint> route;   // from the start of the track to beyond the finish
    glm::vec3 startPosition{0.0f};   // where the car waits, on the road
    float startHeading = 0.0f;       // degrees, 0 faces -z
    float trackLength = 0.0f;        // m
    float finishAt = 0.0f;           // m along the track
    float seaLevel = 0.0f;           // height of the sea's surface
    std::vector<SplitGate> splits;   // the split points, in order along the track
};

}  // namespace starlap
