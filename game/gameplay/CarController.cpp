/*
 * Drives one car from its inputs and ends the run when it meets the finish or a hazard. Each
 * physics step FixedUpdate gathers the inputs, shows them to `stepTap`, and turns them into brake
 * and motor torque, drag, engine pitch and front wheel angle before the wheel models follow their
 * colliders. The trigger handlers share `h`, `v` and `currentBreakingForce` with that step: an
 * ending zeroes the first two and raises the third. Driving and triggers both need
 * IngameManager::ins, and once its `finish` is set a step only fades the engine sound.
 */
#include "game/gameplay/CarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/core/TiltCalibration.h"
#include "game/core/Timer.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/LevelEnd.h"
#include "game/gameplay/ParticlePool.h"

#include <algorithm>
#include <random>

namespace starlap {

namespace {

using T = CarEndTuning;

// `t` is clamped, so a long step cannot overshoot `b`. Called every step with dt it closes that
// share of the gap: at 0.02 s a volume of 0.55 fading to 0 becomes 0.539, then about 0.528.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

int SteeringScheme() {
    if (DataManager::ins && DataManager::ins->playerData) return DataManager::ins->playerData->steeringControll;
    return 0;
}

// Takes a pointer to member so callers can name a sound without touching SoundManager::ins, which
// is followed only after the null check.
void PlaySound(const SoundInfor SoundManager::*slot) {
    if (SoundManager::ins) SoundManager::PlayEfxSound((*SoundManager::ins).*slot);
}

// The loose tyres' pushes: each component −500 or 0, drawn per crash.
std::mt19937& Dice() {
    static std::mt19937 dice{std::random_device{}()};
    return dice;
}

}  // namespace

void CarController::Start() {
    // The centre of mass lives in the body's own frame: the car's setup gives it there.
    if (rb) rb->SetCenterOfMass(centerOfMass);
}

void CarController::FixedUpdate() {
    // Display cars (the showroom) and cars outside a level do not drive.
    if (!IngameManager::ins || !rb) return;
    const float dt = engine::Time::deltaTime();
    // The tilt as the player zeroed it ("calibrate tilt"); the tape keeps what the car read.
    StepInput in{v, engine::Input::GetAxis("Horizontal"), TiltCalibration::Apply(engine::Input::acceleration()).x,
                 SteeringScheme() >= T::kTiltSchemeFrom};
    // Runs before the finish check, so the tap also sees the steps after the finish.
    if (stepTap) stepTap(in);
    // Returning here keeps SetBrakes below from replacing the torque ReachFinish put on the
    // wheels.
    if (IngameManager::ins->finish) {
        FadeEngine(dt);
        return;
    }
    v = in.throttle;
    ReadSteering(in);
    SetBrakes(currentBreakingForce);
    SetMotor(_motorForce * v);
    UpdateDragAndSpeed();
    UpdateEnginePitch(dt);
    Steer();
    PlaceWheelModels();
}

void CarController::FadeEngine(float dt) {
    if (!audio_engine) return;
    audio_engine->SetPitch(Lerp(audio_engine->pitch(), 1.0f, dt));
    audio_engine->SetVolume(Lerp(audio_engine->volume(), 0.0f, dt));
}

void CarController::ReadSteering(const StepInput& in) {
    if (!in.byTilt) {
        const float before = h;
        // Clamped after the gain, so on this path the wheels never turn past `_steerAngle` either
        // way.
        h = std::clamp(in.axis * T::kSteerInputGain, -1.0f, 1.0f);
        // A trace of the steering input, written when it changes rather than every step, so it
        // does not flood the log at 50 lines a second.
        if (h != before) engine::Log::Debug("sos: {}", h);
    } else {
        h = in.tilt * T::kSteerInputGain;
    }
}

void CarController::SetBrakes(float torque) {
    for (auto* w : {front_rightCol.Get(), front_leftCol.Get(), back_rightCol.Get(), back_leftCol.Get()}) {
        if (w) w->brakeTorque = torque;
    }
}

void CarController::SetMotor(float torque) {
    for (auto* w : {back_leftCol.Get(), back_rightCol.Get(), front_leftCol.Get(), front_rightCol.Get()}) {
        if (w) w->motorTorque = torque;
    }
}

void CarController::UpdateDragAndSpeed() {
    if (v > T::kThrottleForDrag) {
        // KPH_ is refreshed on the next line, so the drag uses the speed from the last step with
        // throttle. It grows with speed, which limits how fast the car can go.
        rb->SetDrag(dragAmount + KPH_ / T::kKphPerDrag);
        // Metres per second to km/h: 10 m/s is 36.
        KPH_ = rb->speed() * 3.6f;
    } else {
        rb->SetDrag(T::kCoastDrag);
    }
}

void CarController::UpdateEnginePitch(float dt) {
    if (!audio_engine) return;
    // Below this height the car has fallen off the track. The pitch then eases back to 1 instead
    // of climbing with the speed of the fall.
    if (transform().position().y > T::kFallenBelowY) {
        // Pitch is 1 at a standstill and reaches 2 at kPitchKph.
        audio_engine->SetPitch(rb->speed() * 3.6f / T::kPitchKph + 1.0f);
    } else {
        audio_engine->SetPitch(Lerp(audio_engine->pitch(), 1.0f, dt));
    }
}

void CarController::Steer() {
    // With `_steerAngle` 30 and `h` at -0.5 the front wheels turn to -15 degrees. The rear wheels
    // are left alone.
    steerAngle = _steerAngle * h;
    if (front_leftCol) front_leftCol->steerAngle = steerAngle;
    if (front_rightCol) front_rightCol->steerAngle = steerAngle;
}

void CarController::PlaceWheelModels() {
    const std::pair<engine::WheelCollider*, engine::Transform*> pairs[] = {
        {front_leftCol.Get(), frontLeft.Get()},
        {front_rightCol.Get(), frontRight.Get()},
        {back_leftCol.Get(), backLeft.Get()},
        {back_rightCol.Get(), backRight.Get()},
    };
    for (auto [wheel, model] : pairs) {
        if (!wheel || !model) continue;
        glm::vec3 position;
        glm::quat rotation;
        // The pose is in world space, so it is written through the world setters, although the
        // models are children of the car.
        wheel->GetWorldPose(position, rotation);
        model->SetPosition(position);
        model->SetRotation(rotation);
    }
}

// Stops the car dead: motion is cleared, the body turns kinematic so forces no longer move it, and
// `frozen_` makes OnTriggerEnter ignore whatever it touches afterwards.
void CarController::Freeze() {
    frozen_ = true;
    h = 0.0f;
    v = 0.0f;
    if (rb) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->SetKinematic(true);
    }
    if (audio_engine) audio_engine->SetEnabled(false);
}

