// What a component's OnCollisionEnter receives: the other collider of a new solid contact, its
// object and body, and how the two met. Pointers stay valid for the whole callback (destroys
// happen at the end of the frame); keep Refs, not these pointers, beyond it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for static geometry
    // Velocity of the other body minus that of this one, both as they were just before the step
    // in which the two met (so it measures the impact, not the state after the solver).
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 point{0.0f};   // a contact point in world space, between the two surfaces
    glm::vec3 normal{0.0f};  // contact normal, pointing from the other object toward this one
    float impulse = 0.0f;    // total impulse (N·s) the solver applied at the contact in that step

    Transform& transform() const;
};

}  // namespace engine
