// Camera: the viewpoint the renderer draws from, and the conversions between world points and
// screen points that game code uses (placing a picked coin under a HUD icon, picking with the
// mouse). Works headless: the maths only needs the transform and engine::Screen's size.
//
// Screen points are in pixels with the origin at the top-left corner and y growing downwards,
// the same convention as the UI draw list, so a UI rectangle's centre can be used directly.
// The z of a screen point is the distance in front of the camera along its forward axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.35f, 0.6f, 0.9f, 1.0f};
    // Among several enabled cameras the renderer draws from the main one (tag "MainCamera"), then
    // the one with the highest depth.
    float depth = 0.0f;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Viewport points are 0..1 from the top-left corner, z as for screen points.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    // The camera the renderer draws from, or nullptr when the scene has none enabled.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
