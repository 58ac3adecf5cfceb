// One raycast wheel of a Bullet body: its tuning, where it is mounted and what it met in the
// last step. A WheelSet moves the wheels of one body together.
#pragma once

#include "engine/physics/WheelTuning.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace engine {

struct RaycastWheel {
    WheelTuning tuning;
    // Top of the suspension travel and the wheel's frame, in the frame of the body's scene
    // object (not the centre of mass): the wheel hangs along the frame's -Y and rolls along -Z.
    btVector3 mountPosition{0, 0, 0};
    btQuaternion mountRotation = btQuaternion::getIdentity();

    // --- state after the last step ---------------------------------------------------------
    bool grounded = false;
    float compression = 0.0f;      // m of travel in use: 0 hanging fully out
    float suspensionForce = 0.0f;  // N along the contact normal
    float angularVelocity = 0.0f;  // rad/s, positive when rolling forward
    float spinAngle = 0.0f;        // rad, for the visible wheel model
    bool sliding = false;          // the tyre lost grip and runs on its slide grip
    float forwardSlip = 0.0f;      // m/s, wheel surface speed minus ground speed along forward
    float sidewaysSlip = 0.0f;     // m/s of sideways sliding left after the tyre impulses
    btVector3 contactPoint{0, 0, 0};
    btVector3 contactNormal{0, 1, 0};
    btVector3 forwardDir{0, 0, -1};
    btVector3 sidewaysDir{1, 0, 0};
    const btCollisionObject* ground = nullptr;
    int groundPart = -1;  // child of a compound ground, or -1
};

}  // namespace engine
