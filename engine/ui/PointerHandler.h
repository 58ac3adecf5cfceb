// PointerHandler: separate press and release handlers, for widgets held down rather than
// clicked — the on-screen pedals. Several fingers may hold it at once; it counts as held until
// the last one lets go. A release after the widget was hidden is not delivered.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class PointerHandler : public Selectable {
public:
    PointerHandler() { tintTransition = false; }

    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace engine
