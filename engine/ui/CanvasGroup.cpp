/*
 * Stores a group's opacity within 0..1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    // Tested first because clamping cannot turn NaN into a usable opacity; 1.5 simply becomes 1.
    if (std::isnan(value)) {
        Log::Warning("CanvasGroup on {}: alpha is not a number, kept at {}", gameObject().name, alpha_);
        return;
    }
    alpha_ = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
