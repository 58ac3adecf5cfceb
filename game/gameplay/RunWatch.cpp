#include "game/gameplay/RunWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/gameplay/IngameManager.h"

namespace starlap {

// The end is heard inside the physics step that met it and told at the next frame update, once
// the step is over (the replay tape takes the run's end right after the step).
void RunWatch::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager& run) {
        if (e == RunEvent::Restarted) {  // a new play: its end is told too
            pending_.reset();
            reported_ = false;
            elapsed_ = 0.0f;
            return;
        }
        if (pending_) return;
        switch (e) {
            case RunEvent::Finished: pending_ = run.Result("finish"); break;
            case RunEvent::Crashed: pending_ = run.Result("crash"); break;
            case RunEvent::NoLevel: Report(run.Result("error")); break;  // no frame follows in this scene
            default: break;
        }
    });
}

void RunWatch::Update() {
    if (reported_) return;
    if (pending_) {
        Report(*pending_);
        return;
    }
    if (!IngameManager::ins) return;
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ > GameplayLaunch::botTimeout && !IngameManager::ins->finish) Report(IngameManager::ins->Result("timeout"));
}

void RunWatch::Report(const RunResult& r) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Info("run: level {} car {}: {} in {:.3f} s, {}/{} coins, {} stars", r.level, r.car, r.result, r.runTime,
                      r.coins, r.coinsInLevel, r.stars);
    if (GameplayLaunch::onRunEnd) GameplayLaunch::onRunEnd(r);
}

}  // namespace starlap
