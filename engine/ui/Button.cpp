/*
 * Runs the onClick handlers on a pointer click, passing Invoke the button's own path.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Awake() { RectTransform::Of(gameObject()); }

void Button::OnPointerClick(const PointerEvent&) { onClick.Invoke(path() + "/onClick"); }

}  // namespace engine
