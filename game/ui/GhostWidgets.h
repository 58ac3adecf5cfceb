// The ghost's pieces of the screens, each placed relative to a panel of its screen:
//
// - `GhostLine`, under the HUD's level label: what the ghost is ("GHOST: YOUR BEST" or "GHOST:
//   REFERENCE RUN"), nothing without one or with the ghost switched off; while a kept run is
//   watched from the level map, which run it is and how to leave ("WATCHING: YOUR BEST  ·  Esc
//   back to the map").
// - `GhostToggle`, a row of the settings: the ghost on or off (GhostCar's own prefs key, never
//   the player record), shown at once in a level under the settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UiBuild.h"

#include <string>

namespace starlap {

class GhostLine : public engine::Component {
public:
    engine::Ref<engine::GameObject> plate;  // shown while there is something to say
    engine::Ref<engine::Text> txt_ghost;

    void Update() override;
    // What the line says now.
    static std::string Text();

private:
    // Which of the lines Text() can say is due now, as a number: telling it every frame builds
    // no text.
    static int Which();
    int shown_ = -1;  // nothing shown yet
};

// Under `levelPlate` (the HUD's level label), left aligned with it.
GhostLine& BuildGhostLine(engine::Transform& levelPlate);

class GhostToggle : public engine::Component {
public:
    engine::Ref<engine::Text> txt_state;  // "ON" / "OFF"

    void OnEnable() override;
    void Btn_toggleGhost();

private:
    void ShowState();
};

// A "GHOST CAR" row centred at `place` of `panel`.
GhostToggle& BuildGhostToggle(engine::Transform& panel, const ui::Place& place);

}  // namespace starlap