void CarController::OnTriggerEnter(engine::Collider& other) {
    if (!IngameManager::ins || frozen_) return;
    const auto& go = other.gameObject();
    if (go.CompareTag("Finish")) {
        ReachFinish();
    } else if (go.CompareTag("Start")) {
        IngameManager::ins->StartClock();
    } else if (go.CompareTag("coin")) {
        CollectCoin(other);
    } else if (go.CompareTag("die")) {
        const glm::vec3 at = transform().position();
        engine::Log::Info("car: {} hits '{}' at ({:.1f}, {:.1f}, {:.1f})", gameObject().name, go.name, at.x, at.y, at.z);
        HitHazard();
    }
}

void CarController::ReachFinish() {
    auto& gm = *IngameManager::ins;
    if (obj_denPhanh) obj_denPhanh->SetActive(true);
    // The timer's callback captures this copy rather than the controller, and tests it again when
    // it runs, because the source may be gone by then.
    engine::Ref<engine::AudioSource> hazard = hazard_sound;
    Timer::Schedule(*this, T::kHazardSoundDelay, [hazard] {
        if (hazard) hazard->SetEnabled(true);
    });
    // This is the torque FixedUpdate applies on any step that `finish` does not stop; the direct
    // SetBrakes call below acts at once.
    currentBreakingForce = T::kEndBrakeTorque;
    h = 0.0f;
    v = 0.0f;
    rb->SetDrag(T::kFinishDrag);
    SetBrakes(T::kFinishBrakeTorque);
    if (LevelEnd::ins) LevelEnd::ins->ShowFirework();
    gm.EndAtFinish();
}

