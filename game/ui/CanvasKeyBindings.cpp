/*
 * Builds a page with one row per action and one button per slot, then turns a pressed slot into a
 * new binding. The builder stores each button's label in the screen's table, and the screen
 * redraws those labels from the current bindings. Pressing a slot sets waiting_; from the next
 * frame on, Update looks for a key and passes it to Finish, which rebinds, saves and redraws.
 * Everything that ends a wait clears waiting_, since that one field also decides whether the page
 * keeps the keys for itself.
 */
#include "game/ui/CanvasKeyBindings.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFocus.h"
#include "game/core/DataManager.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <string>

namespace starlap {

namespace col = ui::color;
using engine::Input;
using engine::KeyCode;

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

// Column centres as fractions of the panel's width. This array and the names below are indexed up
// to kColumns, so a new column needs an entry in both.
constexpr float kColumnX[] = {0.47f, 0.66f, 0.85f};
constexpr const char* kColumnNames[] = {"KEY", "KEY", "PAD"};
constexpr float kFirstRowY = 0.76f;
// On the 960-high panel a step is about 75 units, which leaves roughly 5 between rows 70 high.
constexpr float kRowStep = 0.078f;

}  // namespace

engine::GameObject* BuildKeyBindings(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasKeyBindings>(UIID::UICKeyBindings, parent, ui::Layer::Screen);
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1640, 960}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", p, ui::Corner({0.5f, 1}, {900, 110}, {0, 24}), "KEYS & PAD", 84, col::kAccent);
    for (int c = 0; c < CanvasKeyBindings::kColumns; ++c) {
        ui::MakeText(std::string("Head") + std::to_string(c), p, ui::At({kColumnX[c], 0.835f}, {280, 50}), kColumnNames[c], 34,
                     col::kSoft);
    }
    for (int a = 0; a < Bindings::kActionCount; ++a) {
        const float y = kFirstRowY - kRowStep * static_cast<float>(a);
        const auto action = static_cast<Action>(a);
        auto& row = ui::MakeRect(std::string("Row_") + Bindings::ActionName(action), p, ui::At({0.5f, y}, {1560, 70}));
        ui::MakeText("Action", row.transform(), ui::At({0.16f, 0.5f}, {460, 60}), Bindings::ActionLabel(action), 40, col::kWhite);
        for (int c = 0; c < CanvasKeyBindings::kColumns; ++c) {
            // The column centre is given in panel fractions, but the button's parent is the row:
            // 1560 wide and centred in 1640, so it starts 40 in. For the first column 0.47 * 1640
            // = 770.8, less 40 is 730.8, and over 1560 that is about 0.468, right under its
            // heading.
            auto& b = ui::MakeButton("btn_slot" + std::to_string(c), row.transform(), ui::At({(kColumnX[c] * 1640 - 40) / 1560, 0.5f}, {280, 64}),
                                     "-", ui::style::Secondary());
            auto* label = b.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
            label->fontSize = 34;
            screen.txt_slots[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)] = label;
            // The listener holds a Ref and tests it before the call, so a press does nothing once
            // the screen is gone.
            engine::Ref<CanvasKeyBindings> self = &screen;
            b.onClick.AddListener([self, a, c] {
                if (self) self->Btn_slot(a, c);
            });
            if (a == 0 && c == 0) b.gameObject().AddComponent<engine::FocusFirst>();
        }
    }
    screen.txt_said = &ui::MakeText("txt_said", p, ui::At({0.5f, 0.13f}, {1500, 56}), "", 36, col::kSky);
    auto& reset = ui::MakeButton("Btn_reset", p, ui::At({0.25f, 0.055f}, {400, 90}), "RESET", ui::style::Secondary());
    ui::OnClick(reset, screen, &CanvasKeyBindings::Btn_reset);
    // The pad's rumble follows the record's vibration setting, which has no other switch.
    auto& rumble = ui::MakeButton("Btn_rumble", p, ui::At({0.5f, 0.055f}, {340, 90}), "", ui::style::Secondary());
    screen.txt_rumble = rumble.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    screen.txt_rumble->fontSize = 38;
    ui::OnClick(rumble, screen, &CanvasKeyBindings::Btn_rumble);
    auto& done = ui::MakeButton("Btn_done", p, ui::At({0.75f, 0.055f}, {400, 90}), "DONE", ui::style::Primary());
    ui::OnClick(done, screen, &CanvasKeyBindings::Close);
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

