#include "game/ui/ControlLayouts.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Bindings.h"
#include "game/core/TouchControls.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/UiBuild.h"

#include <string>
#include <tuple>

namespace starlap {

namespace col = ui::color;
using engine::KeyCode;

// [SECTION] input ------------------------------------------------------------------------------

void ControlInput::Start() {
    // A player who came through the menus by touch finds the controls there; keys, a pad or the
    // mouse on the menus leave them hidden until a finger or the mouse presses where they are.
    touchDriving_ = engine::Input::lastDevice() == engine::InputDevice::Touch;
    FollowTouch();
}

void ControlInput::Update() {
    FollowTouch();
    FeedSteerButtons();
    FollowStick();
    FollowKeys();
    RampSteerKeys();
}

bool ControlInput::AnyHeld() const {
    for (const auto& t : touchables) {
        if (t && t->isActiveAndEnabled() && t->isPressed()) return true;
    }
    return false;
}

bool ControlInput::KeysOrPadDrive() const {
    const Bindings& b = Bindings::Current();
    for (Action a : {Action::Accelerate, Action::Brake, Action::Reverse, Action::SteerLeft, Action::SteerRight}) {
        if (b.Down(a)) return true;
    }
    return engine::Input::GetAxisSource("Horizontal", "gamepad") != 0.0f;
}

void ControlInput::FollowTouch() {
    if (AnyHeld()) {
        touchDriving_ = true;
    } else if (KeysOrPadDrive()) {
        touchDriving_ = false;
    }
    if (!group) return;
    const TouchControlsMode mode = TouchControls::mode();
    const bool show = mode == TouchControlsMode::Always || (mode == TouchControlsMode::Automatic && touchDriving_);
    group->SetAlpha(show ? 1.0f : 0.0f);
    group->blocksRaycasts = mode != TouchControlsMode::Never;
}

bool ControlInput::shown() const { return group && group->alpha() > 0.0f; }

void ControlInput::RampSteerKeys() {
    const Bindings& b = Bindings::Current();
    const int held = (b.Held(Action::SteerRight) ? 1 : 0) - (b.Held(Action::SteerLeft) ? 1 : 0);
    const float next = StepKeySteer(keySteering, keyAxis_, held, engine::Time::deltaTime());
    if (next == keyAxis_) return;
    keyAxis_ = next;
    engine::Input::SetAxisSource("Horizontal", kKeySource, keyAxis_);
}

// Read from the buttons' held state each frame rather than from press and release events, so
// a layout switched away while a thumb was on it cannot leave the car steering by itself.
void ControlInput::FeedSteerButtons() {
    float steer = 0.0f;
    for (const SteerPair& p : steerButtons) {
        if (p.left && p.left->isActiveAndEnabled() && p.left->isPressed()) steer -= 1.0f;
        if (p.right && p.right->isActiveAndEnabled() && p.right->isPressed()) steer += 1.0f;
    }
    if (steer == fedSteer_) return;
    fedSteer_ = steer;
    engine::Input::SetAxisSource("Horizontal", kSteerSource, steer);
}

void ControlInput::FollowStick() {
    IngameManager* m = manager.Get();
    if (!m) return;
    const float x = joystick && joystick->isActiveAndEnabled() ? joystick->direction().x : 0.0f;
    const int side = x <= -kStickArrowLean ? -1 : (x >= kStickArrowLean ? 1 : 0);
    if (side == stickSide_) return;
    if (stickSide_ < 0) m->EndDragCarAccelerator_left();
    if (stickSide_ > 0) m->EndDragCarAccelerator_right();
    if (side < 0) m->StartDragCarAccelerator_left();
    if (side > 0) m->StartDragCarAccelerator_right();
    stickSide_ = side;
}

void ControlInput::FollowKeys() {
    IngameManager* m = manager.Get();
    if (!m) return;
    const Bindings& b = Bindings::Current();
    const bool up = b.Held(Action::Accelerate);
    const bool down = b.Held(Action::Reverse) || b.Held(Action::Brake);  // the brake holds back as reverse does
    if (up != upKey_) up ? m->StartDragCarAccelerator_up() : m->EndDragCarAccelerator_up();
    if (down != downKey_) down ? m->StartDragCarAccelerator_down() : m->EndDragCarAccelerator_down();
    upKey_ = up;
    downKey_ = down;
}

// Hidden controls hold nothing: a finger or key that was down when the pause menu (or the level's
// end) hid them is let go, and has to press again after Continue.
void ControlInput::OnDisable() {
    engine::Input::SetAxisSource("Horizontal", kSteerSource, 0.0f);
    engine::Input::SetAxisSource("Horizontal", kKeySource, 0.0f);
    fedSteer_ = 0.0f;
    keyAxis_ = 0.0f;
    stickSide_ = 0;
    upKey_ = downKey_ = false;
    if (IngameManager* m = manager.Get()) {
        m->EndDragCarAccelerator_up();
        m->EndDragCarAccelerator_down();
        m->EndDragCarAccelerator_left();
        m->EndDragCarAccelerator_right();
    }
}

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

constexpr glm::vec4 kHitArea{0, 0, 0, 0};  // invisible: the press area stays put while the picture shrinks
constexpr glm::vec4 kSteerPlate{1.0f, 1.0f, 1.0f, 0.30f};
constexpr glm::vec4 kBrake{1.0f, 0.55f, 0.15f, 1.0f};

struct ControlSpec {
    const char* label;
    glm::vec4 color;
    const char* sprite;
    float fontSize;
};
const ControlSpec kGas{"GAS", col::kGo, "rounded", 64};
const ControlSpec kReverse{"REV", col::kStop, "rounded", 54};
const ControlSpec kBrakeSpec{"BRAKE", kBrake, "rounded", 44};
const ControlSpec kLeft{"◀", kSteerPlate, "circle", 120};
const ControlSpec kRight{"▶", kSteerPlate, "circle", 120};

// A held control: an invisible press area with the PointerHandler, whose first child is the
// picture the pedal handlers scale.
engine::PointerHandler& MakeControl(const char* name, engine::Transform& layout, const ui::Place& place, const ControlSpec& spec) {
    auto& area = ui::MakeImage(name, layout, place, kHitArea);
    auto& picture = ui::MakeImage("Picture", area.transform(), ui::Fill(), spec.color, spec.sprite);
    ui::MakeText("Label", picture.transform(), ui::Fill(), spec.label, spec.fontSize, col::kWhite);
    return area.gameObject().AddComponent<engine::PointerHandler>();
}

ui::Place Shifted(ui::Place p, float dx) {
    p.position.x += dx;
    return p;
}

struct Layout {
    engine::Transform* root = nullptr;
    engine::PointerHandler *up = nullptr, *down = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
    engine::Joystick* stick = nullptr;
    engine::Transform *stickLeft = nullptr, *stickRight = nullptr;  // the stick's arrows
};

// The three pedals as a block, the accelerator on the outer side: `side` 1 at the right edge,
// -1 at the left edge, 0 around the bottom centre.
void Pedals(Layout& l, float side) {
    auto& t = *l.root;
    if (side == 0.0f) {
        // Above the bottom banner (100 reference pixels at the bottom centre), which a level shows.
        l.up = &MakeControl("Accelerator", t, Shifted(ui::Corner({0.5f, 0}, {240, 340}, {0, 124}), 170), kGas);
        l.down = &MakeControl("Reverse", t, Shifted(ui::Corner({0.5f, 0}, {210, 190}, {0, 124}), -150), kReverse);
        l.brake = &MakeControl("Brake", t, Shifted(ui::Corner({0.5f, 0}, {210, 130}, {0, 334}), -150), kBrakeSpec);
        return;
    }
    const glm::vec2 edge{side > 0 ? 1.0f : 0.0f, 0.0f};
    l.up = &MakeControl("Accelerator", t, ui::Corner(edge, {240, 340}, {70, 60}), kGas);
    l.down = &MakeControl("Reverse", t, ui::Corner(edge, {210, 190}, {350, 60}), kReverse);
    l.brake = &MakeControl("Brake", t, ui::Corner(edge, {210, 130}, {350, 270}), kBrakeSpec);
}

void SteerButtons(Layout& l, glm::vec2 leftAt, glm::vec2 leftMargin, glm::vec2 rightAt, glm::vec2 rightMargin) {
    l.left = &MakeControl("SteerLeft", *l.root, ui::Corner(leftAt, {250, 250}, leftMargin), kLeft);
    l.right = &MakeControl("SteerRight", *l.root, ui::Corner(rightAt, {250, 250}, rightMargin), kRight);
}

// A stick at the bottom-left whose arrows (the layout's left and right controls) light up as it
// leans; they are pictures only, the stick takes the thumb.
void Stick(Layout& l) {
    auto& base = ui::MakeImage("Joystick", *l.root, ui::Corner({0, 0}, {400, 400}, {70, 50}), kSteerPlate, "circle");
    auto& stick = base.gameObject().AddComponent<engine::Joystick>();
    stick.deadZone = 0.08f;
    for (auto [name, x, label] : {std::tuple{"SteerLeft", 0.14f, "◀"}, std::tuple{"SteerRight", 0.86f, "▶"}}) {
        auto& arrow = ui::MakeRect(name, base.transform(), ui::At({x, 0.5f}, {90, 90}));
        ui::MakeText("Picture", arrow.transform(), ui::Fill(), label, 72, col::kWhite);
        (std::string(name) == "SteerLeft" ? l.stickLeft : l.stickRight) = &arrow.transform();
    }
    auto& handle = ui::MakeImage("Handle", base.transform(), ui::At({0.5f, 0.5f}, {170, 170}), col::kWhite, "circle");
    handle.raycastTarget = false;
    stick.handleRect = &engine::RectTransform::Of(handle.gameObject());
    l.stick = &stick;
}

// The controls of layout `i` under `root`, not yet bound to anything.
Layout BuildLayout(int i, engine::Transform& root) {
    Layout l{&root};
    switch (i) {
        case 0:
            SteerButtons(l, {0, 0}, {70, 60}, {0, 0}, {350, 60});
            Pedals(l, 1.0f);
            break;
        case 1:
            Stick(l);
            Pedals(l, 1.0f);
            break;
        case 2:
            SteerButtons(l, {0, 0}, {70, 60}, {1, 0}, {70, 60});
            Pedals(l, 0.0f);
            break;
        default:
            Pedals(l, -1.0f);
            SteerButtons(l, {1, 0}, {350, 60}, {1, 0}, {70, 60});
            break;
    }
    return l;
}

}  // namespace

