// The screen templates found by resource path "UI/" + the screen's UIID name.
#pragma once

#include "engine/core/Runtime.h"

namespace starlap {

void RegisterScreenTemplates(engine::Runtime& rt);

}  // namespace starlap
