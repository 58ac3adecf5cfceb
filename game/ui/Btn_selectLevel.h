// One level's button on the level map. The map shows exactly one of three plates: completed
// (`obj_played`, with its earned stars and the `obj_canPlay` tick), the next new level
// (`obj_currentMax`) or locked (`obj_notPlay`, a padlock and no number).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <array>

namespace starlap {

class Btn_selectLevel : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_selecting;           // the ring round the selected level
    std::array<engine::Ref<engine::GameObject>, 3> stars;    // stars 0, 1, 2
    engine::Ref<engine::GameObject> obj_played;              // plate of a completed level
    engine::Ref<engine::GameObject> obj_canPlay;             // tick of a completed level
    engine::Ref<engine::GameObject> obj_notPlay;             // plate of a locked level
    engine::Ref<engine::GameObject> obj_currentMax;          // plate of the next new level
    engine::Ref<engine::Text> txt_level;                     // the displayed number, index + 1
};

}  // namespace starlap
