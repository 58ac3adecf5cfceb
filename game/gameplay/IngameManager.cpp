#include "game/gameplay/IngameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/Yielders.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelLoader.h"
#include "game/ui/CanvasGameplay.h"
#include "game/ui/UIManager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace starlap {

namespace {

constexpr float kStartLift = 0.1f;  // m above the road the cars are put down at the start

PlayerData* Player() { return DataManager::ins && DataManager::ins->playerData ? DataManager::ins->playerData.get() : nullptr; }

}  // namespace

void IngameManager::Awake() { ins = this; }

void IngameManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

std::string IngameManager::LevelPath(int level) { return "level/level" + std::to_string(std::int64_t{level} + 2); }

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
    if (UIManager::ins) {
        try {
            canvasGameplay = UIManager::ins->OpenUI<CanvasGameplay>(UIID::UICGamePlay);
        } catch (const std::exception& e) {
            engine::Log::Warning("gameplay: no HUD: {}", e.what());
        }
    }
    if (!CreateLevel()) return;

    int chosen = ChosenCar();
    if (chosen < 0 || chosen >= static_cast<int>(carControllers.size()) || !carControllers[static_cast<std::size_t>(chosen)]) {
        // A level with no car could not be left except through the pause menu: drive the first.
        engine::Log::Warning("gameplay: there is no car of type {}; driving car 0", chosen);
        chosen = 0;
    }
    for (std::size_t i = 0; i < carControllers.size(); ++i) {
        if (!carControllers[i]) continue;
        // The cars wait on the level's start, so the one switched on joins the physics there.
        auto& t = carControllers[i]->transform();
        t.SetPosition(currentLevel->startPosition + glm::vec3(0.0f, kStartLift, 0.0f));
        t.SetRotation(glm::angleAxis(glm::radians(-currentLevel->startHeading), glm::vec3(0, 1, 0)));
        carControllers[i]->gameObject().SetActive(static_cast<int>(i) == chosen);
    }
    if (chosen >= 0 && chosen < static_cast<int>(carControllers.size())) currentCar = carControllers[static_cast<std::size_t>(chosen)];
    if (currentCar) {
        auto& car = currentCar->transform();
        if (virtualFollowCamera) {
            virtualFollowCamera->follow = &car;
            virtualFollowCamera->lookAt = &car;
        }
        if (cameraFollow) {
            cameraFollow->transToFollow = &car;
            cameraFollow->Snap();  // the rig starts behind the car, whichever camera drives it
        }
    } else {
        engine::Log::Error("gameplay: there is no car of type {} in the scene", chosen);
    }
    UpdateSteerControl();
    const PlayerData* p = Player();
    currentOptionControl_ = p ? p->steeringControll : 0;
    SetCoinLabel("0/" + std::to_string(currentLevel ? currentLevel->cointAmount : 0));
}

bool IngameManager::CreateLevel() {
    const PlayerData* p = Player();
    const int level = p ? p->level : 0;
    const std::string path = LevelPath(level);
    currentLevel = LevelLoader::Create(path);
    if (currentLevel) return true;
    // Without a level the player would be left in an empty scene with no way out.
    engine::Log::Error("gameplay: level {} ({}) cannot be played; back to {}", level, path, Constant::SCENE_HOME);
    if (GameplayLaunch::onRunEnd) {
        RunResult r;
        r.level = level;
        r.car = ChosenCar();
        r.result = "error";
        GameplayLaunch::onRunEnd(r);
    }
    if (UIManager::ins && UIManager::ins->IsOpened(UIID::UICGamePlay)) UIManager::ins->CloseUI(UIID::UICGamePlay);
    engine::Runtime::Current().LoadScene(Constant::SCENE_HOME);
    return false;
}

// The run clock counts physics steps, where the start and finish lines are crossed, so a run's
// time is the same at any frame rate (and a replay reproduces it exactly).
void IngameManager::FixedUpdate() {
    if (countTimePlay) timeRun += engine::Time::deltaTime();
}

void IngameManager::Update() {
    if (!countTimePlay) return;
    SetTimeLabel(RunTimeText(timeRun));
}

void IngameManager::UpdateSteerControl() {
    const PlayerData* p = Player();
    const int scheme = p ? p->steeringControll : 0;
    for (std::size_t i = 0; i < controll_options.size(); ++i) {
        if (controll_options[i]) controll_options[i]->SetActive(static_cast<int>(i) == scheme);
    }
}

void IngameManager::SetCoinLabel(const std::string& text) {
    if (canvasGameplay && canvasGameplay->txt_coinEarned) canvasGameplay->txt_coinEarned->SetText(text);
}

void IngameManager::SetTimeLabel(const std::string& text) {
    if (canvasGameplay && canvasGameplay->txt_timePlay) canvasGameplay->txt_timePlay->SetText(text);
}

// --- coins ------------------------------------------------------------------------------------

void IngameManager::EarnACoin(engine::GameObject& obj_coin) {
    StartCoroutine(CountCoin());
    if (!mainCamera) {
        obj_coin.SetActive(false);
        return;
    }
    auto& cam = mainCamera->transform();
    obj_coin.transform().SetParent(&cam, true);
    glm::vec2 icon(static_cast<float>(engine::Screen::width()) - 120.0f, 80.0f);  // top right, without a HUD
    if (canvasGameplay && canvasGameplay->transCoinIcon) {
        icon = engine::RectTransformUtility::WorldToScreenPoint(canvasGameplay->transCoinIcon->position());
    }
    const glm::vec3 world = mainCamera->ScreenToWorldPoint({icon.x, icon.y, CoinFlight::kDepth});
    const glm::vec3 target = cam.InverseTransformPoint(world);
    engine::Ref<engine::GameObject> coin = &obj_coin;
    engine::Tweens::LocalMove(obj_coin.transform(), target, CoinFlight::kSeconds)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([coin] {
            if (coin) coin->SetActive(false);
        });
}

engine::Routine IngameManager::CountCoin() {
    ++coinCount;
    co_await Cache::GetWFS(CoinFlight::kSeconds);
    SetCoinLabel(std::to_string(coinCount) + "/" + std::to_string(currentLevel ? currentLevel->cointAmount : 0));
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
