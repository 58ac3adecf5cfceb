/*
 * Works out the frame's draw lists, then packs them into instanced batches. Build culls the
 * collected renderers, adds a command per non-empty sub-mesh to the lists it belongs in, and sorts
 * the opaque and transparent ones by distance. BuildBatches reads those lists, so it must come
 * after Build. Commands and batches point into the renderers and their materials, which therefore
 * have to stay in place until the frame is drawn.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/Transform.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <tuple>

namespace engine {

void RenderQueue::Build(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::mat4* shadowViewProj) {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    culled_ = 0;
    const Frustum frustum = Frustum::FromMatrix(viewProj);
    // Without a shadow matrix the identity is only a filler; AddRenderer then gets a null box and
    // finds no casters.
    const Frustum shadowBox = Frustum::FromMatrix(shadowViewProj ? *shadowViewProj : glm::mat4(1.0f));
    ComponentRegistry<MeshRenderer>::Collect(renderers_);
    const bool interpolated = InterpolatedPoses::AnyMoved();
    for (const MeshRenderer* r : renderers_) {
        if (r->isActiveAndEnabled() && r->mesh && !r->mesh->indices.empty()) {
            const glm::mat4 model = interpolated ? InterpolatedPoses::WorldMatrix(r->transform()) : r->transform().localToWorldMatrix();
            AddRenderer(*r, model, frustum, cameraPos, shadowViewProj ? &shadowBox : nullptr);
        }
    }
    // Front to back: a software rasteriser rejects hidden pixels before shading them, and fill
    // costs far more than the state changes that material grouping would save.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.distance < b.distance; });
    // Farthest first, so that nearer surfaces blend over those behind them.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.distance > b.distance; });
}

void RenderQueue::AddRenderer(const MeshRenderer& r, const glm::mat4& model, const Frustum& frustum, const glm::vec3& cameraPos,
                              const Frustum* shadowBox) {
    const Bounds b = r.WorldBoundsAt(model);
    const bool visible = frustum.Intersects(b);
    const bool casts = r.castShadows && shadowBox && shadowBox->Intersects(b);
    // Counts renderers outside the camera's view, including those kept below because their shadow
    // may still be seen.
    if (!visible) ++culled_;
    if (!visible && !casts) return;
    DrawCommand cmd;
    cmd.mesh = &r.mesh;
    cmd.model = model;
    // Measured to the centre of the whole box, so all sub-meshes of a renderer share one distance.
    cmd.distance = glm::distance(cameraPos, b.center());
    cmd.receiveShadows = r.receiveShadows;
    const auto& subs = r.mesh->subMeshes;
    // A mesh without sub-meshes is drawn as a single one spanning all its indices, with the
    // material of slot 0.
    const std::size_t slots = std::max(subs.size(), std::size_t{1});
    for (std::size_t i = 0; i < slots; ++i) {
        cmd.subMesh = subs.empty() ? SubMesh{0, static_cast<std::uint32_t>(r.mesh->indices.size())} : subs[i];
        if (cmd.subMesh.indexCount == 0) continue;
        cmd.material = &r.MaterialForSlot(i);
        if (visible) (cmd.material->isTransparent() ? transparent_ : opaque_).push_back(cmd);
        if (casts && cmd.material->castShadows && !cmd.material->isTransparent()) casters_.push_back(cmd);
    }
}

void RenderQueue::PushInstance(const DrawCommand& c) {
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: stretching
    // x by 2 scales a normal's x by 0.5.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(c.model)));
    instances_.push_back(c.model[0]);
    instances_.push_back(c.model[1]);
    instances_.push_back(c.model[2]);
    instances_.push_back(c.model[3]);
    instances_.emplace_back(n[0], c.receiveShadows ? 1.0f : 0.0f);
    instances_.emplace_back(n[1], 0.0f);
    instances_.emplace_back(n[2], 0.0f);
}

// Batches take the order of their first (nearest, for opaque) command; each batch's instances
// are laid out together.
void RenderQueue::Group(const std::vector<DrawCommand>& commands, bool merge, bool withMaterial, std::vector<DrawBatch>& out) {
    out.clear();
    // Instances already written by earlier Group calls come first: 14 texels in the array make
    // this list start at instance 2.
    const int base = static_cast<int>(instances_.size()) / kInstanceTexels;
    if (!merge) {
        for (const DrawCommand& c : commands) {
            out.push_back({c.mesh, c.subMesh, withMaterial ? c.material : nullptr, base + static_cast<int>(out.size()), 1, c.receiveShadows});
            PushInstance(c);
        }
        return;
    }
    // Commands of one sub-mesh and material end up side by side; the sort is stable, so each
    // run starts with its nearest command, and runs are then drawn nearest first.
    auto key = [&](int i) {
        const DrawCommand& c = commands[static_cast<std::size_t>(i)];
        // The first index tells a mesh's sub-meshes apart. Without materials that part of the key
        // is null, so casters merge even when their materials differ.
        return std::make_tuple(reinterpret_cast<std::uintptr_t>(c.mesh->get()), c.subMesh.firstIndex,
                               reinterpret_cast<std::uintptr_t>(withMaterial ? c.material : nullptr));
    };
    order_.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) order_[i] = static_cast<int>(i);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return key(a) < key(b); });
    groupStart_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (i == 0 || key(order_[i]) != key(order_[i - 1])) groupStart_.push_back(static_cast<int>(i));
    }
    // Nearest run first: by the index (distance rank) of its first command.
    std::sort(groupStart_.begin(), groupStart_.end(), [&](int a, int b) { return order_[static_cast<std::size_t>(a)] < order_[static_cast<std::size_t>(b)]; });
    int next = base;
    // Traced for commands A, B, A at ranks 0, 1, 2: the runs are A with ranks 0 and 2, and B with
    // rank 1. A is emitted first as two instances, then B.
    for (int g : groupStart_) {
        const DrawCommand& first = commands[static_cast<std::size_t>(order_[static_cast<std::size_t>(g)])];
        DrawBatch batch{first.mesh, first.subMesh, withMaterial ? first.material : nullptr, next, 0, false};
        const auto k = key(order_[static_cast<std::size_t>(g)]);
        for (std::size_t i = static_cast<std::size_t>(g); i < order_.size() && key(order_[i]) == k; ++i) {
            const DrawCommand& c = commands[static_cast<std::size_t>(order_[i])];
            PushInstance(c);
            // One instance that takes shadows is enough to mark the batch; each instance's own
            // flag travels in its data.
            batch.receivesShadows = batch.receivesShadows || c.receiveShadows;
            ++batch.count;
        }
        next += batch.count;
        out.push_back(batch);
    }
}

void RenderQueue::BuildBatches(bool instancing) {
    // Cleared once here and not in Group, because all three lists share the array and their
    // batches index into it.
    instances_.clear();
    Group(opaque_, instancing, true, opaqueBatches_);
    Group(transparent_, false, true, transparentBatches_);
    // Casters were not sorted by distance, so their runs follow the order in which renderers were
    // collected.
    Group(casters_, instancing, false, casterBatches_);
}

}  // namespace engine
