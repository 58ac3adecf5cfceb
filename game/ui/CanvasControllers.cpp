/*
 * Builds the control-scheme screen once, with a picture for each scheme, and afterwards only
 * switches pictures and texts. The chosen scheme lives in the player record and the on-screen mode
 * in TouchControls; the screen keeps no copy of either. Each press changes the value there and
 * then redraws from it, and Open redraws both, so changes made elsewhere appear too.
 */
#include "game/ui/CanvasControllers.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/core/TouchControls.h"
#include "game/ui/CanvasSetting.h"
#include "game/ui/ControlLayouts.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace col = ui::color;

namespace {

// Gives 998 x 562 units, which leaves about 320 on each side of the 1640-wide panel for the
// arrows.
constexpr float kPictureScale = 0.52f;  // a 1920x1080 layout shown 1000x560

}  // namespace

namespace {

// The bottom row either side of DONE: the choice of when the controls show, and what it means.
void BuildTouchControls(CanvasControllers& screen, engine::Transform& panel) {
    // The band is the lowest 14% of the panel, 140 of its 1000 units. Across 1640 units the button
    // is centred at 279 and the note at 1361, either side of DONE at 820.
    auto& row = ui::MakeRect("TouchControls", panel, ui::Band({0, 0}, {1, 0.14f}));
    auto& b = ui::MakeButton("Btn_touchControls", row.transform(), ui::At({0.17f, 0.5f}, {470, 96}), "",
                             ui::style::Secondary());
    // Relies on MakeButton giving the button a child named "Label" that holds its Text; renaming
    // it there breaks this lookup.
    screen.txt_touchControls = b.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    screen.txt_touchControls->fontSize = 32;
    ui::OnClick(b, screen, &CanvasControllers::Btn_touchControls);
    auto& note = ui::MakeText("txt_touchNote", row.transform(), ui::At({0.83f, 0.5f}, {480, 110}), "", 30, col::kSoft);
    note.wrap = true;
    screen.txt_touchNote = &note;
}

}  // namespace

engine::GameObject* BuildControllers(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasControllers>(UIID::UICControllers, parent, ui::Layer::Screen);
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1640, 1000}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", p, ui::Corner({0.5f, 1}, {1000, 110}, {0, 24}), "CONTROL SCHEMES", 84, col::kAccent);
    screen.txt_scheme = &ui::MakeText("txt_scheme", p, ui::Corner({0.5f, 1}, {600, 60}, {0, 134}), "", 46, col::kWhite);

    for (int i = 0; i < kControlSchemeCount; ++i) {
        auto& content = ui::MakeRect("Scheme" + ControlSchemeLetter(i), p, ui::Fill(), false);
        ControlScreenPicture(i, content.transform(), ui::At({0.5f, 0.505f}, {0, 0}), kPictureScale);
        ui::MakeText("Caption", content.transform(), ui::At({0.5f, 0.175f}, {1200, 60}), std::string(kControlSchemeNames[i]), 44,
                     col::kWhite);
        // Added in scheme order, because ShowScheme compares the position in this list with the
        // stored scheme number.
        screen.contents.emplace_back(&content);
    }

    engine::Ref<CanvasControllers> self = &screen;
    for (auto [name, label, x, left] : {std::tuple{"Btn_prev", "◀", 0.06f, true}, std::tuple{"Btn_next", "▶", 0.94f, false}}) {
        auto& b = ui::MakeButton(name, p, ui::At({x, 0.5f}, {130, 200}), label, ui::style::Secondary());
        // A plain copy, since a lambda cannot capture a structured binding before C++20.
        const bool l = left;
        b.onClick.AddListener([self, l] {
            if (CanvasControllers* o = self.Get()) o->Btn_selectSteer(l);
        });
    }
    auto& done = ui::MakeButton("Btn_close", p, ui::At({0.5f, 0.07f}, {420, 100}), "DONE", ui::style::Primary());
    ui::OnClick(done, screen, &CanvasControllers::Close);
    BuildTouchControls(screen, p);
    return &canvas;
}

namespace {

// Returns the live record, not a copy, so a write through it is the stored choice. The DataManager
// and its player data must exist by the time the screen opens.
PlayerData& Player() { return *DataManager::ins->playerData; }

}  // namespace

void CanvasControllers::Open() {
    UICanvas::Open();
    ShowScheme();
    ShowTouchControls();
}

void CanvasControllers::Btn_touchControls() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    TouchControls::Set(TouchControls::Next(TouchControls::mode()));
    // Reads the mode back from TouchControls, so the label shows what is in force.
    ShowTouchControls();
}

void CanvasControllers::ShowTouchControls() {
    const TouchControlsMode m = TouchControls::mode();
    txt_touchControls->SetText("ON SCREEN: " + std::string(TouchControls::Label(m)));
    txt_touchNote->SetText(std::string(TouchControls::Note(m)));
}

void CanvasControllers::Close() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    // The qualified call hides the screen without entering this override again; the settings open
    // after that.
    UICanvas::Close();
    UIManager::ins->OpenUI(UIID::UICSetting);
}

// Steps cyclically through 0..3; a scheme outside them (tilt) comes back into them on the first step.
void CanvasControllers::Btn_selectSteer(bool left) {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    int& s = Player().steeringControll;
    // A left step adds 3 instead of subtracting 1: from 0 it gives 3, and a right step from 3
    // gives 4 % 4 = 0. The second modulo brings negative values into range, so -3 stepped right is
    // -2 and ends as 2. The sum is taken in long long so that a stored value near the int limit
    // cannot overflow.
    const long long next = static_cast<long long>(s) + (left ? kControlSchemeCount - 1 : 1);
    s = static_cast<int>((next % kControlSchemeCount + kControlSchemeCount) % kControlSchemeCount);
    ShowScheme();
}

void CanvasControllers::ShowScheme() {
    const int s = Player().steeringControll;
    // A scheme number without a picture hides them all, and the empty letter then selects the tilt
    // title.
    for (std::size_t i = 0; i < contents.size(); ++i) contents[i]->SetActive(static_cast<int>(i) == s);
    const std::string letter = ControlSchemeLetter(s);
    txt_scheme->SetText(letter.empty() ? "TILT STEERING" : "SCHEME " + letter);
}

}  // namespace starlap
