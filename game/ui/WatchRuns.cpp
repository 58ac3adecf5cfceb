/*
 * Builds two buttons that start kept replays and decides, for the level selected, which of them
 * appear. ShowFor loads the replays into `best_` and `reference_` and shows a button when its
 * replay is there; the click handlers hand that same loaded replay to the map without reading a
 * file again. BuildWatchRuns has to set the button references first, because ShowFor uses both.
 */
#include "game/ui/WatchRuns.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/CanvasLevels.h"

namespace starlap {

namespace col = ui::color;

WatchRuns& BuildWatchRuns(CanvasLevels& map, engine::Transform& details) {
    // Two rows under the panel's right end: a bottom-centre banner (640 units wide) stays clear.
    const ui::Place below{{1.0f, 0.0f}, {1.0f, 0.0f}, {-20.0f, -6.0f}, {520.0f, 106.0f}, {1.0f, 1.0f}};
    auto& strip = ui::MakeRect("WatchRuns", details, below);
    auto& watch = strip.AddComponent<WatchRuns>();
    watch.map = &map;
    const ui::ButtonStyle look{col::kPanelEdge, col::kWhite, 30.0f};
    auto& best = ui::MakeButton("Btn_watchBest", strip.transform(), ui::Band({0, 0.52f}, {1, 1}), "\u25b6 WATCH YOUR BEST", look);
    ui::OnClick(best, watch, &WatchRuns::Btn_watchBest);
    auto& reference = ui::MakeButton("Btn_watchReference", strip.transform(), ui::Band({0, 0}, {1, 0.48f}), "\u25b6 WATCH REFERENCE", look);
    ui::OnClick(reference, watch, &WatchRuns::Btn_watchReference);
    watch.btn_watchBest = &best.gameObject();
    watch.btn_watchReference = &reference.gameObject();
    // Both stay hidden until ShowFor has a replay to put behind them.
    best.gameObject().SetActive(false);
    reference.gameObject().SetActive(false);
    return watch;
}

std::shared_ptr<const Replay> WatchRuns::BestToWatch(int level, int car) {
    // A run in the requested car wins even when another car's is faster.
    if (auto own = RivalRun::Read(RivalRun::BestFile(level, car), level, car)) return own;
    std::shared_ptr<const Replay> fastest;
    for (int other = 0; other < CarCatalog::kCarCount; ++other) {
        if (other == car) continue;
        auto run = RivalRun::Read(RivalRun::BestFile(level, other), level, other);
        // The strict comparison keeps the lower car index on a tie: times 61.0, 60.5 and 60.5 pick
        // the second.
        if (run && (!fastest || run->end.time < fastest->end.time)) fastest = run;
    }
    return fastest;
}

void WatchRuns::ShowFor(int level, bool completed) {
    // An uncompleted level clears both members, so the previous selection's replay cannot be
    // started.
    best_ = completed ? BestToWatch(level, IngameManager::ChosenCar()) : nullptr;
    reference_ = completed ? RivalRun::Read(RivalRun::ReferenceFile(level), level, std::nullopt) : nullptr;
    btn_watchBest->SetActive(best_ != nullptr);
    btn_watchReference->SetActive(reference_ != nullptr);
}

void WatchRuns::Btn_watchBest() {
    if (best_ && map) map->StartWatching(best_, RunSource::Best);
}

void WatchRuns::Btn_watchReference() {
    if (reference_ && map) map->StartWatching(reference_, RunSource::Reference);
}

}  // namespace starlap
