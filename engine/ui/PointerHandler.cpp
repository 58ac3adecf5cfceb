/*
 * Forwards presses and releases to the two events, naming each by object path, once Awake has
 * ensured the object has a rectangle.
 */
#include "engine/ui/PointerHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void PointerHandler::Awake() { RectTransform::Of(gameObject()); }

void PointerHandler::OnPointerDown(const PointerEvent&) { onPointerDown.Invoke(path() + "/onPointerDown"); }

void PointerHandler::OnPointerUp(const PointerEvent&) { onPointerUp.Invoke(path() + "/onPointerUp"); }

}  // namespace engine
