// The tape of one play: hooked into the car's physics step, it records the inputs of every step
// and the car's pose after it, and the step the start line was crossed in (and keeps the
// player's best finish per level and car in the replay folder), or, playing a replay, replaces
// the car's inputs with the recorded ones. At the step the run ends it notes the result and the
// car's position; a played replay then says whether it ran as recorded. A restart of the level
// begins a new tape (the one left is written out when asked for, as a run left is).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/RivalRun.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace starlap {

class CarController;

struct ReplayLaunch {
    static inline std::string gameVersion;             // written into every replay
    static inline std::filesystem::path bestRunDir;    // empty: best runs are not kept
    static inline std::filesystem::path recordTo;      // empty: this run is not written out
    // A run played instead of driven: it records nothing (no score, no best run, no replay).
    static inline std::shared_ptr<const Replay> playback;
    // What the played run is when the player watches it from the level map, which opens again
    // once it has ended; None for a replay from the command line.
    static inline RunSource watching = RunSource::None;
    // Told once when a played replay ends: true when it ran as recorded, with what differed.
    static inline std::function<void(bool same, const std::string& why, const ReplayEnd& end)> onPlaybackEnd;

    // The next level start plays `run` (of `source`) in its own car, for the player to watch.
    static void Watch(std::shared_ptr<const Replay> run, RunSource source);
    // Back from watching: the levels are driven again, in the player's car.
    static void EndWatch();

    static void Reset() {
        recordTo.clear();
        playback.reset();
        watching = RunSource::None;
        onPlaybackEnd = nullptr;
    }

private:
    static inline std::optional<int> carBeforeWatch_;
};

// Whether `got` is the recorded end `want`, bit for bit; else what differs.
std::string ReplayDifference(const ReplayEnd& want, const ReplayEnd& got);

class ReplayTape : public engine::Component {
public:
    // Input changes a tape holds room for at the start: about two minutes of a bot's steering.
    static constexpr std::size_t kChangesReserved = 8192;
    // Poses, one a step: two minutes of driving at 50 steps a second.
    static constexpr std::size_t kPosesReserved = 6000;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    const Replay& replay() const { return replay_; }
    bool ended() const { return ended_; }

private:
    void HookCars();
    void Begin();
    void Step(CarController& car, StepInput& in);
    engine::Routine WatchForEnd();
    void End(CarController& car);
    static ReplayEnd EndNow(CarController& car);
    void KeepBestRun() const;
    void WriteUnfinished();
    void KeepPosesToSteps();

    Replay replay_;
    std::shared_ptr<const Replay> playing_;
    std::size_t cursor_ = 0;
    StepInput held_;
    ReplayEnd lastEnd_;
    int step_ = 0;
    bool ended_ = false;
    bool written_ = false;
    CarController* car_ = nullptr;
};

}  // namespace starlap
