#include "game/gameplay/GhostCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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

// The renderers of `t`'s tree that show when its root does (brake lamps wait for a finish).
void ForEachShownRenderer(engine::Transform& t, bool root, const std::function<void(engine::MeshRenderer&)>& fn) {
    if (!root && !t.gameObject().activeSelf()) return;
    for (auto* r : t.gameObject().GetComponents<engine::MeshRenderer>()) fn(*r);
    for (engine::Transform* child : t.children()) ForEachShownRenderer(*child, false, fn);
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
    if (!running_ || !model_) return;
    Fade();
    if (!engine::InterpolatedPoses::enabled()) return;
    const engine::TimeState& t = engine::Time::State();
    const double step = t.fixedDeltaTime > 0.0f ? t.fixedDeltaTime : 1.0;
    const auto alpha = static_cast<float>(std::clamp((t.time - t.fixedTime) / step, 0.0, 1.0));
    model_->transform().SetPosition(glm::mix(before_.position, after_.position, alpha));
    model_->transform().SetRotation(glm::normalize(glm::slerp(glm::normalize(before_.rotation), glm::normalize(after_.rotation), alpha)));
}

float GhostCar::Alpha(const glm::vec3& eye, const glm::vec3& car, const glm::vec3& ghost) {
    const float nearer = glm::distance(eye, car) - glm::distance(eye, ghost);
    const float clear = std::clamp(1.0f - (nearer - kFadeFrom) / kFadeOver, 0.0f, 1.0f);
    const float apart = std::clamp((glm::distance(car, ghost) - kApartFrom) / kApartOver, 0.0f, 1.0f);
    return kTint.a * std::min(clear, apart);
}

void GhostCar::Fade() {
    const engine::Camera* camera = engine::Camera::main();
    const IngameManager* m = IngameManager::ins.Get();
    if (!camera || !m || !m->currentCar || !look_) return;
    const float alpha = Alpha(camera->transform().position(), m->currentCar->transform().position(), model_->transform().position());
    if (alpha == alpha_) return;
    alpha_ = alpha;
    look_->SetMainColor({kTint.r, kTint.g, kTint.b, alpha});
    if (auto* r = model_->GetComponent<engine::MeshRenderer>()) r->SetEnabled(alpha > 0.0f);  // nothing to blend
}

// The car of the table as one see-through mesh: the body and the lamps of a car built without
// physics (as the showroom's) put together in the car's frame, so the ghost is one draw in one
// colour, taking and casting no shadow and answering to no name the cameras or the level look
// for. Every pixel of a see-through car is blended, layer over layer, on the software rasteriser
// too: its wheels (a third of its cost on screen) are left out, the shape of the car is its body.
void GhostCar::Build(int carType) {
    if (model_) engine::GameObject::Destroy(model_.Get());
    model_ = nullptr;
    modelCar_ = carType;
    engine::GameObject* car = BuildCarModel(carType, nullptr, false);
    if (!car) return;
    auto mesh = std::make_shared<engine::Mesh>("Ghost " + std::to_string(carType));
    mesh->subMeshes.push_back({0, 0});
    const glm::mat4 toCar = glm::inverse(car->transform().localToWorldMatrix());
    ForEachShownRenderer(car->transform(), true, [&](engine::MeshRenderer& r) {
        if (!r.mesh || r.gameObject().name == "Hub" || r.gameObject().name == "Tyre") return;
        engine::Mesh part = *r.mesh;
        part.subMeshes = {{0, static_cast<std::uint32_t>(part.indices.size())}};
        mesh->Append(part, toCar * r.transform().localToWorldMatrix());
    });
    // One draw: every part's indices are one run.
    mesh->subMeshes = {{0, static_cast<std::uint32_t>(mesh->indices.size())}};
    mesh->MarkChanged();
    engine::GameObject::Destroy(car);

    auto* ghost = engine::GameObject::Create(kName, nullptr, false);
    ghost->tag = kName;
    auto look = std::make_shared<engine::Material>("Ghost", kTint);
    look->blend = engine::BlendMode::Transparent;
    look->castShadows = false;
    auto& r = ghost->AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {look};
    look_ = look;
    alpha_ = kTint.a;
    r.castShadows = false;
    r.receiveShadows = false;
    model_ = ghost;
    if (running_) {
        ghost->transform().SetPosition(after_.position);
        ghost->transform().SetRotation(glm::normalize(after_.rotation));
    }
    Show();
}

}  // namespace starlap
