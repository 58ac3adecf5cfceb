// CanvasGroup: one opacity and two input switches over a whole subtree (the fade overlay, a
// panel that fades in). Nested groups multiply their alpha; interactable=false makes every
// widget below ignore input while still covering what lies under it; blocksRaycasts=false makes
// the subtree transparent to pointers, so presses reach what is drawn underneath.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts a fresh group instead of combining with the groups above.
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not a number leaves the alpha as it was.
    void SetAlpha(float value);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
