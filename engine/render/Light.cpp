/*
 * Keeps enabled lights in a registry and picks the sun from it: the most intense active
 * directional light, or null if there is none.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : ComponentRegistry<Light>::All()) {
        if (!l->isActiveAndEnabled() || l->type != Type::Directional) continue;
        // The strict comparison lets the earlier registry entry win a tie.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

void Light::OnEnable() { ComponentRegistry<Light>::Add(*this); }
void Light::OnDisable() { ComponentRegistry<Light>::Remove(*this); }
void Light::OnDestroy() { ComponentRegistry<Light>::Remove(*this); }

}  // namespace engine
