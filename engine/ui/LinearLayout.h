// LinearLayout: lines up the active children of its object in a row (horizontal) or a column
// (vertical), in sibling order, each at its own size, like the level strip of the level map.
// With fitContent the object's own rectangle grows along the line to hold them all, which is
// what a scrolling content strip needs. Children keep their size and pivot; their anchors and
// anchored positions belong to the layout.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class LinearLayout : public Component {
public:
    bool horizontal = true;
    float spacing = 0.0f;
    // Space kept free inside the edges: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    bool fitContent = false;

    // Places the children now. Called by the layout before any child's rectangle is computed.
    void Arrange();
};

}  // namespace engine
