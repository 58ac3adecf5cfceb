#include "game/gameplay/ReplayTape.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataManager.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunEvents.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace starlap {

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The run clock counts physics steps: two times are the same run time when they are the same
// number of steps. (Replays recorded while the clock summed its steps as floats hold times a
// few microseconds off the step count's; they still compare equal.)
bool SameClock(float a, float b) {
    const double step = engine::Time::fixedDeltaTime();
    return std::llround(a / step) == std::llround(b / step);
}

std::string Show(const ReplayEnd& e) {
    std::ostringstream s;
    s.precision(9);
    s << e.result << " in " << e.time << " s, " << e.coins << " coins, at (" << e.position.x << ", " << e.position.y
      << ", " << e.position.z << ")";
    return s.str();
}

}  // namespace

void ReplayLaunch::Watch(std::shared_ptr<const Replay> run, RunSource source) {
    if (watching == RunSource::None) carBeforeWatch_ = GameplayLaunch::car;
    GameplayLaunch::car = run ? std::optional<int>(run->car) : carBeforeWatch_;
    playback = std::move(run);
    watching = playback ? source : RunSource::None;
}

void ReplayLaunch::EndWatch() {
    if (watching == RunSource::None) return;
    playback.reset();
    watching = RunSource::None;
    GameplayLaunch::car = carBeforeWatch_;
    carBeforeWatch_.reset();
}

std::string ReplayDifference(const ReplayEnd& want, const ReplayEnd& got) {
    const bool same = want.result == got.result && SameClock(want.time, got.time) && want.coins == got.coins &&
                      SameBits(want.position.x, got.position.x) && SameBits(want.position.y, got.position.y) &&
                      SameBits(want.position.z, got.position.z);
    if (same) return {};
    return "recorded " + Show(want) + "; played " + Show(got);
}

void ReplayTape::Awake() {
    if (!IngameManager::ins) return;
    playing_ = ReplayLaunch::playback;
    HookCars();
    Begin();
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager&) {
        if (e == RunEvent::Started && !ended_) replay_.startStep = step_ - 1;  // the step whose contacts met the line
        if (e != RunEvent::Restarted) return;
        WriteUnfinished();
        HookCars();  // the restart's car is a new one
        Begin();
        StopAllCoroutines();
        StartCoroutine(WatchForEnd());
    });
}

// Every car of the scene is hooked before any step: the one the play drives is picked later.
void ReplayTape::HookCars() {
    for (auto& ref : IngameManager::ins->carControllers) {
        if (!ref) continue;
        CarController* car = ref.Get();
        car->stepTap = [this, car](StepInput& in) { Step(*car, in); };
    }
}

void ReplayTape::Begin() {
    // A run's tape is room enough for most runs from the start, so recording allocates nothing
    // while the car drives (the bot changes its steering at almost every step, and every step
    // keeps a pose). A restart keeps the room the run before had.
    auto changes = std::move(replay_.changes);
    auto poses = std::move(replay_.poses);
    replay_ = Replay{};
    replay_.gameVersion = ReplayLaunch::gameVersion;
    if (!playing_) {
        changes.clear();
        poses.clear();
        changes.reserve(kChangesReserved);
        poses.reserve(kPosesReserved);
        replay_.changes = std::move(changes);
        replay_.poses = std::move(poses);
    }
    cursor_ = 0;
    held_ = StepInput{};
    lastEnd_ = ReplayEnd{};
    step_ = 0;
    ended_ = false;
    written_ = false;
    car_ = nullptr;
}

void ReplayTape::Start() { StartCoroutine(WatchForEnd()); }

// The finish and the hazards are met in the physics step's contacts: the end is taken right
// after that step, before the frame (or the process) moves on. The pose is the one the step
// left the car in, as the ghost and the split times will read it.
engine::Routine ReplayTape::WatchForEnd() {
    while (!ended_) {
        co_await engine::WaitForFixedUpdate{};
        if (!car_) continue;
        if (!playing_) replay_.RecordPose(step_ - 1, car_->transform().position(), car_->transform().rotation());
        if (IngameManager::ins && IngameManager::ins->finish) End(*car_);
    }
}

void ReplayTape::OnDestroy() {
    if (IngameManager::ins) {
        for (auto& ref : IngameManager::ins->carControllers) {
            if (ref) ref->stepTap = nullptr;
        }
    }
    WriteUnfinished();
}

