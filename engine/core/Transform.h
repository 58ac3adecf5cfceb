// Transform: position, rotation and scale of a scene object relative to its parent, with the
// ordered list of children. World values are cached: the world matrix, rotation and scale are
// rebuilt only when the local values differ from the ones they were built from, or the parent's
// world was rebuilt since (each rebuild takes a fresh change number, which children compare), or
// the parent changed. The local fields stay plain members that game code may write at will.
// Axes: right-handed, +Y up, forward is -Z, right is +X (the OpenGL convention).
#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;                // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);  // world
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const { return World().matrix; }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }
    // Changes each time the world values are rebuilt (a moved object or a moved ancestor), so a
    // reader that keeps something derived from them can tell whether it is still current.
    std::uint64_t worldVersion() const { return World().stamp; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& localEulerDegrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy. With worldPositionStays the object keeps its world pose under the new parent.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // Finds a descendant by a '/'-separated path of names, e.g. "Canvas/Panel/Button".
    Transform* Find(std::string_view path) const;
    // True when this comes before `other` in hierarchy order: depth first, parents before their
    // children, siblings in order, root objects in creation order.
    bool IsBefore(const Transform& other) const;

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();

    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        // The local values and the parent's change number it was built from.
        glm::vec3 position{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never built, or the parent changed
        std::uint64_t inverseStamp = 0;
        glm::mat4 inverse{1.0f};
    };
    const WorldCache& World() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldCache world_;
};

}  // namespace engine
