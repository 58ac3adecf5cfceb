/*
 * Gives the layout size from an override while a Scope holds one, otherwise from the window.
 */
#include "engine/ui/UiScreen.h"

#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

namespace {
bool g_hasOverride = false;
glm::vec2 g_override{1.0f};

glm::vec2 Sanitised(int w, int h) {
    return {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
}
}  // namespace

glm::vec2 UiScreen::Size() {
    return g_hasOverride ? g_override : Sanitised(Screen::width(), Screen::height());
}

// Scopes nest: each saves the override it found and restores it, so they must end in reverse
// order.
UiScreen::Scope::Scope(int w, int h) : hadOverride_(g_hasOverride), previous_(g_override) {
    g_hasOverride = true;
    g_override = Sanitised(w, h);
}

UiScreen::Scope::~Scope() {
    g_hasOverride = hadOverride_;
    g_override = previous_;
}

}  // namespace engine
