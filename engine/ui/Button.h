// Button: runs its onClick handlers when pressed and released on it while interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
