#include "game/gameplay/RunWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/Level.h"

namespace starlap {

int RunWatch::StarsFor(int level, float seconds) {
    if (!GameManager::ins) return 0;
    const auto& table = GameManager::ins->levelDatas;
    const std::size_t entry = static_cast<std::size_t>(level) + 1;  // entry 0 is a placeholder
    if (level < 0 || entry >= table.size()) return 0;
    const LevelData& d = table[entry];
    if (seconds <= d.time3Star) return 3;
    if (seconds <= d.time2Star) return 2;
    return 1;
}

void RunWatch::Update() {
    if (reported_ || !IngameManager::ins) return;
    const auto& gm = *IngameManager::ins;
    elapsed_ += engine::Time::deltaTime();
    if (gm.finish) {
        Report(gm.currentCar && gm.currentCar->crashed() ? "crash" : "finish");
    } else if (elapsed_ > GameplayLaunch::botTimeout) {
        Report("timeout");
    }
}

void RunWatch::Report(const char* result) {
    reported_ = true;
    const auto& gm = *IngameManager::ins;
    RunResult r;
    r.level = DataManager::ins && DataManager::ins->playerData ? DataManager::ins->playerData->level : 0;
    r.car = IngameManager::ChosenCar();
    r.result = result;
    r.runTime = gm.timeRun;
    r.coins = gm.coinCount;
    r.coinsInLevel = gm.currentLevel ? gm.currentLevel->cointAmount : 0;
    r.stars = r.result == "finish" ? StarsFor(r.level, r.runTime) : 0;
    engine::Log::Info("run: level {} car {}: {} in {:.3f} s, {}/{} coins, {} stars", r.level, r.car, r.result, r.runTime,
                      r.coins, r.coinsInLevel, r.stars);
    if (GameplayLaunch::onRunEnd) GameplayLaunch::onRunEnd(r);
}

}  // namespace starlap
