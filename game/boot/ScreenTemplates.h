// The screen templates found by resource path "UI/" + the screen's UIID name: one table, one
// line per screen, each naming the builder that lays the screen out.
#pragma once

#include "engine/core/Runtime.h"
#include "game/ui/UIID.h"

#include <span>

namespace starlap {

struct ScreenTemplate {
    UIID id;
    engine::GameObject* (*build)(engine::Transform* parent);
};

// Every screen the game can create from a template.
std::span<const ScreenTemplate> ScreenTemplates();
void RegisterScreenTemplates(engine::Runtime& rt);

}  // namespace starlap
