// The manager of one play of one level in "GamePlay": creates the chosen level, activates the
// chosen car and points the cameras at it, shows the control layout of the player's scheme,
// counts the run clock, the coins and the split times, and turns pedal presses into throttle. It
// tells what happens in the run through `RunEvents` (the screens open the HUD and the result
// screens on them); the HUD reads the clock, the coins and the splits from here. The scene is
// loaded afresh for every play from the menus, so every field starts fresh; the instant restart
// (`Restart`) starts a fresh run in the same scene instead, as a load would leave it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/RivalRun.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/RunSplits.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class FollowCamera;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace starlap {

class CameraFollow;
class CarController;
class Level;

// Throttle the pedals give, and how their pictures answer a press.
struct PedalTuning {
    static constexpr float kForward = 1.1f;
    static constexpr float kReverse = -1.1f;
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kScaleSeconds = 0.2f;
};

// How a picked coin flies into the HUD's coin icon.
struct CoinFlight {
    static constexpr float kDepth = 15.0f;           // units in front of the camera
    static constexpr float kSeconds = 0.5f;          // flight, and the wait before the label changes
};

class IngameManager : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;
    static inline engine::Ref<IngameManager> ins;
    engine::Ref<CameraFollow> cameraFollow;
    std::vector<engine::Ref<CarController>> carControllers;  // one per car type 0..4
    engine::Ref<CarController> currentCar;
    bool finish = false;
    engine::Ref<engine::FollowCamera> virtualFollowCamera;
    engine::Ref<engine::Transform> coinTarget;  // where picked coins fly: the HUD's coin icon, set by the screens
    engine::Ref<engine::GameObject> obj_explosion;
    float timeRun = 0.0f;  // seconds on the run clock: its step count times the step length
    bool countTimePlay = false;
    engine::Ref<engine::ParticleSystem> fx_explosion;  // unset: a crash plays the pooled "FX/Explosion" at the car
    int coinCount = 0;
    engine::Ref<Level> currentLevel;
    engine::Ref<engine::GameObject> obj_uiControll;
    std::vector<engine::Ref<engine::GameObject>> controll_options;  // layouts by scheme 0..3
    std::vector<engine::Ref<engine::Transform>> controls_up;
    std::vector<engine::Ref<engine::Transform>> controls_down;
    std::vector<engine::Ref<engine::Transform>> controls_phanh;
    std::vector<engine::Ref<engine::Transform>> controls_left;
    std::vector<engine::Ref<engine::Transform>> controls_right;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The game held still (pause menu, a full-screen ad, the gate) or running again: the driving
    // controls go (letting go of every pedal and key) and the engine falls silent, and come back.
    void ApplyPause(bool paused);

    void EarnACoin(engine::GameObject& obj_coin);
    void UpdateSteerControl();

    // What the car's contacts do to the run: each raises its run event.
    void StartClock();    // the start line
    void EndAtFinish();   // the finish line: the clock stops, the run is scored into the record
    void EndInCrash();    // a hazard: the run has ended
    // The player left the run (replay or home): if it is still going it ends here and now; the
    // car is frozen and meets nothing more, so no finish or crash can follow. Does nothing twice.
    void Abandon();
    // Starts the level over at once, without a scene load: the run so far is abandoned (nothing
    // of it is recorded), the coins are back in their places, the finish's fireworks are put
    // away, a car as the scene builds it waits behind the start line, the clock, the coins and
    // the splits read zero, the physics starts afresh (so the new run replays as one from a
    // loaded scene) and `RunEvent::Restarted` tells the screens. A played run starts playing again.
    void Restart();
    // Runs started in this scene: 1 at the scene's start, one more at each restart.
    int runs() const { return runs_; }

    enum class Outcome { Running, Finished, Crashed, Abandoned };
    Outcome outcome() const { return outcome_; }
    bool abandoned() const { return outcome_ == Outcome::Abandoned; }
    // The run clock: physics steps counted since the start line.
    RunClock clock() const { return clock_; }
    // What the finish earned and wrote into the record; meaningful once the outcome is Finished.
    const RunAward& award() const { return award_; }
    // The run as the bot's report and the replay tape tell it.
    RunResult Result(const char* result) const;

    // The split points passed so far in this run, in order, with the rival's times there.
    const std::vector<RunSplit>& splits() const { return splits_; }
    // The run this one is measured against (its ghost and split times).
    const RivalRun& rival() const { return rival_; }
    // The run is played from a replay, not driven: it records nothing.
    static bool Playing();

    // Coins whose flight into the HUD's icon has ended (what the coin counter shows), and the
    // coins the level holds.
    int coinsArrived() const { return coinsArrived_; }
    int coinsInLevel() const;

    void StartDragCarAccelerator_up();
    void EndDragCarAccelerator_up();
    void StartDragCarAccelerator_down();
    void EndDragCarAccelerator_down();
    void StartDragCarAccelerator_left();
    void EndDragCarAccelerator_left();
    void StartDragCarAccelerator_right();
    void EndDragCarAccelerator_right();

    // "MM:SS.mmm": whole minutes (at least two digits), then seconds with three decimals.
    static std::string RunTimeText(float seconds);
    // The car this play drives: the command line's --car if given, else the record's idSkin.
    static int ChosenCar();

    int currentOptionControl() const { return currentOptionControl_; }

private:
    // A coin picked up in this run, and where it was, so a restart can put it back.
    struct PickedCoin {
        engine::Ref<engine::GameObject> coin;
        engine::Ref<engine::Transform> parent;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Tween flight;
    };

    engine::Routine CountCoin();
    engine::Routine AfterEachStep();
    void PassSplits(const glm::vec3& from, const glm::vec3& to);
    void ScalePicture(const std::vector<engine::Ref<engine::Transform>>& buttons, float to);
    bool CreateLevel();
    void PlaceAtStart(CarController& car) const;
    void FollowCar();
    void FindRival();
    void PutCoinsBack();
    bool ReplaceCar();

    int currentOptionControl_ = 0;
    int coinsArrived_ = 0;
    int runs_ = 0;
    Outcome outcome_ = Outcome::Running;
    RunClock clock_;
    RunAward award_;
    std::vector<RunSplit> splits_;
    RivalRun rival_;
    std::vector<PickedCoin> picked_;
};

}  // namespace starlap
