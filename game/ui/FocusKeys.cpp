#include "game/ui/FocusKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "game/core/GamePause.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/AdOverlay.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <initializer_list>
#include <vector>

namespace starlap {

using engine::KeyCode;
using engine::UiFocus;

namespace {
constexpr float kSliderStep = 0.1f;     // of a slider's range, per press of Left or Right
constexpr int kLookEveryFrames = 6;     // while nothing can take the focus: a tenth of a second
}  // namespace

void FocusKeys::Awake() {
    UiFocus::SetRingColor(ui::color::kAccent);
    UiFocus::SetRingEdgeColor(ui::color::kNight);
}

bool FocusKeys::Driving() {
    const IngameManager* m = IngameManager::ins.Get();
    return m && !m->finish && !GamePause::Paused();
}

bool FocusKeys::Kept(KeyCode key) const {
    const UICanvas* top = UIManager::ins ? UIManager::ins->BackTopUI() : nullptr;
    return top && UIManager::ins->KeysReachScreens() && top->KeepsKey(key);
}

bool FocusKeys::Went(std::initializer_list<KeyCode> keys) {
    bool went = false;
    for (KeyCode k : keys) {
        if (engine::Input::GetKeyDown(k) && !Kept(k)) {
            went = true;
            used_.push_back(k);
        }
    }
    return went;
}

// The keys the focus acted on are spent for this frame: a screen that the press opened (its
// update may come later in the same frame) must not take the same press as its own.
void FocusKeys::UseKeys() {
    for (KeyCode k : used_) engine::Input::UseKeyDown(k);
    used_.clear();
}

// While the keys are in use (the ring is shown), a focus that went with its screen or widget, or
// that something now covers, goes at once to the first widget the keys can reach, so the ring
// always shows where Return would press. Looking over every widget costs a hit test each (a third
// of a millisecond on the level map), so while nothing can be reached (a loading overlay, an ad
// without its close yet) it looks again only every few frames.
void FocusKeys::FollowScreen() {
    if (!UiFocus::ringShown() || UiFocus::FocusedReachable()) return;
    // Over a level the HUD's pause button is for the pointer: between the finish line and the
    // victory screen the ring stays away, and comes back with a menu (pause, an ad, the results).
    const UICanvas* top = UIManager::ins ? UIManager::ins->BackTopUI() : nullptr;
    if (top && top->UI_ID == UIID::UICGamePlay && !GamePause::Paused()) return;
    const std::int64_t frame = engine::Time::frameCount();
    if (frame < nextLook_) return;
    if (!UiFocus::EnsureFocus()) nextLook_ = frame + kLookEveryFrames;
}

void FocusKeys::Update() {
    using engine::Input;
    // A focused widget that went away (its screen or panel closed) is forgotten, so the screen
    // shown next, or the same one opened again, starts on its first widget.
    if (engine::GameObject* f = UiFocus::Focused(); f && !f->activeInHierarchy()) UiFocus::Focus(nullptr);
    if (AdOverlay::FullScreenShown() && (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::PadB))) {
        AdOverlay::CloseIfAllowed();
        // The back key closed the ad: the screen under it must not go back as well.
        Input::UseKeyDown(KeyCode::Escape);
        Input::UseKeyDown(KeyCode::PadB);
        return;
    }
    if (Driving()) return;
    used_.clear();
    const bool up = Went({KeyCode::UpArrow, KeyCode::PadUp, KeyCode::PadStickUp});
    const bool down = Went({KeyCode::DownArrow, KeyCode::PadDown, KeyCode::PadStickDown});
    const bool left = Went({KeyCode::LeftArrow, KeyCode::PadLeft, KeyCode::PadStickLeft});
    const bool right = Went({KeyCode::RightArrow, KeyCode::PadRight, KeyCode::PadStickRight});
    const bool press = Went({KeyCode::Return, KeyCode::Space, KeyCode::PadA});
    if (!up && !down && !left && !right && !press) {
        FollowScreen();
        return;
    }
    UiFocus::ShowRing(true);
    // A screen just opened (or the focus was lost): the first key lands on its first widget.
    if (!UiFocus::FocusedReachable()) {
        UiFocus::EnsureFocus();
        if (!press) {
            UseKeys();
            return;
        }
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
    UseKeys();
}

}  // namespace starlap
