// MeshRenderer: draws a mesh with one material per sub-mesh (material slots). Materials are
// shared: sharedMaterials holds the same objects other renderers use, so a paint change on the
// shared car material shows everywhere. material() makes this renderer's slot 0 private first.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // Slot 0 as a private copy of the shared material (copied once, on first use).
    Material& material();
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The material drawn on sub-mesh `slot`: slots past the list reuse the last material, and a
    // renderer with none draws with a plain light-grey default rather than disappearing.
    const Material& MaterialForSlot(std::size_t slot) const;
    // Axis-aligned box around the transformed mesh, in world space.
    Bounds worldBounds() const;
    // The same box for the mesh drawn with `localToWorld`.
    Bounds WorldBoundsAt(const glm::mat4& localToWorld) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static const Material& DefaultMaterial();

private:
    bool ownsSlot0_ = false;
};

}  // namespace engine
