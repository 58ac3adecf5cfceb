// InterpolatedPoses: where moving bodies are drawn. Physics steps at the fixed rate (50 Hz) while
// frames come at the display's rate, so a body drawn at its last stepped pose moves in uneven
// jumps at 60 Hz. A Rigidbody with interpolate() on (dynamic bodies, by default) is drawn at the
// pose between its last two steps that matches the time the frame stands at, together with
// everything under it (body panels, wheels, lamps); the camera follows that drawn pose.
//
// Only what is drawn changes: Transforms keep the real stepped pose, so game logic and physics
// read exactly what they did. It is off until a windowed session turns it on, so headless runs
// and tests see no difference. When game code moves an interpolated body by hand (a teleport)
// it is drawn where it was put, with no sweep across the jump.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Transform;

class InterpolatedPoses {
public:
    static void SetEnabled(bool on);
    static bool enabled();

    // The drawn local-to-world matrix of `t`: its own, or moved with the nearest interpolated
    // body at or above it.
    static glm::mat4 WorldMatrix(const Transform& t);
    // The drawn position and rotation of `t` (scale left out), for cameras.
    static glm::vec3 Position(const Transform& t);
    static glm::mat4 PoseMatrix(const Transform& t);
    // True when some body of the current runtime is drawn away from its stepped pose this frame.
    static bool AnyMoved();
};

}  // namespace engine
