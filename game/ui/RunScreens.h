// The screens of a level's run, opened on its run events: the HUD when the scene starts, the
// victory screen two seconds after the finish, the fail screen two seconds after a crash (the
// HUD and the driving controls go at the crash, or with the victory screen); at a restart the
// result screens go and the HUD opens afresh. A run watched from the level map goes back to the
// map two seconds after its end instead. It sits on the screen manager's object and lives for
// the whole run; the delayed openings belong to the level's manager, so a run whose scene is
// gone, or that was restarted, opens nothing.
#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/RunEvents.h"

namespace starlap {

class RunScreens : public engine::Component {
public:
    // From the finish line or the crash to the result screen, seconds of game time.
    static constexpr float kResultDelay = 2.0f;

    void Awake() override;

    // Leaves the level for the level map (a watched run): the map opens when "Home" starts.
    void BackToMap();

private:
    void OnRunEvent(RunEvent e, IngameManager& run);
    void OpenHud(IngameManager& run);
    void OpenVictoryLater(IngameManager& run);
    void OpenFailLater(IngameManager& run);
};

}  // namespace starlap
