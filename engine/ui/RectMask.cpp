/*
 * Gives the masked object a RectTransform on waking if it has none.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
