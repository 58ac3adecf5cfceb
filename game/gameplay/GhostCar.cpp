#include "game/gameplay/GhostCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunEvents.h"

#include <algorithm>
#include <functional>

namespace starlap {

namespace {

constexpr const char* kName = "Ghost";

void ForEachRenderer(engine::Transform& t, const std::function<void(engine::MeshRenderer&)>& fn) {
    for (auto* r : t.gameObject().GetComponents<engine::MeshRenderer>()) fn(*r);
    for (engine::Transform* child : t.children()) ForEachRenderer(*child, fn);
}

}  // namespace

bool GhostCar::Enabled() { return engine::Prefs::GetInt(kPrefsKey, 1) != 0; }

void GhostCar::SetEnabled(bool on) {
    engine::Prefs::SetInt(kPrefsKey, on ? 1 : 0);
    if (GhostCar* g = ins_.Get()) g->Show();
}

void GhostCar::Awake() {
    ins_ = this;
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager& run) {
        switch (e) {
            case RunEvent::Started:
                running_ = run.rival().HasGhost();
                Drive(0);
                break;
            case RunEvent::Restarted:
            case RunEvent::Entered: Stop(); break;
            default: break;
        }
    });
    StartCoroutine(Follow());
}

void GhostCar::OnDestroy() {
    if (ins_ == this) ins_ = nullptr;
}

// The model is made before the start line, when the level knows its rival: building a car takes
// longer than a frame should give it at the moment the clock starts.
void GhostCar::Update() {
    const IngameManager* m = IngameManager::ins.Get();
    if (!m || !Enabled() || !m->rival().HasGhost()) return;
    const int car = m->rival().run->car;
    if (car != modelCar_) Build(car);
}

// After every physics step: the player's clock while their run goes on, then the ghost's own.
engine::Routine GhostCar::Follow() {
    while (true) {
        co_await engine::WaitForFixedUpdate{};
        const IngameManager* m = IngameManager::ins.Get();
        if (!running_ || !m) continue;
        const bool clockRuns = m->outcome() == IngameManager::Outcome::Running && m->countTimePlay;
        Drive(clockRuns ? m->clock().steps : clock_ + 1);
    }
}

void GhostCar::Drive(int clockSteps) {
    const IngameManager* m = IngameManager::ins.Get();
    const RunPose* pose = running_ && m ? m->rival().PoseAt(clockSteps) : nullptr;
    if (!pose) {
        Stop();  // the rival's own finish
        return;
    }
    before_ = clockSteps == 0 ? *pose : after_;
    after_ = *pose;
    clock_ = clockSteps;
    shownStep_ = m->rival().run->startStep + clockSteps;
    if (model_) {
        model_->transform().SetPosition(pose->position);
        model_->transform().SetRotation(glm::normalize(pose->rotation));
    }
    Show();
}

void GhostCar::Stop() {
    running_ = false;
    shownStep_ = -1;
    Show();
}

void GhostCar::Show() {
    if (model_) model_->SetActive(running_ && Enabled());
}

bool GhostCar::shown() const { return model_ && model_->activeSelf(); }

// Drawn between its last two steps as the cars are, so it keeps level with them on screen.
void GhostCar::LateUpdate() {
    if (!running_ || !model_ || !engine::InterpolatedPoses::enabled()) return;
    const engine::TimeState& t = engine::Time::State();
    const double step = t.fixedDeltaTime > 0.0f ? t.fixedDeltaTime : 1.0;
    const auto alpha = static_cast<float>(std::clamp((t.time - t.fixedTime) / step, 0.0, 1.0));
    model_->transform().SetPosition(glm::mix(before_.position, after_.position, alpha));
    model_->transform().SetRotation(glm::normalize(glm::slerp(glm::normalize(before_.rotation), glm::normalize(after_.rotation), alpha)));
}

// A car of the table without physics (as the showroom's), in one see-through colour, casting no
// shadow and answering to no name the cameras or the level look for.
void GhostCar::Build(int carType) {
    if (model_) engine::GameObject::Destroy(model_.Get());
    model_ = nullptr;
    modelCar_ = carType;
    engine::GameObject* car = BuildCarModel(carType, nullptr, false);
    if (!car) return;
    car->name = kName;
    car->tag = kName;
    if (auto* controller = car->GetComponent<CarController>()) engine::GameObject::Destroy(*controller);
    auto look = std::make_shared<engine::Material>("Ghost", kTint);
    look->blend = engine::BlendMode::Transparent;
    look->castShadows = false;
    ForEachRenderer(car->transform(), [&](engine::MeshRenderer& r) {
        for (auto& m : r.sharedMaterials) m = look;
        r.castShadows = false;
        r.receiveShadows = false;
    });
    model_ = car;
    if (running_) {
        car->transform().SetPosition(after_.position);
        car->transform().SetRotation(glm::normalize(after_.rotation));
    }
    Show();
}

}  // namespace starlap
