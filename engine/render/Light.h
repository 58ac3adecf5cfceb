// Light: the scene's sun. The renderer lights the scene with the brightest enabled directional
// light, shining along the light object's forward axis, and casts its shadows when asked.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
public:
    enum class Type { Directional };
    enum class Shadows { None, Hard, Soft };

    Type type = Type::Directional;
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    Shadows shadows = Shadows::Hard;  // Soft filters four taps: about twice the shadow cost
    float shadowStrength = 0.6f;  // 0 = no darkening, 1 = shadowed parts get only ambient light

    // World direction the light travels in.
    glm::vec3 direction() const;
    // The light the renderer uses, or nullptr.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
