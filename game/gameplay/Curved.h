// Curved: a unit that flies along an arc toward a target that may move, scaling its model as it
// goes. The arc is a quadratic Bezier curve from the start through a control point at world
// height 7 above the midpoint of start and target (as the target stood at launch) to wherever
// the target is on each frame. Progress runs from 0 to 1 in steps of 0.02 a frame, so a flight
// takes 51 frames, the last of them on the target's position of that frame; then the done action
// runs. Disabling the unit stops its flight without the done action.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/gameplay/GameUnit.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace starlap {

// The model's scale over the flight's progress: keys (progress, scale), straight lines between
// them, the end keys held beyond them; no keys means scale 1.
struct ScaleCurve {
    std::vector<glm::vec2> keys;
    float Evaluate(float t) const;
};

class Curved : public GameUnit {
public:
    static constexpr float HZ = 0.02f;          // progress per frame
    static constexpr float kArcHeight = 7.0f;   // world height of the arc's control point

    engine::Ref<engine::Transform> model;  // scaled during the flight
    ScaleCurve curve;
    float bodySize = 0.0f;

    void SetTarget(const glm::vec3& startPos, engine::Transform& target, std::function<void()> doneAction = {});
    virtual void Progress(const glm::vec3& position, float ratio);
    // A random point at height y with x and z uniformly inside the unit circle.
    static glm::vec3 GetOnCircle(float y);

    // A Curved is not set up by its pool: these report that they are not implemented.
    void OnInit() override;
    void OnDespawn() override;

    bool flying() const { return flying_; }

private:
    engine::Routine Fly(glm::vec3 startPos, engine::Ref<engine::Transform> target, std::function<void()> doneAction);
    bool flying_ = false;
};

}  // namespace starlap
