/*
 * Stores how much of an image is filled, within 0..1.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float value) {
    // Clamping cannot repair NaN, so the previous amount stays.
    if (std::isnan(value)) {
        Log::Warning("Image {}: fill amount is not a number, kept at {}", gameObject().name, fillAmount_);
        return;
    }
    fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
