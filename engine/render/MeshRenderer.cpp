/*
 * Resolves the material for each slot and the mesh's world box, and registers the renderer while
 * it is enabled. Slots share materials until material() swaps slot 0 for a private clone, which
 * ownsSlot0_ records.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

#include <algorithm>

namespace engine {

Material& MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Default"));
    // Later calls return the same clone; a null slot gets a fresh default even when the flag is
    // set.
    if (!ownsSlot0_ || !sharedMaterials[0]) {
        sharedMaterials[0] = sharedMaterials[0] ? sharedMaterials[0]->Clone() : std::make_shared<Material>("Default");
        ownsSlot0_ = true;
    }
    return *sharedMaterials[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials[0] = std::move(m);
    }
    // The new material is shared, so the next material() call must clone it before handing it out
    // for edits.
    ownsSlot0_ = false;
}

const Material& MeshRenderer::MaterialForSlot(std::size_t slot) const {
    if (sharedMaterials.empty()) return DefaultMaterial();
    // Slots past the end reuse the last material: with two materials, slot 5 reads index 1.
    const auto& m = sharedMaterials[std::min(slot, sharedMaterials.size() - 1)];
    return m ? *m : DefaultMaterial();
}

Bounds MeshRenderer::worldBounds() const { return WorldBoundsAt(transform().localToWorldMatrix()); }

Bounds MeshRenderer::WorldBoundsAt(const glm::mat4& m) const {
    if (!mesh) {
        // Column 3 is the translation, so the box shrinks to a point there.
        const glm::vec3 p(m[3]);
        return {p, p};
    }
    // Transforming the centre and the absolute-valued axes gives the tight box of the rotated box.
    return mesh->bounds().Transformed(m);
}

void MeshRenderer::OnEnable() { ComponentRegistry<MeshRenderer>::Add(*this); }
void MeshRenderer::OnDisable() { ComponentRegistry<MeshRenderer>::Remove(*this); }
void MeshRenderer::OnDestroy() { ComponentRegistry<MeshRenderer>::Remove(*this); }

const Material& MeshRenderer::DefaultMaterial() {
    static const Material m("Default", glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    return m;
}

}  // namespace engine
