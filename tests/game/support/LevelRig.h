// A level being driven, over the screen rig: the "GamePlay" scene loaded with the record's level,
// its HUD open and its car in place. Contacts the car would meet on the track are delivered to it
// directly, so a test reaches the finish or a hazard at the moment it chooses.
#pragma once

#include "engine/physics/Collider.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"
#include "game/ui/CanvasGameplay.h"
#include "support/ScreenRig.h"

namespace gametest {

class LevelRig : public ScreenRig {
public:
    static constexpr const char* kHud = "UIManager/CanvasParent/UICGamePlay/";

    // Loads "GamePlay" for zero-based `level` and waits until the car stands at the start.
    ::testing::AssertionResult StartLevel(int level = 0) {
        player().level = level;
        engine::Ref<starlap::IngameManager> before = starlap::IngameManager::ins;
        h.rt.LoadScene("GamePlay");
        return AwaitNewLevel(before, 5.0);
    }
    // Waits until a level other than `before` (which reads absent once replaced) has started.
    ::testing::AssertionResult AwaitNewLevel(const engine::Ref<starlap::IngameManager>& before, double timeout) {
        return RunUntil(
            [before] {
                auto* m = starlap::IngameManager::ins.Get();
                return !before && m && m->currentCar && m->coinTarget;
            },
            timeout, "the level to start");
    }

    starlap::IngameManager& gm() { return *starlap::IngameManager::ins; }
    starlap::CarController& car() { return *gm().currentCar; }
    starlap::CanvasGameplay& hud() { return *ui().GetUI<starlap::CanvasGameplay>(starlap::UIID::UICGamePlay); }

    // The car touches the level's trigger named `name` ("Start", "Finish", "Kill Volume").
    void Touch(const std::string& name) {
        engine::Transform* t = gm().currentLevel->transform().Find(name);
        if (!t) throw std::runtime_error("the level has no " + name);
        car().OnTriggerEnter(*t->gameObject().GetComponent<engine::Collider>());
    }
};

}  // namespace gametest
