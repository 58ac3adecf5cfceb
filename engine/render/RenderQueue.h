// RenderQueue: what one frame draws, worked out on the CPU from the enabled renderers: one
// command per visible sub-mesh with its material, opaque ones sorted front to back (hidden pixels
// are then skipped before shading) and see-through ones back to front, plus the shadow casters
// near the camera. Batches() then groups commands that draw the same sub-mesh with the same
// material into runs of instances, so repeated props (coins, posts, cones) cost one draw each.
#pragma once

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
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

// A run of instances of one sub-mesh with one material (none for shadow casters): their data
// are instances [firstInstance, firstInstance + count) of RenderQueue::instanceData().
struct DrawBatch {
    const std::shared_ptr<Mesh>* mesh = nullptr;
    SubMesh subMesh;
    const Material* material = nullptr;
    int firstInstance = 0;
    int count = 0;
    bool receivesShadows = true;  // some instance of it takes shadows
};

class RenderQueue {
public:
    // Texels (four floats each) per instance: the model matrix's four columns, then the normal
    // matrix's three with whether the instance takes shadows in the first one's w.
    static constexpr int kInstanceTexels = 7;

    // `viewProj` culls what the camera sees; with `shadowViewProj` (the sun's box), casters inside
    // that box are kept whether or not the camera sees them.
    void Build(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::mat4* shadowViewProj = nullptr);

    const std::vector<DrawCommand>& opaque() const { return opaque_; }
    const std::vector<DrawCommand>& transparent() const { return transparent_; }
    const std::vector<DrawCommand>& casters() const { return casters_; }
    int culledRenderers() const { return culled_; }

    // Groups the commands into batches and fills the instance data. With `instancing` off
    // every command is a batch of one (the same data, for comparisons). Opaque batches keep
    // front-to-back order by their nearest member; see-through ones are never merged, so
    // they stay back to front.
    void BuildBatches(bool instancing);
    const std::vector<DrawBatch>& opaqueBatches() const { return opaqueBatches_; }
    const std::vector<DrawBatch>& transparentBatches() const { return transparentBatches_; }
    const std::vector<DrawBatch>& casterBatches() const { return casterBatches_; }
    const std::vector<glm::vec4>& instanceData() const { return instances_; }

private:
    void Group(const std::vector<DrawCommand>& commands, bool merge, bool withMaterial, std::vector<DrawBatch>& out);
    void PushInstance(const DrawCommand& c);

    void AddRenderer(const MeshRenderer& r, const glm::mat4& model, const Frustum& frustum, const glm::vec3& cameraPos,
                     const Frustum* shadowBox);

    std::vector<MeshRenderer*> renderers_;
    std::vector<DrawCommand> opaque_;
    std::vector<DrawCommand> transparent_;
    std::vector<DrawCommand> casters_;
    std::vector<DrawBatch> opaqueBatches_, transparentBatches_, casterBatches_;
    std::vector<glm::vec4> instances_;
    std::vector<int> order_;      // commands sorted by what they draw (reused: no allocation per frame)
    std::vector<int> groupStart_; // per batch: its first entry in order_
    int culled_ = 0;
};

}  // namespace engine