engine::GameObject& BuildControlLayouts(IngameManager& m, engine::Transform* parent) {
    auto& canvas = ui::MakeCanvas("obj_uiControll", parent, ui::Layer::Controls);
    canvas.SetActive(false);
    auto& input = canvas.AddComponent<ControlInput>();
    input.manager = &m;
    input.group = &canvas.AddComponent<engine::CanvasGroup>();
    m.obj_uiControll = &canvas;
    m.controll_options.clear();
    m.controls_up.clear();
    m.controls_down.clear();
    m.controls_phanh.clear();
    m.controls_left.clear();
    m.controls_right.clear();

    for (int i = 0; i < kControlLayoutCount; ++i) {
        auto& root = ui::MakeRect("Layout" + std::to_string(i), canvas.transform(), ui::Fill(), false);
        Layout l = BuildLayout(i, root.transform());
        for (engine::Selectable* t : {static_cast<engine::Selectable*>(l.up), static_cast<engine::Selectable*>(l.down),
                                      static_cast<engine::Selectable*>(l.brake), static_cast<engine::Selectable*>(l.left),
                                      static_cast<engine::Selectable*>(l.right), static_cast<engine::Selectable*>(l.stick)}) {
            if (t) input.touchables.emplace_back(t);
        }
        if (l.stick) {
            input.joystick = l.stick;
            m.controls_left.emplace_back(l.stickLeft);
            m.controls_right.emplace_back(l.stickRight);
        }
        m.controll_options.emplace_back(&root);
        m.controls_up.emplace_back(&l.up->transform());
        m.controls_down.emplace_back(&l.down->transform());
        m.controls_phanh.emplace_back(&l.brake->transform());
        ui::OnHold(*l.up, m, &IngameManager::StartDragCarAccelerator_up, &IngameManager::EndDragCarAccelerator_up);
        ui::OnHold(*l.down, m, &IngameManager::StartDragCarAccelerator_down, &IngameManager::EndDragCarAccelerator_down);
        // The brake holds the car back as the reverse pedal does (negative throttle brakes a car
        // rolling forward); only the reverse pedal's picture answers, as both share its handlers.
        ui::OnHold(*l.brake, m, &IngameManager::StartDragCarAccelerator_down, &IngameManager::EndDragCarAccelerator_down);
        l.brake->tintTransition = true;
        if (l.left) {
            m.controls_left.emplace_back(&l.left->transform());
            m.controls_right.emplace_back(&l.right->transform());
            ui::OnHold(*l.left, m, &IngameManager::StartDragCarAccelerator_left, &IngameManager::EndDragCarAccelerator_left);
            ui::OnHold(*l.right, m, &IngameManager::StartDragCarAccelerator_right, &IngameManager::EndDragCarAccelerator_right);
            input.steerButtons.push_back({l.left, l.right});
        }
    }
    canvas.SetActive(true);
    return canvas;
}

engine::GameObject& BuildControlPicture(int scheme, engine::Transform& parent, float scale) {
    auto& frame = ui::MakeRect("Layout" + std::to_string(scheme), parent, ui::At({0.5f, 0.5f}, {1920, 1080}));
    frame.transform().localScale = glm::vec3(scale, scale, 1.0f);
    auto& group = frame.AddComponent<engine::CanvasGroup>();  // a picture: it takes no presses and feeds no axis
    group.interactable = false;
    group.blocksRaycasts = false;
    Layout l = BuildLayout(scheme, frame.transform());
    if (l.stick) l.stick->SetEnabled(false);
    return frame;
}

}  // namespace starlap
