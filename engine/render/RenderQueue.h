// RenderQueue: what one frame draws, worked out on the CPU from the enabled renderers: one
// command per visible sub-mesh with its material, opaque ones sorted front to back (hidden pixels
// are then skipped before shading) and see-through ones back to front, plus the shadow casters
// near the camera.
#pragma once

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer;

struct DrawCommand {
    const std::shared_ptr<Mesh>* mesh = nullptr;  // the renderer's own field, valid for the frame
    SubMesh subMesh;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, for ordering
    bool receiveShadows = true;
};

class RenderQueue {
public:
    // `viewProj` culls what the camera sees; with `shadowViewProj` (the sun's box), casters inside
    // that box are kept whether or not the camera sees them.
    void Build(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::mat4* shadowViewProj = nullptr);

    const std::vector<DrawCommand>& opaque() const { return opaque_; }
    const std::vector<DrawCommand>& transparent() const { return transparent_; }
    const std::vector<DrawCommand>& casters() const { return casters_; }
    int culledRenderers() const { return culled_; }

private:
    void AddRenderer(const MeshRenderer& r, const Frustum& frustum, const glm::vec3& cameraPos, const Frustum* shadowBox);

    std::vector<MeshRenderer*> renderers_;
    std::vector<DrawCommand> opaque_;
    std::vector<DrawCommand> transparent_;
    std::vector<DrawCommand> casters_;
    int culled_ = 0;
};

}  // namespace engine
