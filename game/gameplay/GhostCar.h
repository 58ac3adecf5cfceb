// The ghost: a see-through car of the rival run's model (RivalRun: the player's best, else the
// reference run) that drives that run beside the player's car from its recorded poses, never
// by simulating anything. It appears when the player's car crosses the start line, standing
// where the rival stood when its own clock started, keeps to the player's clock step for step
// (its pose at clock step N is the rival's recorded pose at its start step + N), drives on to
// its own finish if the player's run ends first, and goes there. It has no collider and no
// sound and takes part in nothing; between physics steps it is drawn as the cars are, and it
// fades away while it stands between the camera and the player's car.
//
// The player's setting is its own prefs key ("Ghost": 1 or absent shows it, 0 does not), kept
// out of the player record; a change shows or hides the ghost at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/gameplay/Replay.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class GameObject;
class Material;
}

namespace starlap {

class GhostCar : public engine::Component {
public:
    static constexpr const char* kPrefsKey = "Ghost";
    static constexpr glm::vec4 kTint{0.62f, 0.86f, 1.0f, 0.45f};
    // Between the camera and the player's car it would hide the road ahead: nearer to the camera
    // than the car by more than kFadeFrom m, it fades out over kFadeOver m more.
    static constexpr float kFadeFrom = 1.0f;
    static constexpr float kFadeOver = 2.5f;
    // Over the player's car it would tint it: within kApartFrom m of it the ghost is not drawn,
    // and it comes in over kApartOver m more (a run that keeps level with the best is a car
    // that keeps its own colour).
    static constexpr float kApartFrom = 1.0f;
    static constexpr float kApartOver = 2.5f;
    // The ghost's opacity with the camera at `eye`, the player's car at `car` and the ghost at `ghost`.
    static float Alpha(const glm::vec3& eye, const glm::vec3& car, const glm::vec3& ghost);

    static bool Enabled();
    static void SetEnabled(bool on);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Shown in the level now.
    bool shown() const;
    // The rival's pose shown: its step in the rival's replay; -1 while it does not drive.
    int step() const { return running_ ? shownStep_ : -1; }
    engine::GameObject* model() const { return model_.Get(); }

private:
    engine::Routine Follow();
    void Build(int carType);
    void Drive(int clockSteps);
    void Stop();
    void Show();
    void Fade();

    static inline engine::Ref<GhostCar> ins_;
    engine::Ref<engine::GameObject> model_;
    std::shared_ptr<engine::Material> look_;
    float alpha_ = kTint.a;
    int modelCar_ = -1;
    bool running_ = false;  // between the player's start line and the rival's finish
    int clock_ = 0;         // the rival's clock shown
    int shownStep_ = -1;
    RunPose before_, after_;  // the last two poses shown, for the drawn pose between steps
};

}  // namespace starlap