void CanvasKeyBindings::Open() {
    UICanvas::Open();
    waiting_.reset();
    txt_said->SetText("Pick a key to change it.");
    ShowAll();
}

// Reached from DONE and from the back key outside a wait; either way the settings open again.
void CanvasKeyBindings::Close() {
    waiting_.reset();
    UICanvas::Close();
    UIManager::ins->OpenUI(UIID::UICSetting);
}

// Without a record the label reads ON, the same as when vibration is set.
std::string CanvasKeyBindings::RumbleLabel() {
    const DataManager* dm = DataManager::ins.Get();
    return std::string("RUMBLE ") + (!dm || !dm->playerData || dm->playerData->isVibrate ? "ON" : "OFF");
}

void CanvasKeyBindings::Btn_rumble() {
    DataManager* dm = DataManager::ins.Get();
    if (!dm || !dm->playerData) return;
    if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    dm->playerData->isVibrate = !dm->playerData->isVibrate;  // saved with the record's next change check
    txt_rumble->SetText(RumbleLabel());
}

// Redraws every slot rather than the changed one, because a swap also alters another action's row.
// It also replaces the "..." of a slot that was waiting.
void CanvasKeyBindings::ShowAll() {
    if (txt_rumble) txt_rumble->SetText(RumbleLabel());
    const Bindings& b = Bindings::Current();
    for (int a = 0; a < Bindings::kActionCount; ++a) {
        const Bindings::Keys& k = b.Of(static_cast<Action>(a));
        for (int c = 0; c < kColumns; ++c) {
            const auto& key = c == Bindings::kPadSlot ? k.pad : k.keys[static_cast<std::size_t>(c)];
            const std::string name = key ? Bindings::KeyLabel(*key) : std::string("-");
            txt_slots[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)]->SetText(name);
        }
    }
}

void CanvasKeyBindings::Btn_slot(int action, int column) {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    // Choosing another slot during a wait replaces the earlier one, so a single slot at most is
    // waiting.
    waiting_ = Wait{static_cast<Action>(action), column, engine::Time::frameCount()};
    const Action a = static_cast<Action>(action);
    txt_said->SetText(std::string(column == Bindings::kPadSlot ? "Press a pad button for " : "Press a key for ") +
                      Bindings::ActionLabel(a) + " (Escape: keep it as it is)");
    txt_slots[static_cast<std::size_t>(action)][static_cast<std::size_t>(column)]->SetText("...");
}

void CanvasKeyBindings::Btn_reset() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    // Drops the wait, or the next key pressed would be bound over the fresh defaults.
    waiting_.reset();
    Bindings::Current().ResetDefaults();
    Bindings::Current().Save();
    txt_said->SetText("Every action has its keys of old again.");
    ShowAll();
}

// While waiting, the next key to go down is the answer (not the one that began the wait).
void CanvasKeyBindings::Update() {
    // A wait begun in frame 120 reads its first key in frame 121.
    if (!waiting_ || engine::Time::frameCount() <= waiting_->since) return;
    // If several keys go down in the same frame, the one earliest in KeyCode order is taken.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (key == KeyCode::Escape || key == KeyCode::PadB) continue;  // the back key cancels, in BackKey
        if (Input::GetKeyDown(key)) {
            Finish(key);
            return;
        }
    }
}

// Needs a wait in progress. The wait is copied before it is cleared, since the rebind still needs
// its action and column.
void CanvasKeyBindings::Finish(KeyCode key) {
    const Wait w = *waiting_;
    waiting_.reset();
    const Bindings::RebindResult r = Bindings::Current().Rebind(w.action, w.column, key);
    // A refused key is not saved and plays the invalid sound; in both cases the result's own
    // message is shown.
    if (r.ok) {
        Bindings::Current().Save();
    } else {
        SoundManager::PlayEfxSound(SoundManager::ins->UIInvalid);
    }
    txt_said->SetText(r.said);
    ShowAll();
}

// During a wait the first press only cancels, leaving the bindings untouched, and a second one
// closes the page.
void CanvasKeyBindings::BackKey() {
    if (!waiting_) {
        Close();
        return;
    }
    waiting_.reset();
    txt_said->SetText("Nothing changed.");
    ShowAll();
}

// A wait takes every key, arrows and Return among them: they are answers, not moves.
bool CanvasKeyBindings::KeepsKey(KeyCode /*key*/) const { return waiting_.has_value(); }

}  // namespace starlap