void ReplayTape::OnApplicationQuit() { WriteUnfinished(); }

// A run left before its end (quit, timeout, back to the map) is still written when asked for.
void ReplayTape::WriteUnfinished() {
    if (written_ || ended_ || playing_ || ReplayLaunch::recordTo.empty() || !car_) return;
    replay_.end = lastEnd_;  // as the last recorded step began
    replay_.end.result = "unfinished";
    KeepPosesToSteps();
    try {
        replay_.Save(ReplayLaunch::recordTo);
        written_ = true;
    } catch (const std::exception& e) {
        engine::Log::Error("replay: {}", e.what());
    }
}

// A pose for every step or none: a run cut off between a step and its pose keeps its inputs only.
void ReplayTape::KeepPosesToSteps() {
    if (static_cast<int>(replay_.poses.size()) > replay_.steps) replay_.poses.resize(static_cast<std::size_t>(replay_.steps));
    if (static_cast<int>(replay_.poses.size()) < replay_.steps) replay_.poses.clear();
}

void ReplayTape::Step(CarController& car, StepInput& in) {
    if (ended_) return;
    if (!car_) {
        car_ = &car;
        replay_.level = DataManager::ins && DataManager::ins->playerData ? DataManager::ins->playerData->level : 0;
        replay_.car = IngameManager::ChosenCar();
        const auto& cars = IngameManager::ins->carControllers;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (cars[i].Get() == &car) replay_.car = static_cast<int>(i);
        }
    }
    if (IngameManager::ins && IngameManager::ins->finish) {
        End(car);
        return;
    }
    if (playing_) {
        // A run left before its end was recorded up to its last step: it ends there again.
        if (playing_->end.result == "unfinished" && step_ + 1 >= playing_->steps) {
            End(car);
            return;
        }
        playing_->Apply(step_, cursor_, held_);
        in = held_;
        // Past the recorded end with no end of its own: the run has left the recorded one.
        if (step_ > playing_->steps) End(car);
    } else {
        lastEnd_ = EndNow(car);
        replay_.Record(step_, in);
    }
    ++step_;
}

ReplayEnd ReplayTape::EndNow(CarController& car) {
    const auto& gm = *IngameManager::ins;
    ReplayEnd end;
    switch (gm.outcome()) {
        case IngameManager::Outcome::Finished: end.result = "finish"; break;
        case IngameManager::Outcome::Crashed: end.result = "crash"; break;
        default: end.result = "unfinished"; break;  // still going, or left from a menu
    }
    end.time = gm.timeRun;
    end.coins = gm.coinCount;
    end.position = car.transform().position();
    return end;
}

void ReplayTape::End(CarController& car) {
    ended_ = true;
    const ReplayEnd end = EndNow(car);
    if (playing_) {
        const std::string why = ReplayDifference(playing_->end, end);
        if (!why.empty()) engine::Log::Warning("replay: the run left the recording: {}", why);
        if (ReplayLaunch::onPlaybackEnd) ReplayLaunch::onPlaybackEnd(why.empty(), why, end);
        return;
    }
    replay_.steps = step_;
    replay_.end = end;
    KeepPosesToSteps();
    if (!ReplayLaunch::recordTo.empty()) {
        try {
            replay_.Save(ReplayLaunch::recordTo);
            written_ = true;
            engine::Log::Info("replay: run written to {}", ReplayLaunch::recordTo.string());
        } catch (const std::exception& e) {
            engine::Log::Error("replay: {}", e.what());
        }
    }
    if (end.result == "finish" && !GameplayLaunch::bot) KeepBestRun();
}

void ReplayTape::KeepBestRun() const {
    if (ReplayLaunch::bestRunDir.empty()) return;
    const auto file = ReplayLaunch::bestRunDir / BestRunFileName(replay_.level, replay_.car);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        try {
            const Replay old = Replay::Load(file, "");
            if (old.end.result == "finish" && old.end.time <= replay_.end.time) return;
        } catch (const ReplayError& e) {
            engine::Log::Warning("replay: replacing an unreadable best run: {}", e.what());
        }
    }
    try {
        replay_.Save(file);
        engine::Log::Info("replay: a new best run kept in {}", file.string());
    } catch (const std::exception& e) {
        engine::Log::Error("replay: {}", e.what());
    }
}

}  // namespace starlap
