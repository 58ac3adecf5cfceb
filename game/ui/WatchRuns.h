// The level map's way to watch a kept run, a strip under the details panel: "WATCH YOUR BEST"
// for a completed level whose best run is kept (in the car the player drives, else the fastest
// kept in another car), "WATCH REFERENCE" for a completed level with its shipped reference run.
// Watching plays the run in the level (ReplayLaunch::Watch) with the chase cameras (Tab
// switches them), the clock and the splits against the other run, then comes back to the map;
// nothing is recorded. A kept run that does not read shows no button (it is logged once).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Replay.h"
#include "game/gameplay/RivalRun.h"
#include "game/ui/UiBuild.h"

#include <memory>

namespace starlap {

class CanvasLevels;

class WatchRuns : public engine::Component {
public:
    engine::Ref<CanvasLevels> map;
    engine::Ref<engine::GameObject> btn_watchBest;
    engine::Ref<engine::GameObject> btn_watchReference;

    // The map selected `level`; `completed`: the player has finished it.
    void ShowFor(int level, bool completed);
    void Btn_watchBest();
    void Btn_watchReference();

    // The kept best run of `level` to watch: the one in `car`, else the fastest in another car.
    static std::shared_ptr<const Replay> BestToWatch(int level, int car);

private:
    std::shared_ptr<const Replay> best_, reference_;
};

// Under `details` (the map's details panel), at its right end, clear of a bottom-centre banner.
WatchRuns& BuildWatchRuns(CanvasLevels& map, engine::Transform& details);

}  // namespace starlap
