/*
 * Creates the camera, sun and ground that a 3D scene starts from and returns plain pointers to
 * them, so the caller can adjust each one afterwards.
 */
#include "game/core/SceneStage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

namespace starlap {

Stage BuildStage(const glm::vec3& cameraAt, const glm::vec3& lookAt, const glm::vec4& groundColor) {
    Stage s;
    s.camera = engine::GameObject::Create("Main Camera");
    s.camera->tag = "MainCamera";
    s.camera->AddComponent<engine::Camera>().fieldOfView = 50.0f;
    s.camera->transform().SetPosition(cameraAt);
    // The direction depends on where the camera stands, so the position has to be set first.
    s.camera->transform().LookAt(lookAt);

    s.sun = engine::GameObject::Create("Directional Light");
    s.sun->AddComponent<engine::Light>();
    s.sun->transform().SetEulerAngles({-50.0f, 35.0f, 0.0f});

    s.ground = engine::GameObject::Create("Ground");
    auto& r = s.ground->AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshPrimitives::Plane(400.0f, 400.0f);
    // Each call makes its own material, so one stage's ground colour does not affect another's.
    r.sharedMaterials.push_back(std::make_shared<engine::Material>("Ground", groundColor));
    return s;
}

}  // namespace starlap