void CarController::CollectCoin(engine::Collider& coin) {
    PlaySound(&SoundManager::cashIn);
    ParticlePool::Play(Effects::kCoinSparkle, coin.transform().position());
    // Switched off before the coin is counted, so another collider of the car entering the same
    // coin does not earn it twice.
    if (auto* first = coin.gameObject().GetComponent<engine::Collider>()) first->SetEnabled(false);
    IngameManager::ins->EarnACoin(coin.gameObject());
}

void CarController::HitHazard() {
    auto& gm = *IngameManager::ins;
    crashed_ = true;
    if (audio_engine) audio_engine->SetEnabled(false);
    currentBreakingForce = T::kEndBrakeTorque;
    h = 0.0f;
    v = 0.0f;
    rb->SetDrag(T::kCrashDrag);
    // With the wheel colliders off nothing holds the car up but its hull box, so it drops onto its
    // body.
    for (auto* w : {front_rightCol.Get(), front_leftCol.Get(), back_rightCol.Get(), back_leftCol.Get()}) {
        if (w) w->SetEnabled(false);
    }
    if (gm.obj_explosion) gm.obj_explosion->transform().SetPosition(transform().position());
    ParticlePool::Play(Effects::kExplosion, transform().position());
    ReleaseTyres();
    PlaySound(&SoundManager::carExplosion);
    gm.EndInCrash();
}

void CarController::ReleaseTyres() {
    // Gives -1 or 0 for each axis, so a push never points along a positive axis. All three are 0
    // one time in eight, and that tyre leaves with only the car's motion.
    std::uniform_int_distribution<int> pick(-1, 0);
    for (std::size_t i = 0; i < tireColliders.size() && i < tirerbs.size(); ++i) {
        auto& body = tirerbs[i];
        if (!body) continue;
        // The tyre takes the visible wheel's place as it flies off, moving as that point of the
        // car moved. Its body joins the world before its collider does, which would otherwise
        // become part of the car's.
        auto& t = body->transform();
        for (int c = 0; c < t.childCount(); ++c) t.GetChild(c)->gameObject().SetActive(true);
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetEnabled(true);
        if (tireColliders[i]) tireColliders[i]->SetEnabled(true);
        if (rb) {
            // The velocity at the tyre's own place includes the car's spin, so in a spinning crash
            // the four tyres fly apart differently.
            body->SetVelocity(rb->GetPointVelocity(t.position()));
            body->SetAngularVelocity(rb->angularVelocity());
        }
        const glm::vec3 push(static_cast<float>(pick(Dice())), static_cast<float>(pick(Dice())),
                             static_cast<float>(pick(Dice())));
        body->AddForce(push * T::kTyrePush);
    }
    // Hidden now that the loose tyres show in the same places; otherwise each wheel would be seen
    // twice.
    for (auto* model : {frontLeft.Get(), frontRight.Get(), backLeft.Get(), backRight.Get()}) {
        if (model) model->gameObject().SetActive(false);
    }
}

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    // Bumps into a fence make no sound once the run has ended.
    if (!IngameManager::ins || IngameManager::ins->finish) return;
    if (collision.gameObject && collision.gameObject->CompareTag("fence")) PlaySound(&SoundManager::impact);
}

}  // namespace starlap
