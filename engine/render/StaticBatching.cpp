/*
 * Gathers the active renderers under a root, copies their geometry into one mesh per group, and
 * adds a child object for each mesh. Vertices are stored in the root's space because the merged
 * objects hang below that root. A group shares material, shadow flags and ground cell, since one
 * renderer carries a single value of each.
 */
#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

namespace {

using GroupKey = std::tuple<std::shared_ptr<Material>, bool, bool, int, int>;

// An inactive object ends the walk, so its whole subtree is left out.
void Collect(Transform& t, std::vector<MeshRenderer*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (MeshRenderer* r : t.gameObject().GetComponents<MeshRenderer>()) {
        if (r->enabled() && r->mesh && !r->mesh->indices.empty()) out.push_back(r);
    }
    for (Transform* child : t.children()) Collect(*child, out);
}

// Appends one sub-mesh of `src`, moved into the root's space, to `dst`.
void AppendSubMesh(Mesh& dst, const Mesh& src, const SubMesh& sub, const glm::mat4& toRoot) {
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(toRoot)));
    std::map<std::uint32_t, std::uint32_t> remap;
    for (std::uint32_t k = sub.firstIndex; k < sub.firstIndex + sub.indexCount; ++k) {
        const std::uint32_t i = src.indices[k];
        // Shared vertices are copied once per sub-mesh. Indices 7, 9, 7 added to a mesh of 100
        // vertices become 100, 101, 100.
        auto [it, fresh] = remap.try_emplace(i, static_cast<std::uint32_t>(dst.vertices.size()));
        if (fresh) {
            Vertex v = src.vertices[i];
            v.position = glm::vec3(toRoot * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMat * v.normal);
            dst.vertices.push_back(v);
        }
        dst.indices.push_back(it->second);
    }
}

}  // namespace

int StaticBatching::Combine(GameObject& root, float cellSize) {
    cellSize = std::max(cellSize, 1.0f);
    std::vector<MeshRenderer*> renderers;
    Collect(root.transform(), renderers);
    const glm::mat4 worldToRoot = root.transform().worldToLocalMatrix();
    std::map<GroupKey, std::shared_ptr<Mesh>> groups;
    for (MeshRenderer* r : renderers) {
        const glm::mat4 toRoot = worldToRoot * r->transform().localToWorldMatrix();
        const glm::vec3 c = glm::vec3(worldToRoot * glm::vec4(r->worldBounds().center(), 1.0f));
        // A renderer goes whole into the cell of its bounds centre. floor rather than a plain cast
        // puts x = -5 with cell size 30 in cell -1; truncation would merge it into cell 0.
        const int cx = static_cast<int>(std::floor(c.x / cellSize)), cz = static_cast<int>(std::floor(c.z / cellSize));
        std::vector<SubMesh> subs = r->mesh->subMeshes;
        // A mesh without sub-meshes is treated as one that spans all its indices.
        if (subs.empty()) subs.push_back({0, static_cast<std::uint32_t>(r->mesh->indices.size())});
        for (std::size_t s = 0; s < subs.size(); ++s) {
            // Surplus sub-meshes use the last material: with two materials, sub-mesh 2 takes slot
            // 1.
            const std::size_t slot = std::min(s, r->sharedMaterials.empty() ? 0 : r->sharedMaterials.size() - 1);
            auto mat = r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[slot];
            auto& mesh = groups[{mat, r->castShadows, r->receiveShadows, cx, cz}];
            if (!mesh) mesh = std::make_shared<Mesh>("Combined " + (mat ? mat->name : std::string("Default")));
            AppendSubMesh(*mesh, *r->mesh, subs[s], toRoot);
        }
        // Its geometry now lives in the groups, so leaving it on would draw it twice.
        r->SetEnabled(false);
    }
    for (auto& [key, mesh] : groups) {
        mesh->subMeshes = {{0, static_cast<std::uint32_t>(mesh->indices.size())}};
        mesh->MarkChanged();
        GameObject* go = GameObject::Create(mesh->name, &root.transform());
        auto& r = go->AddComponent<MeshRenderer>();
        r.mesh = mesh;
        if (std::get<0>(key)) r.sharedMaterials = {std::get<0>(key)};
        r.castShadows = std::get<1>(key);
        r.receiveShadows = std::get<2>(key);
    }
    Log::Info("Static batching under '{}': {} renderers drawn as {}", root.name, renderers.size(), groups.size());
    return static_cast<int>(groups.size());
}

}  // namespace engine
