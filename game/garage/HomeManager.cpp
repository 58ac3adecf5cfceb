/*
 * Runs the garage scene: which car is on view, which colour it wears, and which screen opens on
 * arrival. Start takes the car from the player's record and picks the screen; after that
 * ViewNextCar and PickColor change the view and write back to the record only what the player
 * owns. indexCar is the state they share, and the menu's Play button and lock panel are kept in
 * step with it. The shared car materials in GameManager carry the chosen colours beyond this
 * scene's models.
 */
#include "game/garage/HomeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/garage/CanvasMainMenu.h"
#include "game/garage/RewardClock.h"
#include "game/garage/DailyCalendar.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/ReplayTape.h"
#include "game/ui/CanvasLevels.h"
#include "game/ui/UIManager.h"

namespace starlap {

namespace {

bool IsColorIndex(const GameManager& gm, int index) {
    return index >= 0 && index < static_cast<int>(gm.carColors.size());
}

}  // namespace

void HomeManager::Awake() { ins = this; }

void HomeManager::Start() {
    if (!GameManager::ins) {
        // Started without the boot: boot first, which comes back here.
        engine::Runtime::Current().LoadScene(Constant::SCENE_LOADING);
        // Leaves before the lines below dereference UIManager and DataManager.
        return;
    }
    auto& um = *UIManager::ins;
    if (um.IsOpenedUI(UIID::UICGamePlay)) um.CloseUI(UIID::UICGamePlay);
    PlayerData& p = *DataManager::ins->playerData;
    const int count = static_cast<int>(cars.size());
    indexCar = p.idSkin;
    // Only the view falls back: with five cars, an idSkin of 7 shows car 0 while the record still
    // holds 7.
    if (count > 0 && (indexCar < 0 || indexCar >= count)) {
        engine::Log::Warning("the record's idSkin {} is no car; showing car 0", p.idSkin);
        indexCar = 0;
    }
    // Each owned car's worn colour is marked as owned, so PickColor doesn't offer it for sale.
    for (int k = 0; k < static_cast<int>(p.carStatus.size()); ++k) {
        if (p.carStatus[k]) OwnWornColor(p, k);
    }
    canvasMainMenu = um.GetUI<CanvasMainMenu>(UIID::UICMainMenu);
    // Back from watching a kept run: the map it was chosen on, at the level watched.
    const bool watched = ReplayLaunch::watching != RunSource::None;
    // `watched` is taken before this call, so the choice of screen below rests on the state the
    // scene was entered with.
    ReplayLaunch::EndWatch();
    if (watched) {
        if (auto* map = um.GetUI<CanvasLevels>(UIID::UICLevels)) map->openOn = p.level;
        um.OpenUI(UIID::UICLevels);
    } else if (DailyCalendar::Remaining(p, RewardClock::Now()) <= 0) {
        um.OpenUI(UIID::UICDailyLogin);
    } else {
        um.OpenUI(UIID::UICMainMenu);
    }
    // A lock panel left up by browsing an unowned car would otherwise still cover the menu.
    if (canvasMainMenu && canvasMainMenu->obj_lockPanel) canvasMainMenu->obj_lockPanel->SetActive(false);
    // The menu outlives the scene: Play follows the car on view now, not the one of the last visit.
    if (canvasMainMenu && canvasMainMenu->btn_play) {
        canvasMainMenu->btn_play->interactable = indexCar < static_cast<int>(p.carStatus.size()) && p.carStatus[indexCar];
    }
    ShowCarOnView();
}

void HomeManager::OnDestroy() {
    // Cleared only if it still points here, so a newer instance that has set `ins` in its Awake
    // keeps it.
    if (ins == this) ins = nullptr;
    UIManager* um = UIManager::ins.Get();
    if (!um) return;
    for (UIID id : {UIID::UICDailyLogin, UIID::UICMainMenu}) {
        // The base close only: the daily screen's own close would open the menu again.
        if (um->IsOpenedUI(id)) um->GetUI(id).UICanvas::Close();
    }
}

void HomeManager::LateUpdate() {
    // The bars hold the camera's state: the angles are set afresh from their values each time, not
    // added up. The vertical bar tilts about x and the horizontal one turns about y; a missing bar
    // counts as 0.
    if (!cameraHolder) return;
    const float v = verticalScrollBar ? verticalScrollBar->value() : 0.0f;
    const float h = hozironalScrollBar ? hozironalScrollBar->value() : 0.0f;
    cameraHolder->SetLocalEulerAngles({v * kPitchPerValue, h * kYawPerValue, 0.0f});
}

void HomeManager::ShowCarOnView() {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        // If indexCar lies outside the list, no car is shown.
        if (cars[i]) cars[i]->SetActive(i == indexCar);
    }
}

