#include "game/gameplay/IngameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GamePause.h"
#include "game/core/LevelIndex.h"
#include "game/core/Yielders.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelEnd.h"
#include "game/gameplay/LevelLoader.h"
#include "game/gameplay/ReplayTape.h"
#include "game/gameplay/RunEvents.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace starlap {

namespace {

constexpr float kStartLift = 0.1f;  // m above the road the cars are put down at the start

PlayerData* Player() { return DataManager::ins && DataManager::ins->playerData ? DataManager::ins->playerData.get() : nullptr; }

}  // namespace

void IngameManager::Awake() {
    ins = this;
    GamePause::Listen(*this, [this](bool paused) { ApplyPause(paused); });
}

void IngameManager::ApplyPause(bool paused) {
    if (finish) return;  // an ended run has nothing left to hold or give back
    // A played run is driven by its tape: there is nothing for the player's thumbs to press.
    if (obj_uiControll) obj_uiControll->SetActive(!paused && !Playing());
    if (!paused) UpdateSteerControl();
    if (currentCar && currentCar->audio_engine) currentCar->audio_engine->SetEnabled(!paused);
}

bool IngameManager::Playing() { return ReplayLaunch::playback != nullptr; }

void IngameManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

int IngameManager::ChosenCar() {
    if (GameplayLaunch::car) return *GameplayLaunch::car;
    const PlayerData* p = Player();
    return p ? p->idSkin : 0;
}

std::string IngameManager::RunTimeText(float seconds) {
    // Rounded to the millisecond first, so 59.9996 s reads 01:00.000 and never 00:60.000.
    const long long ms = std::llround(static_cast<double>(std::max(seconds, 0.0f)) * 1000.0);
    const long long minutes = ms / 60000;
    const long long rest = ms % 60000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", minutes, rest / 1000, rest % 1000);
    return text;
}

void IngameManager::Start() {
    RunEvents::Raise(RunEvent::Entered, *this);
    // A level handed in before the start (a car trial) is driven as it is.
    if (!currentLevel && !CreateLevel()) return;

    int chosen = ChosenCar();
    if (chosen < 0 || chosen >= static_cast<int>(carControllers.size()) || !carControllers[static_cast<std::size_t>(chosen)]) {
        // A level with no car could not be left except through the pause menu: drive the first.
        engine::Log::Warning("gameplay: there is no car of type {}; driving car 0", chosen);
        chosen = 0;
    }
    for (std::size_t i = 0; i < carControllers.size(); ++i) {
        if (!carControllers[i]) continue;
        // The cars wait on the level's start, so the one switched on joins the physics there.
        PlaceAtStart(*carControllers[i]);
        carControllers[i]->gameObject().SetActive(static_cast<int>(i) == chosen);
    }
    if (chosen >= 0 && chosen < static_cast<int>(carControllers.size())) currentCar = carControllers[static_cast<std::size_t>(chosen)];
    if (currentCar) {
        FollowCar();
    } else {
        engine::Log::Error("gameplay: there is no car of type {} in the scene", chosen);
    }
    UpdateSteerControl();
    if (Playing() && obj_uiControll) obj_uiControll->SetActive(false);
    const PlayerData* p = Player();
    currentOptionControl_ = p ? p->steeringControll : 0;
    runs_ = 1;
    FindRival();
    StartCoroutine(AfterEachStep());
}

void IngameManager::PlaceAtStart(CarController& car) const {
    auto& t = car.transform();
    t.SetPosition(currentLevel->startPosition + glm::vec3(0.0f, kStartLift, 0.0f));
    t.SetRotation(glm::angleAxis(glm::radians(-currentLevel->startHeading), glm::vec3(0, 1, 0)));
}

void IngameManager::FollowCar() {
    auto& car = currentCar->transform();
    if (virtualFollowCamera) {
        virtualFollowCamera->follow = &car;
        virtualFollowCamera->lookAt = &car;
    }
    if (cameraFollow) {
        cameraFollow->transToFollow = &car;
        if (const CarSpec* spec = CarCatalog::Find(currentCar->carType)) cameraFollow->offset = spec->followOffset;
        cameraFollow->Snap();  // the rig starts behind the car, whichever camera drives it
    }
    if (mainCamera) {
        if (auto* chase = mainCamera->gameObject().GetComponent<cameraController>()) chase->Retarget();
    }
}

