/*
 * Decides whether a widget may react to pointers and which tint shows that state. The answer is
 * worked out afresh on each call from the widget's own flags and the CanvasGroups on its object
 * and ancestors, so a changed group needs no notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiComponents.h"

namespace engine {

namespace {

// Walks up until a group that ignores its parents; any group on the way can forbid input.
bool GroupsAllowInput(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool forbids = false, stops = false;
        ForEachComponent<CanvasGroup>(t->gameObject(), [&](const CanvasGroup& g) {
            if (!g.enabled()) return;
            forbids = forbids || !g.interactable;
            stops = stops || g.ignoreParentGroups;
        });
        // Tested before `stops`, so a group that both forbids input and ignores its parents still
        // blocks the widget.
        if (forbids) return false;
        if (stops) return true;
    }
    return true;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !IsDestroyPending() && GroupsAllowInput(gameObject());
}

glm::vec4 Selectable::CurrentTint() const {
    if (!tintTransition) return glm::vec4(1.0f);
    if (!IsInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

// UiInput sends no release to a disabled widget, so a count left standing would show it pressed
// once enabled again.
void Selectable::OnDisable() { pressCount_ = 0; }

std::string Selectable::path() const {
    std::string p = gameObject().name;
    for (const Transform* t = transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace engine
