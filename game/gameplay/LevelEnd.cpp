#include "game/gameplay/LevelEnd.h"

namespace starlap {

void LevelEnd::ShowFirework() {
    if (objFxFirework) objFxFirework->SetActive(true);
}

}  // namespace starlap
