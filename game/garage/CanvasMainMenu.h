// The home scene's main screen over the showroom, and the shop: the gold, stepping through the
// cars, Play (the level map), settings, the daily gift with its countdown, the paint panel with
// its twelve swatches, and buying a car with gold or with watched rewarded ads. Opening it is the
// moment the daily calendar moves on.
//
// The template is built in CanvasMainMenuLayout.cpp; this file is the behaviour.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

#include <string>
#include <vector>

namespace starlap {

// One paint swatch.
class Button_color : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_lock;       // shown while the colour is not owned
    engine::Ref<engine::Image> img_button;          // the swatch
    engine::Ref<engine::GameObject> obj_selecting;  // the chosen colour's ring
};

class CanvasMainMenu : public UICanvas {
public:
    // Where the showroom camera sits while the menu opens, and how it slides for the paint panel.
    static constexpr float kHorizontalBarAtOpen = 0.5039014f;
    static constexpr float kVerticalBarAtOpen = 0.691421f;
    static constexpr float kCameraDistance = 6.0f;
    static constexpr float kCameraPaintShift = 1.0f;
    static constexpr float kCameraSlideSeconds = 0.5f;
    // How long the "not enough gold" notice stays, and how faint a purchase looks that the
    // player cannot pay for (it stays pressable, to say why).
    static constexpr float kNoticeSeconds = 2.0f;
    static constexpr float kUnaffordableAlpha = 0.45f;

    engine::Ref<engine::GameObject> obj_colorPanel;
    engine::Ref<engine::GameObject> obj_homePanel;
    std::vector<std::string> prite_btnPickColor;  // swatch sprite per colour index
    std::vector<engine::Ref<Button_color>> button_Colors;
    engine::Ref<engine::GameObject> obj_lockPanel;
    engine::Ref<engine::Text> txt_gold;
    engine::Ref<engine::Text> txt_adsUnlockCar;
    engine::Ref<engine::Text> txt_goldUnlockCar;
    engine::Ref<engine::GameObject> obj_btnBuyColor;
    engine::Ref<engine::GameObject> obj_selectHome;
    engine::Ref<engine::GameObject> obj_selectPaint;
    engine::Ref<engine::GameObject> obj_adsNoti;
    engine::Ref<engine::GameObject> obj_ramfdNoti;
    engine::Ref<engine::Text> txt_goldRamfd;
    engine::Ref<engine::Text> txt_adsRamfd;
    engine::Ref<engine::Animator> dailyGift_animator;
    engine::Ref<engine::Text> txt_countDailyTime;
    engine::Ref<engine::GameObject> obj_imgReady;
    engine::Ref<engine::GameObject> obj_notiCanBuyCar_l;
    engine::Ref<engine::GameObject> obj_notiCanBuyCar_r;
    engine::Ref<engine::Button> btn_play;
    std::vector<int> goldToBuyCar;  // gold price per car type
    std::vector<int> adsToBuyCar;   // watched ads that unlock each car type
    int colorPrice = 0;             // gold per paint colour
    int adsGold = 0;                // gold for one "reward_get_money" ad
    engine::Ref<engine::Text> txt_carName;  // the name of the car on view
    engine::Ref<engine::GameObject> obj_notEnoughGold;  // the short notice of a purchase too dear
    engine::Ref<engine::CanvasGroup> grp_buyCar;        // UNLOCK, faint while the car cannot be paid for
    engine::Ref<engine::CanvasGroup> grp_buyColor;      // BUY, faint while the colour cannot be paid for

    bool colorPanelActive() const { return colorPanelActive_; }

    void Open() override;
    void Update() override;
    bool KeepsKey(engine::KeyCode key) const override;

    void Btn_Play();
    void Btn_ViewNextCar(bool left);
    void Btn_ColorCar();
    void Btn_Home();
    void Btn_PickColor(int index);
    void Btn_buyColor();
    void Btn_buyCar();
    void Btn_confirmBuyByGold();
    void Btn_confirmBuyByAds();
    void Btn_closeRamfdPanel();
    void Btn_closeAdsPanel();
    void Btn_watchAdsToBuyCar();
    void Btn_watchAdsGetMoney();
    void Btn_btnShowDailyReward();
    void Btn_openSettings();

    // Shows both affordable-car notices when some other car can be bought with the gold at hand.
    void CheckCanBuyCar();
    // The swatches' lock and chosen marks for the car on view.
    void UpdateColorStatus();
    // The lock panel's gold price and ads progress of the car on view.
    void ShowLockInfoCar();
    void ShowCarName();
    // Whether UNLOCK and BUY can be paid for: faint buttons, and each price the player cannot
    // meet in the warning colour.
    void ShowAffordability();

private:
    void ShowGold();
    void ShowDailyGift();
    void Unlocked();
    int CarOnView() const;
    void SlideCamera(float x);
    // The invalid sound and the short "not enough gold" notice for a few seconds.
    void SayNotEnoughGold();

    bool colorPanelActive_ = false;
    engine::RoutineHandle countdown_;
    engine::RoutineHandle notice_;
};

}  // namespace starlap
