/*
 * Moves what is drawn by a per-body correction matrix, leaving the Transforms themselves
 * untouched. The matrix and position queries go through Find, which gets this frame's list from
 * Corrections and then climbs the parents for a match. The list lives in one static cache shared
 * by all callers and is rebuilt by the first query that finds it out of date.
 */
#include "engine/physics/InterpolatedPoses.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Correction {
    const Transform* body = nullptr;
    glm::mat4 delta{1.0f};  // drawn pose × inverse(stepped pose)
};

struct FrameCache {
    bool enabled = false;
    const Runtime* runtime = nullptr;
    long long frame = -1;
    double time = -1.0;
    std::vector<Correction> corrections;
};

FrameCache& Cache() {
    static FrameCache cache;
    return cache;
}

glm::mat4 Pose(const glm::vec3& p, const glm::quat& r) { return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r); }

// The corrections of this frame, worked out once per frame (and again if time moved, as tests
// step time by hand).
const std::vector<Correction>& Corrections() {
    FrameCache& c = Cache();
    if (!c.enabled || !Runtime::HasCurrent()) {
        c.corrections.clear();
        return c.corrections;
    }
    Runtime& rt = Runtime::Current();
    const TimeState& t = rt.time();
    if (c.runtime == &rt && c.frame == t.frameCount && c.time == t.time) return c.corrections;
    c.runtime = &rt;
    c.frame = t.frameCount;
    c.time = t.time;
    c.corrections.clear();
    PhysicsSystem* ps = rt.GetSystem<PhysicsSystem>();
    if (!ps) return c.corrections;
    // Share of a step elapsed since the last fixed one: with a 0.02 s step, time 1.013 and
    // fixedTime 1.000 give 0.65. The clamp keeps a late frame from extrapolating.
    const float alpha = t.fixedDeltaTime > 0.0f
                            ? static_cast<float>(std::clamp((t.time - t.fixedTime) / t.fixedDeltaTime, 0.0, 1.0))
                            : 1.0f;
    for (const Rigidbody* rb : ps->bodies()) {
        glm::vec3 p;
        glm::quat r;
        if (!rb->DrawnPose(alpha, p, r)) continue;
        const Transform& tr = rb->transform();
        // The delta acts in world space and holds no scale, so it can go in front of any
        // descendant's matrix: a body stepped to x = 2.0 but drawn at 1.9, without turning, shifts
        // a wheel from 3.0 to 2.9.
        c.corrections.push_back({&tr, Pose(p, r) * glm::inverse(Pose(tr.position(), tr.rotation()))});
    }
    return c.corrections;
}

// The climb starts at `t` itself, so the nearest body wins over an outer one. The result points
// into the cached list and is good only until that list is next rebuilt.
const Correction* Find(const Transform& t) {
    const auto& list = Corrections();
    if (list.empty()) return nullptr;
    for (const Transform* at = &t; at; at = at->parent()) {
        for (const Correction& c : list) {
            if (c.body == at) return &c;
        }
    }
    return nullptr;
}

}  // namespace

void InterpolatedPoses::SetEnabled(bool on) {
    Cache().enabled = on;
    // Makes the cached frame stale, so the next query rebuilds the list even within the same
    // frame.
    Cache().frame = -1;
}

bool InterpolatedPoses::enabled() { return Cache().enabled; }

glm::mat4 InterpolatedPoses::WorldMatrix(const Transform& t) {
    const Correction* c = Find(t);
    return c ? c->delta * t.localToWorldMatrix() : t.localToWorldMatrix();
}

glm::mat4 InterpolatedPoses::PoseMatrix(const Transform& t) {
    const glm::mat4 pose = Pose(t.position(), t.rotation());
    const Correction* c = Find(t);
    return c ? c->delta * pose : pose;
}

glm::vec3 InterpolatedPoses::Position(const Transform& t) {
    const Correction* c = Find(t);
    return c ? glm::vec3(c->delta * glm::vec4(t.position(), 1.0f)) : t.position();
}

bool InterpolatedPoses::AnyMoved() { return !Corrections().empty(); }

}  // namespace engine
