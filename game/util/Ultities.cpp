/*
 * Does the arithmetic for remapping a range and for throws, and holds the random engine;
 * CaculateRatioVelocity takes its time from FlightTime, then solves the horizontal motion for the
 * speed factor.
 */
#include "game/util/Ultities.h"

#include <cmath>

namespace starlap {

float Ultities::GetValue(float value, float floor, float ceiling, float min, float max) {
    if (ceiling == floor) return 0.0f;
    // 5 in [0, 10] mapped onto [100, 200] gives 5 * 100 / 10 + 100 = 150; 15 gives 250.
    return (value - floor) * (max - min) / (ceiling - floor) + min;
}

glm::vec2 Ultities::CalculateLinePoint(glm::vec2 throwPoint, glm::vec2 force, float wind, float t) {
    return {throwPoint.x + (force.x * t + wind * t * t * 0.5f), throwPoint.y + (force.y * t - gravity * t * t * 0.5f)};
}

// Solving x(t) and y(t) for the target with the speed factor r eliminated gives
// t^2 = 2 (f.y dx - f.x dy) / (f.y wind + f.x gravity).
float Ultities::FlightTime(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind) {
    const float dx = targetPoint.x - throwPoint.x;
    const float dy = targetPoint.y - throwPoint.y;
    // From (0, 0) with force (10, 10) and no wind to (10, 0): k = 200 / 100 = 2, so t is about
    // 1.41.
    const float k = (force.y * dx - force.x * dy) * 2.0f / (force.y * wind + force.x * gravity);
    return std::sqrt(k);
}

float Ultities::TimeToTarget(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind) {
    return FlightTime(throwPoint, force, targetPoint, wind);
}

float Ultities::CaculateRatioVelocity(glm::vec2 throwPoint, glm::vec2 force, glm::vec2 targetPoint, float wind) {
    const float dx = targetPoint.x - throwPoint.x;
    const float t = FlightTime(throwPoint, force, targetPoint, wind);
    // Solves dx = r * force.x * t + wind * t^2 / 2 for r, so force.x must not be 0. The example in
    // FlightTime gives about 0.71.
    return (dx + t * (t * wind) * -0.5f) / t / force.x;
}

std::mt19937_64& Ultities::Random() {
    // One engine per thread, seeded on first use, so threads need no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return rng;
}

}  // namespace starlap
