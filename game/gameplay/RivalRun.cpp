/*
 * Chooses the recorded run a play is raced against and answers where that run was at a given clock
 * step. Find gathers the candidates through Read, prefers one with poses, and turns its finish
 * time into whole physics steps. Read goes through a process-wide map keyed by path, so an
 * unchanged file costs a stat and not a second load. That map has no lock, so calls to Read and
 * Find must not overlap across threads.
 */
#include "game/gameplay/RivalRun.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "game/core/LevelIndex.h"
#include "game/gameplay/ReplayTape.h"

#include <cmath>
#include <map>

namespace starlap {

namespace {

namespace fs = std::filesystem;

// A file as it stands: a change of size or time means it was written again.
struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    bool operator==(const Stamp&) const = default;
};

// The error_code overloads turn a file that is missing, or vanishes between the calls, into
// nullopt instead of an exception.
std::optional<Stamp> StampOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    Stamp s;
    s.size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    s.time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return s;
}

struct Kept {
    Stamp stamp;
    bool read = false;
    std::shared_ptr<const Replay> run;  // null once read: it was left out (and said why)
};

std::map<fs::path, Kept>& Cache() {
    static std::map<fs::path, Kept> cache;
    return cache;
}

}  // namespace

const char* RunSourceLabel(RunSource source) {
    switch (source) {
        case RunSource::Best: return "YOUR BEST";
        case RunSource::Reference: return "REFERENCE RUN";
        case RunSource::None: break;
    }
    return "";
}

std::optional<int> RivalRun::SplitAt(std::size_t i) const {
    if (i < splitSteps.size()) return splitSteps[i];
    return std::nullopt;
}

const RunPose* RivalRun::PoseAt(int clockSteps) const {
    if (!HasGhost() || clockSteps < 0) return nullptr;
    // Poses are indexed from the start of the tape, the clock from the start line: with startStep
    // 120, clock step 50 reads pose 170. The sum is widened so it cannot overflow an int.
    const long long at = static_cast<long long>(run->startStep) + clockSteps;
    if (at >= static_cast<long long>(run->poses.size())) return nullptr;
    return &run->poses[static_cast<std::size_t>(at)];
}

fs::path RivalRun::BestFile(int level, int car) {
    if (ReplayLaunch::bestRunDir.empty()) return {};
    return ReplayLaunch::bestRunDir / BestRunFileName(level, car);
}

fs::path RivalRun::ReferenceFile(int level) {
    try {
        return engine::Paths::AssetRoot() / "replays" / (LevelIndex::FileStem(level) + ".replay");
    } catch (const std::exception&) {
        return {};
    }
}

std::shared_ptr<const Replay> RivalRun::Read(const fs::path& file, int level, std::optional<int> car) {
    if (file.empty()) return nullptr;
    const auto stamp = StampOf(file);
    if (!stamp) return nullptr;
    // A path seen for the first time gets a default entry whose `read` is false, which forces the
    // load below.
    Kept& kept = Cache()[file];
    if (kept.read && kept.stamp == *stamp) return kept.run;
    // Marked as read before the load is tried: a run that is rejected leaves null under this
    // stamp, so later calls return null without loading or logging again until the file changes.
    kept = {*stamp, true, nullptr};
    try {
        auto run = std::make_shared<Replay>(Replay::Load(file, ""));
        if (run->level != level || (car && run->car != *car)) {
            engine::Log::Warning("ghost: '{}' is a run of level {} in car {}, not of this level and car; left out", file.string(),
                                 LevelIndex::Shown(run->level), run->car);
        } else if (run->end.result != "finish") {
            engine::Log::Warning("ghost: '{}' is not a finished run; left out", file.string());
        } else {
            kept.run = std::move(run);
        }
    } catch (const ReplayError& e) {
        engine::Log::Warning("ghost: {}; the level is played without it", e.what());
    }
    return kept.run;
}

RivalRun RivalRun::Find(int level, int car, const std::vector<SplitGate>& gates, RunSource watching) {
    std::vector<std::pair<RunSource, std::shared_ptr<const Replay>>> found;
    if (watching != RunSource::Best) found.emplace_back(RunSource::Best, Read(BestFile(level, car), level, car));
    if (watching != RunSource::Reference) found.emplace_back(RunSource::Reference, Read(ReferenceFile(level), level, std::nullopt));
    // A run with poses first: it has a ghost and split times; one without gives the finish's gap.
    const std::pair<RunSource, std::shared_ptr<const Replay>>* pick = nullptr;
    for (const auto& f : found) {
        if (f.second && f.second->HasPoses()) {
            pick = &f;
            break;
        }
    }
    // Reached without a pick only when no candidate has poses; the first readable one then wins,
    // so Best goes before Reference. A best run without poses still loses to a reference run that
    // has them.
    for (const auto& f : found) {
        if (!pick && f.second) pick = &f;
    }
    RivalRun r;
    if (!pick) return r;
    r.source = pick->first;
    r.run = pick->second;
    r.splitSteps = SplitSteps(*r.run, gates);
    const double step = engine::Time::fixedDeltaTime();
    // Rounding absorbs the float error of the stored time: 25.5 s at a step of 0.02 s is 1275. A
    // step of zero leaves finishSteps empty.
    if (step > 0.0) r.finishSteps = static_cast<int>(std::llround(r.run->end.time / step));
    return r;
}

}  // namespace starlap
