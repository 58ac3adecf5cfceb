// The split times on screen, two pieces a screen places relative to its own panels:
//
// - `SplitReadout`, under the HUD's run clock: for 2 s of game time after each split point, the
//   split's time and its gap to the rival run, "-0.42" in the accent colour when ahead and
//   "+0.31" in the warning colour when behind ("±0.00" level), always signed so it reads
//   without its colour; the time alone when the rival has no split times.
// - `SplitList`, beside the victory panel: each split of the run and the finish, with the gap to
//   the rival at each, under a heading that names the rival.
//
// Both read the run from the level manager (its splits() and rival()).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UiBuild.h"

#include <optional>
#include <vector>

namespace starlap {

class IngameManager;

// The colour of a gap of `steps` (negative: ahead).
glm::vec4 SplitGapColor(int steps);

class SplitReadout : public engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;

    engine::Ref<engine::GameObject> plate;
    engine::Ref<engine::Text> txt_time;  // "S1  00:12.340"
    engine::Ref<engine::Text> txt_gap;   // "-0.42"

    void Awake() override;
    void Update() override;

    bool showing() const { return plate && plate->activeSelf(); }

private:
    void Show(const IngameManager& run);
    void Hide();
    double shownAt_ = 0.0;
};

// Under `clock` (the HUD's clock plate), outside it.
SplitReadout& BuildSplitReadout(engine::Transform& clock);

class SplitList : public engine::Component {
public:
    static constexpr int kRows = 8;  // the most split points a level names, and the finish

    struct Row {
        engine::Ref<engine::GameObject> row;
        engine::Ref<engine::Text> name, time, gap;
    };
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> txt_title;
    std::vector<Row> rows;

    // Fills the list with `run`'s splits and finish (hidden without a run).
    void Show(const IngameManager* run);
};

// To the left of `panel` (the victory panel), its top level with the panel's.
SplitList& BuildSplitList(engine::Transform& panel);

}  // namespace starlap
