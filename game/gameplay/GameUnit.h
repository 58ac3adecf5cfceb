// GameUnit: the base of the units SimplePool hands out (Curved, for one). A unit carries what it
// is and which pool kind made it; its transform is looked up once and cached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/gameplay/IngameType.h"
#include "game/gameplay/PoolType.h"

namespace starlap {

class GameUnit : public engine::Component {
public:
    IngameType ID = IngameType::None;
    PoolType poolType = PoolType::None;

    engine::Transform& tf() {
        if (!trans) trans = &transform();
        return *trans;
    }

    virtual void OnInit() = 0;
    virtual void OnDespawn() = 0;

private:
    engine::Transform* trans = nullptr;
};

}  // namespace starlap
