// ShadowReach: where on screen a box can take a shadow. The sun's shadow map covers a square in
// its light space; a pixel whose point lies outside it (by more than the filter reaches) reads
// the map's border, which is lit, so the shadow lookup there changes nothing. These rectangles
// let the renderer draw a large receiver (the sea, a long stretch of road) with the lookup only
// where it can matter.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// Pixels [x0, x1) x [y0, y1), rows counted from the bottom as GL does.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

struct ShadowReach {
    // The pixels of a `width` x `height` screen that the part of `box` (world space) in front of
    // the camera can cover, through `viewProj`; a pixel of margin around them. With `light` (world
    // to the sun's clip space, orthographic), only the part whose light-space x and y lie within
    // +-`limit` counts. nullopt when no such part is in front of the near plane.
    static std::optional<PixelRect> ScreenRect(const Bounds& box, const glm::mat4& viewProj, int width, int height,
                                               const glm::mat4* light = nullptr, float limit = 1.0f);
};

}  // namespace engine
