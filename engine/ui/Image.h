// Image: a sprite (by name; empty draws a plain tinted rectangle) in the object's rectangle,
// optionally only partly filled — progress bars, the loading bar, countdown rings. The fill
// conventions are in UiStyle.h.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UiStyle.h"

#include <string>

namespace engine {

class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number leaves the fill as it was.
    void SetFillAmount(float value);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
