// Scene-wide look: the sky gradient, ambient light, fog and shadow reach. A scene builder sets
// these; they stay until changed or Reset() (tests reset them so one case cannot tint the next).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    glm::vec3 skyTopColor{0.30f, 0.58f, 0.95f};
    glm::vec3 skyHorizonColor{0.78f, 0.89f, 1.0f};
    glm::vec3 groundColor{0.55f, 0.62f, 0.55f};  // below the horizon and the ambient from below
    float ambientIntensity = 0.55f;
    bool sunDisc = true;

    bool fog = true;
    glm::vec3 fogColor{0.78f, 0.89f, 1.0f};
    float fogStart = 60.0f;  // linear fog, world units from the camera
    float fogEnd = 260.0f;

    float shadowDistance = 45.0f;  // how far from the camera shadows reach

    static RenderSettings& Current();
    static void Reset();
};

}  // namespace engine
