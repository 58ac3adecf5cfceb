/*
 * Turns a screen size into one canvas-to-pixel factor, either fixed or from the ratio of screen to
 * reference resolution. Unusable settings are logged and give 1.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Rejects NaN, infinity, zero and negatives, so the reference size can be divided by.
bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (Usable(scaleFactor)) return scaleFactor;
        Log::Warning("CanvasScaler on {}: scale factor {} is not usable, using 1", gameObject().name, scaleFactor);
        return 1.0f;
    }
    if (!Usable(referenceResolution.x) || !Usable(referenceResolution.y)) {
        Log::Warning("CanvasScaler on {}: reference resolution {}x{} is not usable, using scale 1",
                     gameObject().name, referenceResolution.x, referenceResolution.y);
        return 1.0f;
    }
    const glm::vec2 ratio = screen / referenceResolution;
    switch (screenMatchMode) {
        // For 1920x1080 shown on 1920x540 the ratios are 1 and 0.5: Expand takes 0.5, Shrink takes
        // 1.
        case MatchMode::Expand: return std::min(ratio.x, ratio.y);
        case MatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case MatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a half-way match symmetric: doubling the width and halving
    // the height cancel out.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at match 0.5 give logs 1 and -1, which sum to 0 and so to scale 1; a plain
    // average would give 1.25.
    const float logScale = std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match;
    return std::exp2(logScale);
}

}  // namespace engine
