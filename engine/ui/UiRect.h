// UiRect: an axis-aligned rectangle given by its two corners. Used for a layout rectangle in its
// own local space (y up) and for screen rectangles (pixels, y down); each use says which.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges count as inside, so a point on the border of two widgets hits the upper one.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
};

}  // namespace engine
