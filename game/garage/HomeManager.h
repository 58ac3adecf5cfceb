// The "Home" scene's showroom: one display model per car type (all but the one on view hidden)
// and a camera rig turned by two scroll bars. It steps through the cars, previews and picks paint
// colours, and at scene start opens the daily reward (a day or more since the last claim, and
// before the first) or else the main menu. The main menu's buttons drive it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Scrollbar.h"

#include <vector>

namespace starlap {

class CanvasMainMenu;
class CarController;
class GameManager;
struct PlayerData;

class HomeManager : public engine::Component {
public:
    // The camera angles the scroll bars give: pitch = vertical x 20 degrees, yaw = horizontal x
    // -10000 degrees (so the bar spins the camera through many turns over its range).
    static constexpr float kPitchPerValue = 20.0f;
    static constexpr float kYawPerValue = -10000.0f;

    static inline engine::Ref<HomeManager> ins;

    engine::Ref<engine::Transform> cameraHolder;
    engine::Ref<engine::Scrollbar> verticalScrollBar;
    engine::Ref<engine::Scrollbar> hozironalScrollBar;
    std::vector<engine::Ref<engine::GameObject>> cars;
    std::vector<engine::Ref<CarController>> carControllers;
    int indexCar = 0;
    int currentIndexColor = 0;
    engine::Ref<engine::Transform> camera_trans;
    engine::Ref<CanvasMainMenu> canvasMainMenu;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // The garage's screens belong over the showroom: leaving the scene closes them.
    void OnDestroy() override;

    // Steps to the previous (left) or next car type, cyclically.
    void ViewNextCar(bool left);
    // Previews colour `index` on the car on view and, when that colour is owned, chooses it.
    void PickColor(int index);

    // Every car type's chosen colour onto its shared paint material (the paint the showroom and
    // the levels show). Run once the record is loaded; unknown colour indices are left alone.
    static void ApplyStoredColors(const PlayerData& p, GameManager& gm);
    // The colour an owned car wears counts as one of its owned colours, so the paint it came
    // with is never offered for sale.
    static void OwnWornColor(PlayerData& p, int car);

private:
    void ShowCarOnView();
};

}  // namespace starlap
