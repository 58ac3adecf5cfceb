/*
 * Converts between world, viewport and pixel points, and picks the camera to draw from. World to
 * screen runs through the view and projection matrices and then scales by the pixel size; the way
 * back rebuilds a camera-space point from the field of view or orthographic size, without
 * inverting the projection. Cameras enter ComponentRegistry when enabled and are removed when
 * disabled or destroyed, and main chooses among those collected from it.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// At least 1, so a window with no size cannot cause a division by zero in aspect or
// ScreenToWorldPoint.
int Camera::pixelWidth() const { return std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return std::max(1, Screen::height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::cameraToWorldMatrix() const {
    // Scale on the camera object must not stretch the view.
    return glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    // Equal planes would make the projection divide by zero, so far stays just beyond near: near
    // 0.3 with far 0.1 gives 0.3003.
    const float farZ = std::max(farClipPlane, nearZ * 1.001f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    // At 0 degrees the view has no height and at 180 its tangent has no finite value.
    // ViewportToWorldPoint repeats this clamp and must keep the same bounds, or the two directions
    // stop matching.
    const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    return glm::perspective(fov, aspect(), nearZ, farZ);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is the distance ahead and reaches zero in the camera's own plane; in
    // orthographic it is 1.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Clip space has y upwards, so it is flipped: ndc.y of 1 becomes 0 at the top, -1 becomes 1 at
    // the bottom. The camera looks along -z, hence the sign on the depth.
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f);
    const float d = viewport.z;
    glm::vec2 half;
    if (orthographic) {
        half = glm::vec2(orthographicSize * aspect(), orthographicSize);
    } else {
        const float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
        // Half the view's size at depth `d`: with 60 degrees and d = 10 the half height is 0.577 ×
        // 10 = 5.77. The orthographic size above is the same at every depth.
        half = glm::vec2(t * aspect(), t) * d;
    }
    const glm::vec4 local(ndc * half, -d, 1.0f);
    return glm::vec3(cameraToWorldMatrix() * local);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    const glm::vec3 a = ScreenToWorldPoint({screen, nearZ});
    // Two points under the same pixel, one unit apart in depth, give the direction for both
    // projections: rays fan out in perspective and run parallel in orthographic. The ray starts on
    // the near plane, not at the camera.
    const glm::vec3 b = ScreenToWorldPoint({screen, nearZ + 1.0f});
    return {a, glm::normalize(b - a)};
}

Camera* Camera::main() {
    // Kept from call to call: asked every frame, finding the camera allocates nothing.
    thread_local std::vector<Camera*> cameras;
    ComponentRegistry<Camera>::Collect(cameras);
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (!c->isActiveAndEnabled()) continue;
        const bool tagged = c->gameObject().CompareTag("MainCamera");
        const bool bestTagged = best && best->gameObject().CompareTag("MainCamera");
        // The tag outranks depth, so a tagged camera at depth 0 beats an untagged one at 5. Depth
        // decides only between cameras alike in tag, and on a tie the one collected first stays.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) best = c;
    }
    return best;
}

void Camera::OnEnable() { ComponentRegistry<Camera>::Add(*this); }
void Camera::OnDisable() { ComponentRegistry<Camera>::Remove(*this); }
void Camera::OnDestroy() { ComponentRegistry<Camera>::Remove(*this); }

}  // namespace engine