// The rival of this run: found again at every start, since the run before may be the new best.
void IngameManager::FindRival() {
    const PlayerData* p = Player();
    const int level = p ? p->level : 0;
    const int car = currentCar ? currentCar->carType : ChosenCar();
    rival_ = RivalRun::Find(level, car, currentLevel ? currentLevel->splits : std::vector<SplitGate>{}, ReplayLaunch::watching);
}

int IngameManager::coinsInLevel() const { return currentLevel ? currentLevel->cointAmount : 0; }

bool IngameManager::CreateLevel() {
    const PlayerData* p = Player();
    const int level = p ? p->level : 0;
    const std::string path = LevelIndex::AssetPath(level);
    currentLevel = LevelLoader::Create(path);
    if (currentLevel) return true;
    // Without a level the player would be left in an empty scene with no way out.
    engine::Log::Error("gameplay: level {} ({}) cannot be played; back to {}", level, path, Constant::SCENE_HOME);
    RunEvents::Raise(RunEvent::NoLevel, *this);
    engine::Runtime::Current().LoadScene(Constant::SCENE_HOME);
    return false;
}

// The run clock counts physics steps, where the start and finish lines are crossed, so a run's
// time is the same at any frame rate (and a replay reproduces it exactly).
void IngameManager::FixedUpdate() {
    if (!countTimePlay) return;
    clock_.stepSeconds = engine::Time::fixedDeltaTime();
    ++clock_.steps;
    timeRun = clock_.Seconds();
}

// After every physics step, where the step's contacts have started or ended the run: the split
// points are looked for between the car's last two positions as the replay keeps them, so a kept
// run's poses give back the same split times (SplitSteps).
engine::Routine IngameManager::AfterEachStep() {
    glm::vec3 last = currentCar ? PoseGrid::Snap(currentCar->transform().position()) : glm::vec3(0.0f);
    while (true) {
        co_await engine::WaitForFixedUpdate{};
        if (!currentCar) continue;
        const glm::vec3 now = PoseGrid::Snap(currentCar->transform().position());
        if (outcome_ == Outcome::Running && countTimePlay) PassSplits(last, now);
        last = now;
    }
}

void IngameManager::PassSplits(const glm::vec3& from, const glm::vec3& to) {
    if (!currentLevel) return;
    const std::size_t next = splits_.size();
    if (next >= currentLevel->splits.size() || !currentLevel->splits[next].Crossed(from, to)) return;
    RunSplit split;
    split.steps = clock_.steps;
    split.rival = rival_.SplitAt(next);
    splits_.push_back(split);
    engine::Log::Debug("run: split {} at step {} ({} against the rival)", next + 1, split.steps,
                       split.Gap() ? SplitGapText(*split.Gap(), clock_.stepSeconds) : std::string("nothing"));
    RunEvents::Raise(RunEvent::Split, *this);
}

void IngameManager::StartClock() {
    if (outcome_ != Outcome::Running) return;
    countTimePlay = true;
    RunEvents::Raise(RunEvent::Started, *this);
}

// Scored and written into the record here, at the line, and handed to the store at once: nothing
// waits for the victory screen, which only shows what the run earned.
void IngameManager::EndAtFinish() {
    if (outcome_ != Outcome::Running) return;
    countTimePlay = false;
    finish = true;
    outcome_ = Outcome::Finished;
    if (PlayerData* p = Player()) {
        const LevelData* limits = GameManager::ins ? LevelIndex::Record(GameManager::ins->levelDatas, p->level) : nullptr;
        if (Playing()) {
            // A played run earns nothing and writes nothing: its stars are only told.
            award_ = RunAward{};
            award_.stars = limits ? RunScore::Stars(clock_, *limits) : 1;
        } else {
            award_ = RunScore::Score(*p, p->level, clock_, coinCount, limits);
            DataManager::ins->SaveData();  // at once, not at the end of a coalescing interval
        }
    }
    engine::Log::Info("run: finished in {:.3f} s ({} steps), {}/{} coins, {} stars, {} gold", timeRun, clock_.steps, coinCount,
                      coinsInLevel(), award_.stars, award_.gold);
    RunEvents::Raise(RunEvent::Finished, *this);
}

