#include "game/gameplay/PadRumble.h"

#include "engine/core/Gamepads.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/DataManager.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunEvents.h"

#include <algorithm>

namespace starlap {

namespace {

// The player's vibration setting covers the pad's motors as it does a phone's.
bool VibrationOn() {
    const DataManager* dm = DataManager::ins.Get();
    return !dm || !dm->playerData || dm->playerData->isVibrate;
}

void Pulse(const RumbleTuning::Pulse& p) {
    if ((p.low > 0.0f || p.high > 0.0f) && VibrationOn()) engine::Gamepads::Rumble(p.low, p.high, p.seconds);
}

}  // namespace

void PadRumble::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager&) {
        if (e == RunEvent::Crashed) Pulse(tuning.crash);
    });
}

RumbleTuning::Pulse RumbleTuning::Landing(float speed) const {
    if (!(speed >= landingFrom)) return {};
    const float span = std::max(landingFull - landingFrom, 1e-3f);
    const float share = weakest + (1.0f - weakest) * std::clamp((speed - landingFrom) / span, 0.0f, 1.0f);
    return {landing.low * share, landing.high * share, landing.seconds};
}

// The wheels tell what the last physics step met: a touchdown after long enough in the air is a
// landing, as hard as the car was falling on its last step in the air.
void PadRumble::FixedUpdate() {
    const IngameManager* m = IngameManager::ins.Get();
    const CarController* car = m ? m->currentCar.Get() : nullptr;
    if (!car || !car->rb || m->finish) {
        airborne_ = 0.0f;
        return;
    }
    bool grounded = false;
    for (const auto* w : {car->front_leftCol.Get(), car->front_rightCol.Get(), car->back_leftCol.Get(), car->back_rightCol.Get()}) {
        grounded = grounded || (w && w->isGrounded());
    }
    if (!grounded) {
        airborne_ += engine::Time::fixedDeltaTime();
        fallSpeed_ = std::max(0.0f, -car->rb->velocity().y);
        return;
    }
    if (airborne_ >= tuning.airborneFor) {
        const auto pulse = tuning.Landing(fallSpeed_);
        engine::Log::Debug("car: lands at {:.1f} m/s after {:.2f} s in the air", fallSpeed_, airborne_);
        Pulse(pulse);
    }
    airborne_ = 0.0f;
}

}  // namespace starlap
