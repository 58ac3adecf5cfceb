/*
 * Flies a unit along its arc in a coroutine that makes one move a frame and looks up the target's
 * place each time. SetTarget starts the flight, Fly moves the unit, and on each frame it calls the
 * virtual Progress, which scales the model by the keyed curve. The done action runs last, after
 * the flying flag has dropped.
 */
#include "game/gameplay/Curved.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace starlap {

namespace {

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

float ScaleCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Keys must be in rising order of progress: the first key at or past t ends the segment.
        // With keys (0, 1) and (1, 0.25), t = 0.5 gives 1 - 0.75 × 0.5 = 0.625.
        if (t <= keys[i].x) {
            const glm::vec2 a = keys[i - 1], b = keys[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
    }
    return keys.back().y;
}

void Curved::SetTarget(const glm::vec3& startPos, engine::Transform& target, std::function<void()> doneAction) {
    // An earlier flight leaves the model at its last scale, so a reused unit starts again from
    // full size.
    if (model) model->localScale = glm::vec3(1.0f);
    StartCoroutine(Fly(startPos, engine::Ref<engine::Transform>(target), std::move(doneAction)));
}

engine::Routine Curved::Fly(glm::vec3 startPos, engine::Ref<engine::Transform> target, std::function<void()> doneAction) {
    flying_ = true;
    const glm::vec3 p0 = startPos;
    glm::vec3 p2 = target ? target->position() : p0;
    // The arc does not reach the control point's height: with both ends at height 0 it peaks at
    // half of it, 3.5.
    const glm::vec3 p1{(p0.x + p2.x) * 0.5f, kArcHeight, (p0.z + p2.z) * 0.5f};
    // Counted in whole steps so that the last moving frame lands on progress 1 exactly.
    for (int step = 0;; ++step) {
        const float t = static_cast<float>(step) * HZ;
        if (t > 1.0f) break;
        if (target) p2 = target->position();  // a target gone mid-flight: finish at its last place
        const glm::vec3 position = Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t);
        // The ratio runs one step ahead of the position, from 0.02 on the first frame to 1.02 on
        // the last, so an override of Progress has to accept values just above 1.
        Progress(position, static_cast<float>(step + 1) * HZ);
        tf().SetPosition(position);
        co_await engine::NextFrame{};
    }
    flying_ = false;
    if (doneAction) doneAction();
}

void Curved::Progress(const glm::vec3& /*position*/, float ratio) {
    if (model) model->localScale = glm::vec3(curve.Evaluate(ratio));
}

glm::vec3 Curved::GetOnCircle(float y) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // The square root spreads the points evenly over the area: a quarter of the draws fall within
    // radius 0.5, which holds a quarter of the disc.
    const float r = std::sqrt(u(Rng()));
    const float a = u(Rng()) * 6.28318530718f;
    return {r * std::cos(a), y, r * std::sin(a)};
}

void Curved::OnInit() { throw std::logic_error("Curved::OnInit is not implemented"); }
void Curved::OnDespawn() { throw std::logic_error("Curved::OnDespawn is not implemented"); }

}  // namespace starlap
