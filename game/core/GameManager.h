// The run's game manager: applies the run-wide engine settings and holds the paint colours, the
// car paint materials and the level records. The boot that takes the run from the loading screen
// to "Home" is `GameBoot`, beside it on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/core/Constant.h"
#include "game/core/LevelData.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace starlap {

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> ins;
    static inline GameState gameState = GameState::MainMenu;

    std::vector<glm::vec4> carColors;                            // paint colour by colour index 0..11
    std::vector<std::shared_ptr<engine::Material>> _carMaterials;  // paint material by car 0..4
    std::vector<LevelData> levelDatas;                           // level n is entry n + 1

    static void ChangeState(GameState state) { gameState = state; }
    static bool IsState(GameState state) { return gameState == state; }

    void Awake() override;
};

}  // namespace starlap
