/*
 * Builds the garage scene's object tree in one pass and turns pointer input into camera movement.
 * BuildShowroom creates the HomeManager switched off, fills its car lists, camera rig and bars,
 * and switches it on last. From then on ShowroomDrag converts pixels and wheel steps to degrees,
 * then to bar values, and writes them to the same two bars the HomeManager holds.
 */
#include "game/garage/Showroom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/core/PlayerData.h"
#include "game/core/SceneStage.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/garage/HomeManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace {

// The look of the showroom: where the cars stand and where the camera orbits.
constexpr float kTurntableTop = 0.3f;         // m, the platform's upper face
// The pivot lies 0.85 - 0.3 = 0.55 m above the platform's upper face, so the camera looks at a
// point above the ground the car stands on.
constexpr float kPivotHeight = 0.85f;         // m, the point the camera orbits and looks at
constexpr float kCarYawDegrees = -35.0f;      // the car shows its front and one side
constexpr float kShowroomYawDegrees = 180.0f; // the camera looks at the garage wall
constexpr float kCameraFieldOfView = 54.0f;

// The track's object carries the Scrollbar and the handle is its child. The handle takes no
// raycasts, so a press over it is left for the track.
engine::Scrollbar& MakeBar(const char* name, engine::Transform& parent, const ui::Place& place,
                           engine::SlideDirection direction) {
    auto& track = ui::MakeImage(name, parent, place, ui::color::kShade, "rounded");
    auto& bar = track.gameObject().AddComponent<engine::Scrollbar>();
    bar.direction = direction;
    const bool vertical = engine::SlideAxis(direction) == 1;
    auto& handle = ui::MakeImage("Handle", track.transform(), ui::Fill(), ui::color::kSoft, "rounded");
    handle.raycastTarget = false;
    auto& hr = engine::RectTransform::Of(handle.gameObject());
    hr.anchorMin = vertical ? glm::vec2(0, 0) : glm::vec2(0, 0);
    hr.anchorMax = vertical ? glm::vec2(1, 0.2f) : glm::vec2(0.2f, 1);
    bar.handleRect = &hr;
    bar.SetSize(0.18f);
    return bar;
}

}  // namespace

// Inverts the bar-to-angle mapping, so the constants must stay those of HomeManager. A drag of 100
// pixels right is 35 degrees and moves the horizontal bar by 35 / -10000 = -0.0035; 100 pixels of
// vertical delta is 8 degrees, or 8 / 20 = 0.4 of the vertical bar. An axis without a bar is
// skipped.
void ShowroomDrag::Turn(float yawDegrees, float pitchDegrees) {
    if (horizontal) horizontal->SetValue(horizontal->value() + yawDegrees / HomeManager::kYawPerValue);
    if (vertical) vertical->SetValue(vertical->value() + pitchDegrees / HomeManager::kPitchPerValue);
}

// Dragging right pulls the car round to the right; dragging down looks from higher up.
void ShowroomDrag::OnDrag(const engine::PointerEvent& e) {
    Turn(e.delta.x * kYawDegreesPerPixel, e.delta.y * kPitchDegreesPerPixel);
}

// A delta.y of 1 is 12 degrees, a change of -0.0012 on the horizontal bar; delta.x is ignored.
void ShowroomDrag::OnScroll(glm::vec2 delta) { Turn(delta.y * kYawDegreesPerWheelStep, 0.0f); }

engine::GameObject& BuildShowroom(const Stage& stage) {
    auto* root = engine::GameObject::Create("Showroom");
    root->transform().SetLocalEulerAngles({0.0f, kShowroomYawDegrees, 0.0f});
    auto* home = engine::GameObject::Create("HomeManager", &root->transform(), false);
    auto& hm = home->AddComponent<HomeManager>();

    auto* turntable = engine::GameObject::Create("Turntable", &root->transform());
    turntable->transform().localPosition = {0.0f, kTurntableTop, 0.0f};
    turntable->transform().SetLocalEulerAngles({0.0f, kCarYawDegrees, 0.0f});
    for (int k = 0; k < PlayerData::kCarCount; ++k) {
        engine::GameObject* car = BuildCarModel(k, &turntable->transform(), false);
        if (!car) {
            engine::Log::Error("the showroom has no model of car {}", k);
            // Empty entries keep both lists indexed by car type: if car 2 has no model, car 3
            // still lands at index 3. Code that reads the lists has to allow for an empty entry.
            hm.cars.emplace_back();
            hm.carControllers.emplace_back();
            continue;
        }
        hm.cars.emplace_back(car);
        hm.carControllers.emplace_back(car->GetComponent<CarController>());
    }

    auto* holder = engine::GameObject::Create("CameraHolder", &root->transform());
    holder->transform().localPosition = {0.0f, kPivotHeight, 0.0f};
    hm.cameraHolder = &holder->transform();
    if (stage.camera) {
        auto& cam = stage.camera->transform();
        // As a child of the holder, the camera orbits the pivot at 6 units when the holder turns.
        // Without a stage camera, camera_trans stays unset.
        cam.SetParent(&holder->transform(), false);
        cam.localPosition = {0.0f, 0.0f, -6.0f};
        cam.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // faces the pivot
        if (auto* c = stage.camera->GetComponent<engine::Camera>()) c->fieldOfView = kCameraFieldOfView;
        hm.camera_trans = &cam;
    }

    // The controls over the car, below every screen: the drag area and the two bars.
    auto& canvas = ui::MakeCanvas("ShowroomControls", nullptr, ui::Layer::Controls);
    // Fully transparent: it fills the canvas to receive drags and wheel turns, not to be seen.
    auto& area = ui::MakeImage("DragArea", canvas.transform(), ui::Fill(), glm::vec4(0.0f));
    auto& drag = area.gameObject().AddComponent<ShowroomDrag>();
    hm.verticalScrollBar = &MakeBar("verticalScrollBar", canvas.transform(), ui::Corner({1.0f, 0.5f}, {22, 420}, {18, 0}),
                                    engine::SlideDirection::BottomToTop);
    hm.hozironalScrollBar = &MakeBar("hozironalScrollBar", canvas.transform(),
                                     ui::Corner({0.5f, 0.0f}, {560, 22}, {0, 18}), engine::SlideDirection::LeftToRight);
    drag.horizontal = hm.hozironalScrollBar;
    drag.vertical = hm.verticalScrollBar;
    // Must stay last, so that the HomeManager becomes active with its lists, rig and bars already
    // filled.
    home->SetActive(true);
    return *root;
}

}  // namespace starlap
