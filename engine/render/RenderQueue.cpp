/*
 * Turns the registered mesh renderers into three lists of draw commands: opaque, transparent and
 * shadow casters. Build empties the lists, tests each usable renderer through AddRenderer, then
 * sorts the two visible lists; casters stay in collection order. Commands point into the renderers
 * and their materials, so they must be used before those change or go away.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

void RenderQueue::Build(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::mat4* shadowViewProj) {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    culled_ = 0;
    const Frustum frustum = Frustum::FromMatrix(viewProj);
    // The identity matrix is only a filler; without a shadow matrix AddRenderer receives null and
    // nothing casts.
    const Frustum shadowBox = Frustum::FromMatrix(shadowViewProj ? *shadowViewProj : glm::mat4(1.0f));
    ComponentRegistry<MeshRenderer>::Collect(renderers_);
    for (const MeshRenderer* r : renderers_) {
        if (r->isActiveAndEnabled() && r->mesh && !r->mesh->indices.empty()) {
            AddRenderer(*r, frustum, cameraPos, shadowViewProj ? &shadowBox : nullptr);
        }
    }
    // Front to back: a software rasteriser rejects hidden pixels before shading them, and fill
    // costs far more than the state changes that material grouping would save.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.distance < b.distance; });
    // Blending needs the farther surface drawn first. Equal distances keep their collection order,
    // so ties do not flicker between frames through the sort.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.distance > b.distance; });
}

void RenderQueue::AddRenderer(const MeshRenderer& r, const Frustum& frustum, const glm::vec3& cameraPos, const Frustum* shadowBox) {
    const Bounds b = r.worldBounds();
    const bool visible = frustum.Intersects(b);
    const bool casts = r.castShadows && shadowBox && shadowBox->Intersects(b);
    // Counts renderers the camera misses, including those kept below as casters.
    if (!visible) ++culled_;
    if (!visible && !casts) return;
    DrawCommand cmd;
    cmd.mesh = &r.mesh;
    cmd.model = r.transform().localToWorldMatrix();
    // Measured to the centre of the bounds, so all sub-meshes of one renderer share a distance.
    cmd.distance = glm::distance(cameraPos, b.center());
    cmd.receiveShadows = r.receiveShadows;
    const auto& subs = r.mesh->subMeshes;
    // A mesh without sub-meshes counts as one slot that covers its whole index list.
    const std::size_t slots = std::max(subs.size(), std::size_t{1});
    for (std::size_t i = 0; i < slots; ++i) {
        cmd.subMesh = subs.empty() ? SubMesh{0, static_cast<std::uint32_t>(r.mesh->indices.size())} : subs[i];
        if (cmd.subMesh.indexCount == 0) continue;
        cmd.material = &r.MaterialForSlot(i);
        if (visible) (cmd.material->isTransparent() ? transparent_ : opaque_).push_back(cmd);
        if (casts && cmd.material->castShadows && !cmd.material->isTransparent()) casters_.push_back(cmd);
    }
}

}  // namespace engine
