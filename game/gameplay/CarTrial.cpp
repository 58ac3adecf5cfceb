/*
 * Steps whole runtime frames from code to drive one car at a time over a level that stays loaded
 * between drives. The constructor builds the scene and looks up its level; each Drive then
 * replaces the manager and car of the drive before, and the pedal, steering and stepping calls act
 * on the new pair. Pedal and ForwardSpeed go straight through the manager, so they need a Drive
 * that returned true. The steering value lives in the engine's input rather than in this object.
 */
#include "game/gameplay/CarTrial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelLoader.h"

#include <cmath>

namespace starlap {

CarTrial::CarTrial(const LevelFile& level) {
    engine::Runtime& rt = engine::Runtime::Current();
    // A crash plays the explosion from the effect pool: its template has to be there.
    if (!rt.HasTemplate(Effects::kExplosion)) RegisterEffectTemplates(rt);
    // The builder captures its own copy of the level, so it does not depend on the caller's
    // argument staying alive.
    rt.RegisterScene(kScene, [level] {
        LevelLoader::Build(level);
        engine::GameObject::Create("Cars");
    });
    rt.LoadSceneImmediate(kScene);
    for (engine::GameObject* root : rt.RootObjects()) {
        if (auto* found = root->GetComponent<Level>()) level_ = found;
    }
    if (!level_) engine::Log::Error("car trial: level \"{}\" could not be built", level.title);
}

// The axis value would outlast the trial in the engine's input, so it is put back to 0 here.
CarTrial::~CarTrial() { Steer(0.0f); }

bool CarTrial::Drive(int carType) {
    engine::Runtime& rt = engine::Runtime::Current();
    if (gm_) {
        for (const auto& c : gm_->carControllers) {
            if (c) engine::GameObject::Destroy(c->gameObject());
        }
        engine::GameObject::Destroy(gm_->gameObject());
        rt.Frame(engine::Time::fixedDeltaTime());  // destroys take effect at the end of a frame
    }
    gm_ = nullptr;
    // Set directly instead of through Pedal(0): gm_ is already null here, and a pedal still held
    // would call its release handler through it.
    pedal_ = 0;
    Steer(0.0f);
    if (!level_) return false;
    engine::Transform* cars = nullptr;
    for (engine::GameObject* root : rt.RootObjects()) {
        if (root->name == "Cars") cars = &root->transform();
    }
    engine::GameObject* car = BuildCarModel(carType, cars, true);
    // Created inactive, so that the level and the car are in place before the manager starts.
    auto* holder = engine::GameObject::Create("IngameManager", nullptr, false);
    auto& gm = holder->AddComponent<IngameManager>();
    gm.currentLevel = level_;  // handed in: the manager drives it instead of the record's level
    if (car) gm.carControllers.emplace_back(car->GetComponent<CarController>());
    holder->SetActive(true);
    gm_ = &gm;
    rt.Frame(engine::Time::fixedDeltaTime());  // the manager's start puts the car on the level's start
    if (!ok()) engine::Log::Error("car trial: car {} could not be put on the start of \"{}\"", carType, level_->title);
    return ok();
}

bool CarTrial::ok() const { return gm_ && gm_->currentLevel && gm_->currentCar && gm_->currentCar->rb; }

IngameManager& CarTrial::gm() const { return *gm_; }
CarController& CarTrial::car() const { return *gm_->currentCar; }
Level& CarTrial::level() const { return *gm_->currentLevel; }

void CarTrial::Pedal(int direction) {
    // Only a change reaches the handlers, so callers may repeat the same pedal every step. Going
    // from 1 to -1 releases the accelerator first and then presses reverse.
    if (direction == pedal_) return;
    if (pedal_ > 0) gm_->EndDragCarAccelerator_up();
    if (pedal_ < 0) gm_->EndDragCarAccelerator_down();
    if (direction > 0) gm_->StartDragCarAccelerator_up();
    if (direction < 0) gm_->StartDragCarAccelerator_down();
    pedal_ = direction;
}

void CarTrial::Steer(float axis) { engine::Input::SetAxisSource("Horizontal", kAxisSource, axis); }

void CarTrial::Steps(int n) {
    engine::Runtime& rt = engine::Runtime::Current();
    // Waits on the physics step count, not on a number of frames, so a frame that takes no step is
    // simply followed by another.
    const auto target = engine::PhysicsSystem::Get().stepCount() + n;
    while (engine::PhysicsSystem::Get().stepCount() < target) rt.Frame(engine::Time::fixedDeltaTime());
}

// At a step of 0.02 s, for example, 1 s gives 50. Rounding matters because a quotient just under
// 50 would be cut to 49 by the cast alone.
int CarTrial::StepsIn(float seconds) { return static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime())); }

float CarTrial::ForwardSpeed() const { return glm::dot(car().rb->velocity(), car().transform().forward()); }

}  // namespace starlap
