/*
 * Builds the HUD's ghost line and the settings' ghost row in code and keeps their texts current.
 * The line polls: each frame its situation is reduced to a number, and a text is built only when
 * that number changes. The row reads the ghost setting when it is enabled and after its own button
 * flips it. Both go by GhostCar::Enabled, so a flip in the settings reaches the line at its next
 * update.
 */
#include "game/ui/GhostWidgets.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GhostCar.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/ReplayTape.h"

namespace starlap {

namespace col = ui::color;

// [SECTION] the HUD's line ---------------------------------------------------------------------

GhostLine& BuildGhostLine(engine::Transform& levelPlate) {
    const ui::Place below{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, -10.0f}, {560.0f, 56.0f}, {0.0f, 1.0f}};
    auto& holder = ui::MakeRect("GhostLine", levelPlate, below);
    auto& line = holder.AddComponent<GhostLine>();
    auto& plate = ui::MakeImage("GhostPlate", holder.transform(), ui::Fill(), col::kShade, "rounded");
    plate.raycastTarget = false;
    line.plate = &plate.gameObject();
    line.txt_ghost = &ui::MakeText("txt_ghost", plate.transform(), ui::Band({0.04f, 0}, {0.96f, 1}), "", 32, col::kSky,
                                   engine::TextAlign::MiddleLeft);
    // The component sits on the holder, not on the plate, so hiding the plate does not stop the
    // Update that brings it back.
    plate.gameObject().SetActive(false);
    return line;
}

std::string GhostLine::Text() {
    if (ReplayLaunch::watching != RunSource::None) {
        return std::string("WATCHING: ") + RunSourceLabel(ReplayLaunch::watching) + "  \u00b7  Esc back to the map";
    }
    const IngameManager* m = IngameManager::ins.Get();
    if (!m || !m->rival().HasGhost() || !GhostCar::Enabled()) return {};
    return std::string("GHOST: ") + RunSourceLabel(m->rival().source);
}

// Tests the same conditions in the same order as Text; if the two drift apart, a changed text goes
// unnoticed. The offsets keep the cases apart: a source of value 2 gives 3 when watched and 102 as
// a ghost.
int GhostLine::Which() {
    if (ReplayLaunch::watching != RunSource::None) return 1 + static_cast<int>(ReplayLaunch::watching);
    const IngameManager* m = IngameManager::ins.Get();
    if (!m || !m->rival().HasGhost() || !GhostCar::Enabled()) return 0;
    return 100 + static_cast<int>(m->rival().source);
}

void GhostLine::Update() {
    const int now = Which();
    // The initial -1 differs from the 0 of "no line", so the first update goes through even with
    // nothing to say.
    if (now == shown_) return;
    shown_ = now;
    const std::string text = Text();
    txt_ghost->SetText(text);
    if (plate) plate->SetActive(!text.empty());
}

// [SECTION] the settings' row ------------------------------------------------------------------

GhostToggle& BuildGhostToggle(engine::Transform& panel, const ui::Place& place) {
    auto& row = ui::MakeRect("GhostRow", panel, place);
    auto& toggle = row.AddComponent<GhostToggle>();
    ui::MakeText("GhostLabel", row.transform(), ui::Band({0, 0}, {0.62f, 1}), "GHOST CAR", 44, col::kSoft, engine::TextAlign::MiddleLeft);
    auto& button = ui::MakeButton("Btn_toggleGhost", row.transform(), ui::Band({0.64f, 0}, {1, 1}), "ON", ui::style::Secondary());
    toggle.txt_state = button.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    ui::OnClick(button, toggle, &GhostToggle::Btn_toggleGhost);
    return toggle;
}

void GhostToggle::OnEnable() { ShowState(); }

void GhostToggle::Btn_toggleGhost() {
    if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    GhostCar::SetEnabled(!GhostCar::Enabled());
    ShowState();
}

void GhostToggle::ShowState() {
    if (txt_state) txt_state->SetText(GhostCar::Enabled() ? "ON" : "OFF");
}

}  // namespace starlap
