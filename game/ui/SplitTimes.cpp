#include "game/ui/SplitTimes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunEvents.h"

#include <string>

namespace starlap {

namespace col = ui::color;

namespace {

constexpr glm::vec4 kBehind = col::kStop;  // the warning colour
// Three splits and the finish keep above the MREC the victory screen shows at the left edge.
constexpr float kRowHeight = 38.0f;
constexpr float kTitleHeight = 48.0f;
constexpr float kListWidth = 560.0f;
constexpr float kListGap = 20.0f;   // between the list and the panel it stands beside
constexpr float kListPad = 8.0f;

std::string SplitName(std::size_t i) { return "S" + std::to_string(i + 1); }

}  // namespace

glm::vec4 SplitGapColor(int steps) { return steps < 0 ? col::kAccent : (steps > 0 ? kBehind : col::kWhite); }

// [SECTION] under the clock --------------------------------------------------------------------

SplitReadout& BuildSplitReadout(engine::Transform& clock) {
    // Hangs from the clock plate's bottom edge, outside it, so it moves with the clock. The
    // holder stays switched on (it listens and times the showing); the plate comes and goes.
    const ui::Place below{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, -12.0f}, {600.0f, 84.0f}, {0.5f, 1.0f}};
    auto& holder = ui::MakeRect("SplitReadout", clock, below);
    auto& readout = holder.AddComponent<SplitReadout>();
    auto& plate = ui::MakeImage("SplitPlate", holder.transform(), ui::Fill(), col::kShade, "rounded");
    plate.raycastTarget = false;
    readout.plate = &plate.gameObject();
    readout.txt_time = &ui::MakeText("txt_splitTime", plate.transform(), ui::Band({0.04f, 0}, {0.66f, 1}), "", 42, col::kWhite,
                                     engine::TextAlign::MiddleLeft);
    readout.txt_gap = &ui::MakeText("txt_splitGap", plate.transform(), ui::Band({0.68f, 0}, {0.96f, 1}), "", 52, col::kWhite,
                                    engine::TextAlign::MiddleRight);
    plate.gameObject().SetActive(false);
    return readout;
}

void SplitReadout::Awake() {
    RunEvents::Listen(*this, [this](RunEvent e, IngameManager& run) {
        if (e == RunEvent::Split) Show(run);
        if (e == RunEvent::Entered || e == RunEvent::Restarted) Hide();
    });
}

// Game time: a paused level holds the split on screen.
void SplitReadout::Update() {
    if (showing() && engine::Time::timeAsDouble() - shownAt_ >= kShowSeconds) Hide();
}

void SplitReadout::Show(const IngameManager& run) {
    if (run.splits().empty() || !plate) return;
    const RunSplit& s = run.splits().back();
    const float step = run.clock().stepSeconds;
    txt_time->SetText(SplitName(run.splits().size() - 1) + "  " + IngameManager::RunTimeText(static_cast<float>(s.steps) * step));
    const auto gap = s.Gap();
    txt_gap->gameObject().SetActive(gap.has_value());
    // Without a gap the time has the plate to itself.
    txt_time->alignment = gap ? engine::TextAlign::MiddleLeft : engine::TextAlign::MiddleCenter;
    engine::RectTransform::Of(txt_time->gameObject()).anchorMax.x = gap ? 0.66f : 0.96f;
    if (gap) {
        txt_gap->SetText(SplitGapText(*gap, step));
        txt_gap->color = SplitGapColor(*gap);
    }
    plate->SetActive(true);
    shownAt_ = engine::Time::timeAsDouble();
}

void SplitReadout::Hide() {
    if (plate) plate->SetActive(false);
}

// [SECTION] beside the victory panel -----------------------------------------------------------

SplitList& BuildSplitList(engine::Transform& panel) {
    // Outside the panel's left edge, top aligned with it; it grows down with its rows.
    const ui::Place beside{{0.0f, 1.0f}, {0.0f, 1.0f}, {-kListGap, 0.0f}, {kListWidth, kTitleHeight}, {1.0f, 1.0f}};
    auto& plate = ui::MakeImage("SplitList", panel, beside, col::kPanel, "rounded");
    auto& list = plate.gameObject().AddComponent<SplitList>();
    list.panel = &plate.gameObject();
    auto& t = plate.transform();
    list.txt_title = &ui::MakeText("txt_title", t, ui::Place{{0, 1}, {1, 1}, {0, -kListPad}, {-2 * kListPad, kTitleHeight - 10}, {0.5f, 1}},
                                   "SPLITS", 32, col::kSoft);
    for (int i = 0; i < SplitList::kRows; ++i) {
        const float top = kTitleHeight + kListPad + kRowHeight * static_cast<float>(i);
        auto& row = ui::MakeRect("Row" + std::to_string(i + 1), t, ui::Place{{0, 1}, {1, 1}, {0, -top}, {-2 * kListPad, kRowHeight}, {0.5f, 1}});
        SplitList::Row r;
        r.row = &row;
        r.name = &ui::MakeText("Name", row.transform(), ui::Band({0.02f, 0}, {0.29f, 1}), "", 30, col::kSoft, engine::TextAlign::MiddleLeft);
        r.time = &ui::MakeText("Time", row.transform(), ui::Band({0.29f, 0}, {0.71f, 1}), "", 34, col::kWhite);
        r.gap = &ui::MakeText("Gap", row.transform(), ui::Band({0.71f, 0}, {0.98f, 1}), "", 34, col::kWhite, engine::TextAlign::MiddleRight);
        list.rows.push_back(r);
    }
    return list;
}

void SplitList::Show(const IngameManager* run) {
    const std::size_t splits = run ? std::min(run->splits().size(), rows.size() - 1) : 0;
    panel->SetActive(run != nullptr);
    if (!run) return;
    const RivalRun& rival = run->rival();
    txt_title->SetText(rival.source == RunSource::None ? std::string("SPLITS")
                                                       : std::string("SPLITS  vs  ") + RunSourceLabel(rival.source));
    const float step = run->clock().stepSeconds;
    auto fill = [&](Row& r, const std::string& name, int steps, std::optional<int> gap) {
        r.row->SetActive(true);
        r.name->SetText(name);
        r.time->SetText(IngameManager::RunTimeText(static_cast<float>(steps) * step));
        r.gap->gameObject().SetActive(gap.has_value());
        if (gap) {
            r.gap->SetText(SplitGapText(*gap, step));
            r.gap->color = SplitGapColor(*gap);
        }
    };
    for (std::size_t i = 0; i < splits; ++i) fill(rows[i], SplitName(i), run->splits()[i].steps, run->splits()[i].Gap());
    const int finish = run->clock().steps;
    fill(rows[splits], "FINISH", finish, rival.finishSteps ? std::optional<int>(finish - *rival.finishSteps) : std::nullopt);
    for (std::size_t i = splits + 1; i < rows.size(); ++i) rows[i].row->SetActive(false);
    // The plate holds the heading and the rows shown.
    engine::RectTransform::Of(*panel).sizeDelta.y = kTitleHeight + 2 * kListPad + kRowHeight * static_cast<float>(splits + 1);
}

}  // namespace starlap
