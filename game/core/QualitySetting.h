// The player's graphics quality (0 LOW, 1 MEDIUM, 2 HIGH) on the renderer: applied as soon as the
// record is loaded, and again in the frame the record's value changes, whoever changed it (the
// settings screen applies its own change at once).
#pragma once

#include "engine/core/Component.h"

namespace starlap {

class QualitySetting : public engine::Component {
public:
    // Applies `quality` to the renderer from the next frame drawn; returns the level used.
    static int Apply(int quality);

    void LateUpdate() override;

private:
    int applied_ = -1;  // the record's value last applied; -1 before the record is loaded
};

}  // namespace starlap
