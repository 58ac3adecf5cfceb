/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand.
 * World() checks its cache against the local values and the parent's stamp, so code may write the
 * local fields directly without announcing it. The world setters convert into the parent's space
 * and store the local result. SetParent keeps both sides of the parent link in step, then informs
 * the Runtime and the game object. Sibling order, together with creation order for roots, gives
 * IsBefore its ordering of the whole tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Shared by every transform so that a number never repeats, even across a change of parent.
std::atomic<std::uint64_t> g_worldStamp{0};
}  // namespace

const Transform::WorldCache& Transform::World() const {
    // The parent is brought up to date first, all the way from the root. If a root moves and its
    // stamp goes from 5 to 9, a child that recorded 5 sees the mismatch, rebuilds and takes a new
    // stamp, which in turn invalidates its own children.
    const WorldCache* parent = parent_ ? &parent_->World() : nullptr;
    WorldCache& w = world_;
    // Real stamps start at 1, which leaves 0 to mean no parent here and not yet computed in the
    // cache's own stamp.
    const std::uint64_t parentStamp = parent ? parent->stamp : 0;
    if (w.stamp != 0 && w.parentStamp == parentStamp && w.position == localPosition && w.localRotation == localRotation &&
        w.localScale == localScale) {
        return w;
    }
    // translate * rotate * scale, composed directly: the rotation's columns scaled, the position
    // as the last column (the same numbers the three-matrix product gives, without its work).
    const glm::mat3 r = glm::mat3_cast(localRotation);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * localScale.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale.z, 0.0f);
    local[3] = glm::vec4(localPosition, 1.0f);
    w.matrix = parent ? parent->matrix * local : local;
    w.rotation = parent ? parent->rotation * localRotation : localRotation;
    // Multiplied axis by axis, so the skew that a rotated child gets under an unevenly scaled
    // parent shows in the matrix but not here.
    w.scale = parent ? parent->scale * localScale : localScale;
    w.position = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parentStamp = parentStamp;
    w.stamp = g_worldStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    return w;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    const WorldCache& w = World();
    // The inverse is computed on first use and kept until the stamp changes, so transforms that
    // are not asked for it do not pay for it.
    if (w.inverseStamp != w.stamp) {
        world_.inverse = glm::inverse(w.matrix);
        world_.inverseStamp = w.stamp;
    }
    return world_.inverse;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(World().matrix[3]) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const { return parent_ ? World().rotation : localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the local part is the parent's inverse times the wanted
    // rotation, in that order.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const { return parent_ ? World().scale : localScale; }

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const WorldCache& w = World();
    if (w.inverseStamp != w.stamp) {
        world_.inverse = glm::inverse(w.matrix);
        world_.inverseStamp = w.stamp;
    }
    return glm::vec3(world_.inverse * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the transform's own axes.
    localRotation = localRotation * glm::quat(glm::radians(localEulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction to normalize, so the rotation is
    // left as it is. Otherwise the negative Z axis ends up pointing at the target.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAtRH(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would keep World(), root() and the other walks up the parents from ending.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        throw std::logic_error("cannot parent '" + gameObject_->name + "' under its own descendant");
    }
    // The active state and world pose are read while the old parent still applies; after the
    // relink they would describe the new place.
    const bool wasActive = gameObject_->activeInHierarchy();
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    Transform* oldParent = parent_;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    world_.stamp = 0;
    if (Runtime::HasCurrent()) Runtime::Current().NoteParentChanged(*gameObject_, oldParent);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // With a world scale of 2 under a parent scaled by 4, the local scale becomes 0.5 and the
        // product is 2 again.
        localScale = scale / parentScale;
    }
    gameObject_->RefreshHierarchyActive();
    gameObject_->OnHierarchyActiveChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size is the last valid position: among three siblings,
    // index 5 becomes 2. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at the transform itself, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" finds the same as "a/b", and an empty path returns
        // this transform. Among children of the same name the first living one is taken, with no
        // return to the others if the rest of the path fails.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : node->children_) {
            if (c->IsAlive() && c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

}  // namespace engine

namespace engine {

namespace {
int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}
}  // namespace

bool Transform::IsBefore(const Transform& other) const {
    const Transform* a = this;
    const Transform* b = &other;
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    // An ancestor comes before everything below it.
    while (da > db) {
        a = a->parent_;
        --da;
        if (a == b) return false;
    }
    while (db > da) {
        b = b->parent_;
        --db;
        if (b == a) return true;
    }
    // Both are now at the same depth and distinct. They climb together until they are siblings or
    // two separate roots, which have no sibling index and are compared by creation order.
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    if (!a->parent_) return a->gameObject_->order_ < b->gameObject_->order_;
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

}  // namespace engine