void IngameManager::EndInCrash() {
    if (outcome_ != Outcome::Running) return;
    finish = true;
    outcome_ = Outcome::Crashed;
    RunEvents::Raise(RunEvent::Crashed, *this);
}

void IngameManager::Abandon() {
    if (outcome_ == Outcome::Abandoned) return;
    const bool running = outcome_ == Outcome::Running;
    outcome_ = Outcome::Abandoned;
    countTimePlay = false;
    finish = true;
    if (currentCar) currentCar->Freeze();
    if (running) engine::Log::Info("run: left after {:.3f} s on the clock", timeRun);
    RunEvents::Raise(RunEvent::Abandoned, *this);
}

void IngameManager::Restart() {
    if (!currentLevel || !currentCar) return;
    Abandon();
    StopAllCoroutines();  // coins on their way to the HUD, the result screens waiting to open
    PutCoinsBack();
    if (LevelEnd::ins) LevelEnd::ins->PutAway();
    if (!ReplaceCar()) return;
    engine::PhysicsSystem::Get().StartAfresh();
    finish = false;
    countTimePlay = false;
    timeRun = 0.0f;
    coinCount = 0;
    coinsArrived_ = 0;
    outcome_ = Outcome::Running;
    clock_ = RunClock{};
    award_ = RunAward{};
    splits_.clear();
    ++runs_;
    FollowCar();
    // Shown afresh: the layouts let go of whatever was held, so a key still down presses the
    // new car's pedal again.
    if (obj_uiControll) {
        obj_uiControll->SetActive(false);
        obj_uiControll->SetActive(!Playing() && !GamePause::Paused());
    }
    UpdateSteerControl();
    FindRival();
    StartCoroutine(AfterEachStep());
    engine::Log::Info("run: restarted (run {} of this visit)", runs_);
    RunEvents::Raise(RunEvent::Restarted, *this);
}

// Every coin picked up goes back where the level put it, its pickup switched on again.
void IngameManager::PutCoinsBack() {
    for (PickedCoin& p : picked_) {
        p.flight.Kill();
        engine::GameObject* coin = p.coin.Get();
        if (!coin) continue;
        auto& t = coin->transform();
        t.SetParent(p.parent.Get(), false);
        t.localPosition = p.localPosition;
        t.localRotation = p.localRotation;
        coin->SetActive(true);
        if (auto* pickup = coin->GetComponent<engine::Collider>()) pickup->SetEnabled(true);
    }
    picked_.clear();
}

// The car of the run that ended goes, and one built as the scene builds its cars takes its place
// behind the start line: nothing of the old car's state (its wheels, its body, a crash's loose
// tyres) is carried into the new run.
bool IngameManager::ReplaceCar() {
    CarController* old = currentCar.Get();
    engine::GameObject& oldObject = old->gameObject();
    engine::GameObject* fresh = BuildCarModel(old->carType, oldObject.transform().parent(), true);
    CarController* car = fresh ? fresh->GetComponent<CarController>() : nullptr;
    if (!car) {
        engine::Log::Error("gameplay: no new car of type {} for the restart", old->carType);
        if (fresh) engine::GameObject::Destroy(fresh);
        return false;
    }
    oldObject.name += " (restarted)";
    oldObject.SetActive(false);  // out of the physics at once, not at the end of the frame
    engine::GameObject::Destroy(oldObject);
    for (auto& ref : carControllers) {
        if (ref.Get() == old) ref = car;
    }
    currentCar = car;
    PlaceAtStart(*car);
    fresh->SetActive(true);
    return true;
}

