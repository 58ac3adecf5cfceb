#include "game/gameplay/LevelEnd.h"

#include "game/gameplay/CarController.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/IngameManager.h"

namespace starlap {

void LevelEnd::ShowFirework() {
    if (!objFxFirework) return;
    objFxFirework->SetActive(true);
    // Each child marks one firework: its burst and stars play from the scene's pools.
    engine::Transform* car = IngameManager::ins && IngameManager::ins->currentCar ? &IngameManager::ins->currentCar->transform() : nullptr;
    const auto& spots = objFxFirework->transform().children();
    for (std::size_t i = 0; i < spots.size(); ++i) PlayFinishShow(spots[i]->position(), static_cast<int>(i), car);
}

void LevelEnd::PutAway() {
    if (objFxFirework) objFxFirework->SetActive(false);
}

}  // namespace starlap
