// The common ground of the 3D scenes: a camera, the sun and the ground under a clear sky.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace starlap {

struct Stage {
    engine::GameObject* camera = nullptr;
    engine::GameObject* sun = nullptr;
    engine::GameObject* ground = nullptr;
};

Stage BuildStage(const glm::vec3& cameraAt, const glm::vec3& lookAt, const glm::vec4& groundColor);

}  // namespace starlap
