// The run a play is measured against: the player's kept best for this level and car, else the
// level's shipped reference run (the HUD says which). Its ghost is drawn from its poses and the
// split gaps come from its split times, found on those poses; a kept run without poses (from a
// game before they were kept) gives the finish's gap only. While a kept run is watched, the
// rival is the other one: the reference run for the player's best, the best for the reference.
//
// A file that cannot be read is left out with one log line (once per file as it stands): the
// level starts without it. Files are read once and kept until they change.
#pragma once

#include "game/gameplay/Replay.h"
#include "game/gameplay/RunSplits.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace starlap {

enum class RunSource { None, Best, Reference };

// "YOUR BEST", "REFERENCE RUN": how the HUD names a run of `source`.
const char* RunSourceLabel(RunSource source);

struct RivalRun {
    RunSource source = RunSource::None;
    std::shared_ptr<const Replay> run;
    std::vector<int> splitSteps;     // its clock at each split point it went through
    std::optional<int> finishSteps;  // its clock at its finish

    bool HasGhost() const { return run && run->HasPoses(); }
    std::optional<int> SplitAt(std::size_t i) const;
    // Its pose when its clock reads `clockSteps` (both runs counted from their start lines);
    // null before its start line or past its finish.
    const RunPose* PoseAt(int clockSteps) const;

    // The player's kept best run of `level` in `car`; empty when best runs are not kept.
    static std::filesystem::path BestFile(int level, int car);
    // The shipped reference run of `level`.
    static std::filesystem::path ReferenceFile(int level);
    // A finished run of `level` (and of `car`, when given) from `file`; null, logged once, when
    // the file is missing (not logged), cannot be read, or holds another run.
    static std::shared_ptr<const Replay> Read(const std::filesystem::path& file, int level, std::optional<int> car);

    // The rival of a play of `level` in `car` past `gates`; `watching` is the source of the run
    // being watched (None while driving).
    static RivalRun Find(int level, int car, const std::vector<SplitGate>& gates, RunSource watching = RunSource::None);
};

}  // namespace starlap