void HomeManager::ViewNextCar(bool left) {
    const int n = static_cast<int>(cars.size());
    if (n == 0) return;
    // Adding n - 1 instead of subtracting 1 keeps the left side of % from going negative: with
    // five cars, left from 0 gives 4 and right from 4 gives 0.
    indexCar = left ? (indexCar + n - 1) % n : (indexCar + 1) % n;
    auto* menu = canvasMainMenu.Get();
    if (menu) menu->CheckCanBuyCar();
    ShowCarOnView();
    PlayerData& p = *DataManager::ins->playerData;
    // A car beyond the end of carStatus counts as not owned.
    const bool owned = indexCar < static_cast<int>(p.carStatus.size()) && p.carStatus[indexCar];
    if (!menu) return;
    if (owned) {
        if (menu->btn_play) menu->btn_play->interactable = true;
        // Written for owned cars only, so browsing past a locked car leaves the last owned one in
        // the record for the next visit.
        p.idSkin = indexCar;
        if (menu->obj_lockPanel) menu->obj_lockPanel->SetActive(false);
    } else {
        if (menu->obj_lockPanel) menu->obj_lockPanel->SetActive(true);
        menu->ShowLockInfoCar();
        if (menu->btn_play) menu->btn_play->interactable = false;
    }
    menu->ShowCarName();
}

void HomeManager::PickColor(int index) {
    auto& gm = *GameManager::ins;
    if (!IsColorIndex(gm, index)) {
        engine::Log::Warning("PickColor: {} is no colour index", index);
        return;
    }
    const glm::vec4 color = gm.carColors[index];
    // The preview goes on the model's own copy of its paint, so the shared paint (the one the
    // levels show) keeps the chosen colour.
    if (indexCar < static_cast<int>(carControllers.size()) && carControllers[indexCar]) {
        auto& car = *carControllers[indexCar];
        if (auto* r = car._render.Get(); r && car.indexMatCar >= 0 &&
                                         car.indexMatCar < static_cast<int>(r->sharedMaterials.size())) {
            auto& slot = r->sharedMaterials[car.indexMatCar];
            // The copy is made only while the slot still points at the shared material. Later
            // picks find the model's own copy there and just recolour it.
            if (slot && indexCar < static_cast<int>(gm._carMaterials.size()) && slot == gm._carMaterials[indexCar]) {
                slot = std::make_shared<engine::Material>(*slot);
            }
            if (slot) slot->SetColor(Constant::_Car_Color, color);
        }
    }
    // Set before the ownership test, so it also names a colour that is only being previewed.
    currentIndexColor = index;
    PlayerData& p = *DataManager::ins->playerData;
    auto* menu = canvasMainMenu.Get();
    const bool owned = p.carColorStatus[indexCar].colors[index] == 1;
    // An unowned colour stops here: the model shows it and the buy button appears, but the record
    // and the shared paint stay as they were.
    if (!owned) {
        if (menu && menu->obj_btnBuyColor) menu->obj_btnBuyColor->SetActive(true);
        return;
    }
    // The record changes before UpdateColorStatus runs, so the menu refreshes against the new
    // choice.
    p.colorCar[indexCar] = index;
    if (menu) {
        menu->UpdateColorStatus();
        if (menu->obj_btnBuyColor) menu->obj_btnBuyColor->SetActive(false);
    }
    // The model may be wearing its own copy by now, so the shared paint has to be given the colour
    // separately.
    if (indexCar < static_cast<int>(gm._carMaterials.size()) && gm._carMaterials[indexCar]) {
        gm._carMaterials[indexCar]->SetColor(Constant::_Car_Color, color);
    }
}

void HomeManager::OwnWornColor(PlayerData& p, int car) {
    // Cars or colours outside the record's lists are skipped silently, and marking a colour twice
    // changes nothing.
    if (car < 0 || car >= static_cast<int>(p.colorCar.size()) || car >= static_cast<int>(p.carColorStatus.size())) return;
    auto& colors = p.carColorStatus[car].colors;
    const int worn = p.colorCar[car];
    if (worn >= 0 && worn < static_cast<int>(colors.size())) colors[worn] = 1;
}

void HomeManager::ApplyStoredColors(const PlayerData& p, GameManager& gm) {
    // The two lists may differ in length, so only cars present in both are painted. A missing
    // material or a stored index that is no colour leaves that car's paint alone.
    const std::size_t n = std::min(p.colorCar.size(), gm._carMaterials.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (!gm._carMaterials[k] || !IsColorIndex(gm, p.colorCar[k])) continue;
        gm._carMaterials[k]->SetColor(Constant::_Car_Color, gm.carColors[p.colorCar[k]]);
    }
}

}  // namespace starlap