RunResult IngameManager::Result(const char* result) const {
    RunResult r;
    const PlayerData* p = Player();
    r.level = p ? p->level : 0;
    r.car = ChosenCar();
    r.result = result;
    r.steps = clock_.steps;
    r.runTime = timeRun;
    r.coins = coinCount;
    r.coinsInLevel = coinsInLevel();
    r.stars = outcome_ == Outcome::Finished ? award_.stars : 0;
    return r;
}

void IngameManager::UpdateSteerControl() {
    const PlayerData* p = Player();
    const int scheme = p ? p->steeringControll : 0;
    for (std::size_t i = 0; i < controll_options.size(); ++i) {
        if (controll_options[i]) controll_options[i]->SetActive(static_cast<int>(i) == scheme);
    }
}

// --- coins ------------------------------------------------------------------------------------

void IngameManager::EarnACoin(engine::GameObject& obj_coin) {
    StartCoroutine(CountCoin());
    RunEvents::Raise(RunEvent::Coin, *this);
    auto& coinAt = obj_coin.transform();
    picked_.push_back({&obj_coin, coinAt.parent(), coinAt.localPosition, coinAt.localRotation, {}});
    if (!mainCamera) {
        obj_coin.SetActive(false);
        return;
    }
    auto& cam = mainCamera->transform();
    obj_coin.transform().SetParent(&cam, true);
    glm::vec2 icon(static_cast<float>(engine::Screen::width()) - 120.0f, 80.0f);  // top right, without a HUD
    if (coinTarget) icon = engine::RectTransformUtility::WorldToScreenPoint(coinTarget->position());
    const glm::vec3 world = mainCamera->ScreenToWorldPoint({icon.x, icon.y, CoinFlight::kDepth});
    const glm::vec3 target = cam.InverseTransformPoint(world);
    engine::Ref<engine::GameObject> coin = &obj_coin;
    picked_.back().flight = engine::Tweens::LocalMove(obj_coin.transform(), target, CoinFlight::kSeconds)
                                .SetEase(engine::Ease::OutSine)
                                .OnComplete([coin] {
                                    if (coin) coin->SetActive(false);
                                });
}

engine::Routine IngameManager::CountCoin() {
    ++coinCount;
    co_await Cache::GetWFS(CoinFlight::kSeconds);
    coinsArrived_ = coinCount;
}

// --- pedals -----------------------------------------------------------------------------------

void IngameManager::ScalePicture(const std::vector<engine::Ref<engine::Transform>>& buttons, float to) {
    if (currentOptionControl_ < 0 || currentOptionControl_ >= static_cast<int>(buttons.size())) return;
    engine::Transform* button = buttons[static_cast<std::size_t>(currentOptionControl_)].Get();
    if (!button || button->childCount() == 0) return;
    engine::Tweens::Scale(*button->GetChild(0), to, PedalTuning::kScaleSeconds);
}

void IngameManager::StartDragCarAccelerator_up() {
    if (finish) return;
    if (currentCar) currentCar->v = PedalTuning::kForward;
    ScalePicture(controls_up, PedalTuning::kPressedScale);
}

void IngameManager::EndDragCarAccelerator_up() {
    if (finish) return;
    if (currentCar) currentCar->v = 0.0f;
    ScalePicture(controls_up, 1.0f);
}

void IngameManager::StartDragCarAccelerator_down() {
    if (finish) return;
    if (currentCar) currentCar->v = PedalTuning::kReverse;
    ScalePicture(controls_down, PedalTuning::kPressedScale);
}

void IngameManager::EndDragCarAccelerator_down() {
    if (finish) return;
    if (currentCar) currentCar->v = 0.0f;
    ScalePicture(controls_down, 1.0f);
}

void IngameManager::StartDragCarAccelerator_left() {
    if (finish) return;
    ScalePicture(controls_left, PedalTuning::kPressedScale);
}

void IngameManager::EndDragCarAccelerator_left() {
    if (finish) return;
    ScalePicture(controls_left, 1.0f);
}

void IngameManager::StartDragCarAccelerator_right() {
    if (finish) return;
    ScalePicture(controls_right, PedalTuning::kPressedScale);
}

void IngameManager::EndDragCarAccelerator_right() {
    if (finish) return;
    ScalePicture(controls_right, 1.0f);
}

}  // namespace starlap
