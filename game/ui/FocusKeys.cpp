#include "game/ui/FocusKeys.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "game/core/GamePause.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/AdOverlay.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <initializer_list>

namespace starlap {

using engine::KeyCode;
using engine::UiFocus;

namespace {
constexpr float kSliderStep = 0.1f;  // of a slider's range, per press of Left or Right
}  // namespace

void FocusKeys::Awake() { UiFocus::SetRingColor(ui::color::kAccent); }

bool FocusKeys::Driving() {
    const IngameManager* m = IngameManager::ins.Get();
    return m && !m->finish && !GamePause::Paused();
}

bool FocusKeys::Kept(KeyCode key) const {
    const UICanvas* top = UIManager::ins ? UIManager::ins->BackTopUI() : nullptr;
    return top && UIManager::ins->KeysReachScreens() && top->KeepsKey(key);
}

bool FocusKeys::Went(std::initializer_list<KeyCode> keys) const {
    for (KeyCode k : keys) {
        if (engine::Input::GetKeyDown(k) && !Kept(k)) return true;
    }
    return false;
}

void FocusKeys::Update() {
    using engine::Input;
    // A focused widget that went away (its screen or panel closed) is forgotten, so the screen
    // shown next, or the same one opened again, starts on its first widget.
    if (engine::GameObject* f = UiFocus::Focused(); f && !f->activeInHierarchy()) UiFocus::Focus(nullptr);
    if (AdOverlay::FullScreenShown() && (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::PadB))) {
        AdOverlay::CloseIfAllowed();
        return;
    }
    if (Driving()) return;
    const bool up = Went({KeyCode::UpArrow, KeyCode::PadUp, KeyCode::PadStickUp});
    const bool down = Went({KeyCode::DownArrow, KeyCode::PadDown, KeyCode::PadStickDown});
    const bool left = Went({KeyCode::LeftArrow, KeyCode::PadLeft, KeyCode::PadStickLeft});
    const bool right = Went({KeyCode::RightArrow, KeyCode::PadRight, KeyCode::PadStickRight});
    const bool press = Went({KeyCode::Return, KeyCode::Space, KeyCode::PadA});
    if (!up && !down && !left && !right && !press) return;
    UiFocus::ShowRing(true);
    // A screen just opened (or the focus was lost): the first key lands on its first widget.
    if (!UiFocus::FocusedReachable()) {
        UiFocus::EnsureFocus();
        if (!press) return;
    }
    engine::GameObject* focused = UiFocus::Focused();
    auto* slider = focused ? focused->GetComponent<engine::Slider>() : nullptr;
    if (slider && (left || right)) {
        const float range = slider->maxValue - slider->minValue;
        slider->SetValue(slider->value() + (right ? kSliderStep : -kSliderStep) * range);
    } else if (up || down || left || right) {
        UiFocus::Move(up ? UiFocus::Dir::Up : down ? UiFocus::Dir::Down : left ? UiFocus::Dir::Left : UiFocus::Dir::Right);
    }
    if (press) UiFocus::Press();
}

}  // namespace starlap
