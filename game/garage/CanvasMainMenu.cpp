// The main menu's behaviour: opening, the shop, the paint panel and the daily gift.
#include "game/garage/CanvasMainMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Yielders.h"
#include "game/gameplay/CarCatalog.h"
#include "game/garage/DailyCalendar.h"
#include "game/garage/GarageWidgets.h"
#include "game/garage/HomeManager.h"
#include "game/garage/RewardClock.h"
#include "game/ui/UIManager.h"

#include <initializer_list>

namespace starlap {

namespace {

using garage::Show;

// Assumes a live DataManager with a loaded record; neither pointer is checked. Callers that change
// gold or ownership do it through this reference.
PlayerData& Player() { return *DataManager::ins->playerData; }

// An index outside the list reads as 0 instead of failing. As a price, 0 is met by any balance
// that is not negative.
int Entry(const std::vector<int>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : 0;
}

void Say(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Click() { SoundManager::PlayEfxSound(SoundManager::ins->UIClick); }

// Only the alpha changes. The button stays pressable, so Btn_buyCar and Btn_buyColor must test the
// balance themselves.
void ShowPayable(const engine::Ref<engine::CanvasGroup>& group, bool payable) {
    if (group) group->SetAlpha(payable ? 1.0f : CanvasMainMenu::kUnaffordableAlpha);
}

void ColorPrice(const engine::Ref<engine::Text>& label, bool payable) {
    if (label) label->color = payable ? ui::color::kWhite : ui::color::kStop;
}

// The Ref is taken by value so that the coroutine keeps its own copy across the wait. It is tested
// afterwards because the object may be gone by then.
engine::Routine HideAfter(engine::Ref<engine::GameObject> obj, float seconds) {
    co_await Cache::GetWFS(seconds);
    if (obj) obj->SetActive(false);
}

// Opens another screen through the manager; one that is not there yet is logged and changes nothing.
bool OpenScreen(UIID id) {
    // A failed OpenUI arrives as an exception. Turning it into false lets callers keep the menu
    // open, so the player is not left without a screen.
    try {
        UIManager::ins->OpenUI(id);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning("cannot open {}: {}", UIIDName(id), e.what());
        return false;
    }
}

}  // namespace

// The car shown in the showroom may differ from the one in idSkin while the player browses.
// Without a HomeManager the worn car stands in for it.
int CanvasMainMenu::CarOnView() const { return HomeManager::ins ? HomeManager::ins->indexCar : Player().idSkin; }

void CanvasMainMenu::Open() {
    AdsManager::ins->ShowBannerInTop();
    SoundManager::PlayMusicBg(SoundManager::ins->bgMenu);
    HomeManager* home = HomeManager::ins.Get();
    if (home) {
        if (home->hozironalScrollBar) home->hozironalScrollBar->SetValue(kHorizontalBarAtOpen);
        if (home->verticalScrollBar) home->verticalScrollBar->SetValue(kVerticalBarAtOpen);
    }
    // Each opening starts on the home tab. This flag must agree with the panels shown below,
    // because KeepsKey and both tab buttons decide by it.
    colorPanelActive_ = false;
    Show(obj_selectHome, true);
    Show(obj_selectPaint, false);
    Show(obj_colorPanel, false);
    Show(obj_homePanel, true);
    Show(obj_adsNoti, false);
    Show(obj_ramfdNoti, false);
    Show(obj_notEnoughGold, false);
    // Puts x back to 0 as well, which undoes a paint shift left over from an earlier visit.
    if (home && home->camera_trans) home->camera_trans->localPosition = {0.0f, 0.0f, -kCameraDistance};
    UICanvas::Open();
    const auto& colors = GameManager::ins->carColors;
    // Stops at the shorter of the two lists. The tint has its own check, so a swatch beyond the
    // end of carColors keeps the colour it had.
    for (std::size_t i = 0; i < prite_btnPickColor.size() && i < button_Colors.size(); ++i) {
        if (!button_Colors[i] || !button_Colors[i]->img_button) continue;
        auto& img = *button_Colors[i]->img_button;
        img.sprite = prite_btnPickColor[i];
        if (i < colors.size()) img.color = colors[i];
    }
    ShowGold();
    // Must run before ShowDailyGift, which reads getRewardToday: the other way round, the gift
    // would show the state from before the calendar moved.
    DailyCalendar::Step(Player(), RewardClock::Now());
    ShowDailyGift();
    CheckCanBuyCar();
    ShowCarName();
}

void CanvasMainMenu::ShowDailyGift() {
    PlayerData& p = Player();
    // ShowDailyGift runs at each opening, so the previous countdown is stopped first; otherwise
    // two routines would write to one label.
    StopCoroutine(countdown_);
    countdown_ = {};
    if (p.getRewardToday) {
        if (dailyGift_animator) {
            dailyGift_animator->SetEnabled(false);
            // Switching the animator off can leave the box tilted in mid-wiggle. This is the
            // identity rotation, w first, and stands it upright.
            dailyGift_animator->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        const int remaining = DailyCalendar::Remaining(p, RewardClock::Now());
        if (remaining > 0) {
            countdown_ = StartCoroutine(CountdownRoutine(txt_countDailyTime, remaining));
        } else if (txt_countDailyTime) {
            txt_countDailyTime->SetText(FormatCountdown(0));  // due this very second
        }
        Show(obj_imgReady, false);
        if (txt_countDailyTime) txt_countDailyTime->gameObject().SetActive(true);
    } else {
        // The reward is ready: the gift moves again.
        if (dailyGift_animator) dailyGift_animator->SetEnabled(true);
        Show(obj_imgReady, true);
        if (txt_countDailyTime) txt_countDailyTime->gameObject().SetActive(false);
    }
}

namespace {
using engine::KeyCode;
// One of `keys` went down; the press is then spent, so the screen it may open takes none of it.
bool TakeDown(std::initializer_list<KeyCode> keys) {
    // All keys are looked at, and after a hit the whole group is spent, not just the key that went
    // down. Two keys of one direction pressed in the same frame therefore make one step.
    bool down = false;
    for (KeyCode k : keys) {
        if (engine::Input::GetKeyDown(k)) down = true;
    }
    if (down) {
        for (KeyCode k : keys) engine::Input::UseKeyDown(k);
    }
    return down;
}
}  // namespace

// Left and Right (and the pad's) browse the cars on the home panel; the other keys move the
// focus (PLAY has it first, so Return plays).
bool CanvasMainMenu::KeepsKey(KeyCode key) const {
    // While the paint panel or a purchase notice is up, the menu keeps no key, so Left and Right
    // move the focus there like the rest.
    const bool notice = (obj_ramfdNoti && obj_ramfdNoti->activeSelf()) || (obj_adsNoti && obj_adsNoti->activeSelf());
    if (colorPanelActive_ || notice) return false;
    return key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::PadLeft || key == KeyCode::PadRight ||
           key == KeyCode::PadStickLeft || key == KeyCode::PadStickRight;
}

void CanvasMainMenu::Update() {
    // A screen lying on top of the menu, or a manager holding the keys back, stops browsing.
    if (UIManager::ins->BackTopUI() != this || !UIManager::ins->KeysReachScreens()) return;
    // LeftArrow serves as a probe: it is among the kept keys, so false here can only come from the
    // early return in KeepsKey.
    if (!KeepsKey(KeyCode::LeftArrow)) return;  // a notice or the paint panel is up
    if (TakeDown({KeyCode::LeftArrow, KeyCode::PadLeft, KeyCode::PadStickLeft})) Btn_ViewNextCar(true);
    if (TakeDown({KeyCode::RightArrow, KeyCode::PadRight, KeyCode::PadStickRight})) Btn_ViewNextCar(false);
}

// Also refreshes the buy buttons and price colours, since a new balance can change them. Code that
// alters gold while the menu is up should call this, not write the label alone.
void CanvasMainMenu::ShowGold() {
    Say(txt_gold, std::to_string(Player().gold));
    ShowAffordability();
}

void CanvasMainMenu::ShowAffordability() {
    const PlayerData& p = Player();
    const int k = CarOnView();
    // Gold and ads are judged apart. With 500 gold against a price of 800, and 3 ads of 3, the
    // gold price turns to the warning colour, the ads stay white and UNLOCK is fully visible.
    const bool byGold = p.gold >= Entry(goldToBuyCar, k);
    const bool byAds = p.adsWatchedToBuyCar >= Entry(adsToBuyCar, k);
    ColorPrice(txt_goldUnlockCar, byGold);
    ColorPrice(txt_adsUnlockCar, byAds);
    ShowPayable(grp_buyCar, byGold || byAds);
    ShowPayable(grp_buyColor, p.gold >= colorPrice);
}

void CanvasMainMenu::SayNotEnoughGold() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIInvalid);
    if (!obj_notEnoughGold) return;
    // Ends the earlier hide timer. Otherwise a second press 1.5 seconds after the first would see
    // its notice vanish after half a second instead of the full two.
    StopCoroutine(notice_);
    obj_notEnoughGold->SetActive(true);
    notice_ = StartCoroutine(HideAfter(obj_notEnoughGold, kNoticeSeconds));
}

void CanvasMainMenu::ShowCarName() {
    // An index the catalog does not know gives null, and the name plate is then left blank.
    const CarSpec* car = CarCatalog::Find(CarOnView());
    Say(txt_carName, car ? car->name : std::string());
}

void CanvasMainMenu::Btn_Play() {
    // The level map is opened first and the menu closes only if that worked.
    if (!OpenScreen(UIID::UICLevels)) return;
    UICanvas::Close();
}

void CanvasMainMenu::Btn_ViewNextCar(bool left) {
    Click();
    if (HomeManager::ins) HomeManager::ins->ViewNextCar(left);
}

// Moves only the local x of the camera from wherever it is now, so a tab change in mid-slide
// carries on without a jump. Btn_ColorCar passes the paint shift and Btn_Home passes 0.
void CanvasMainMenu::SlideCamera(float x) {
    HomeManager* home = HomeManager::ins.Get();
    if (!home || !home->camera_trans) return;
    engine::Transform* cam = home->camera_trans.Get();
    engine::Tweens::To(
        *cam, [cam] { return cam->localPosition.x; }, [cam](float v) { cam->localPosition.x = v; }, x,
        kCameraSlideSeconds);
}

void CanvasMainMenu::Btn_ColorCar() {
    const int k = CarOnView();
    // Only an owned car can be painted; the others get the invalid sound and the home panel stays.
    if (!Player().carStatus[k]) {
        SoundManager::PlayEfxSound(SoundManager::ins->UIInvalid);
        return;
    }
    Click();
    // A press on the tab that is already open clicks but does not restart the slide or reset the
    // panel.
    if (colorPanelActive_) return;
    Show(obj_btnBuyColor, false);
    Show(obj_colorPanel, true);
    colorPanelActive_ = true;
    SlideCamera(kCameraPaintShift);
    Show(obj_homePanel, false);
    Show(obj_selectHome, false);
    Show(obj_selectPaint, true);
    UpdateColorStatus();
}

void CanvasMainMenu::Btn_Home() {
    Click();
    if (!colorPanelActive_) return;
    colorPanelActive_ = false;
    SlideCamera(0.0f);
    Show(obj_colorPanel, false);
    Show(obj_homePanel, true);
    Show(obj_selectHome, true);
    Show(obj_selectPaint, false);
}

void CanvasMainMenu::Btn_PickColor(int index) {
    Click();
    if (HomeManager::ins) HomeManager::ins->PickColor(index);
}

void CanvasMainMenu::UpdateColorStatus() {
    const PlayerData& p = Player();
    const int k = CarOnView();
    const auto& owned = p.carColorStatus[k].colors;
    // Bounded by both the swatches on screen and the colours in the record, so a difference in
    // length is harmless.
    for (int i = 0; i < static_cast<int>(button_Colors.size()) && i < static_cast<int>(owned.size()); ++i) {
        if (!button_Colors[i]) continue;
        Show(button_Colors[i]->obj_lock, owned[i] != 1);
        // The ring needs ownership too: a colour noted in colorCar but not owned shows its lock
        // and no ring.
        Show(button_Colors[i]->obj_selecting, p.colorCar[k] == i && owned[i] == 1);
    }
}

void CanvasMainMenu::Btn_buyColor() {
    PlayerData& p = Player();
    const int k = CarOnView();
    const int color = HomeManager::ins ? HomeManager::ins->currentIndexColor : 0;
    // A reference into the record, so setting it to 1 further down is what stores the purchase.
    auto& flag = p.carColorStatus[k].colors[color];
    if (flag == 1) {
        // Already owned: nothing to sell.
        Show(obj_btnBuyColor, false);
        return;
    }
    if (p.gold < colorPrice) {
        SayNotEnoughGold();
        return;
    }
    SoundManager::PlayEfxSound(SoundManager::ins->cashOut);
    p.gold -= colorPrice;
    // Runs after the gold is taken, because spending can put another car out of reach and its
    // notice must then go.
    CheckCanBuyCar();
    ShowGold();
    flag = 1;
    p.colorCar[k] = color;
    UpdateColorStatus();
    Show(obj_btnBuyColor, false);
    auto& gm = *GameManager::ins;
    // Only the repaint depends on these bounds. The purchase is already recorded, so a car without
    // a material still owns its new colour.
    if (k < static_cast<int>(gm._carMaterials.size()) && gm._carMaterials[k] &&
        color < static_cast<int>(gm.carColors.size())) {
        gm._carMaterials[k]->SetColor(Constant::_Car_Color, gm.carColors[color]);
    }
}

void CanvasMainMenu::CheckCanBuyCar() {
    // Both marks are cleared first and come back only if a car qualifies, so the same call also
    // removes them after gold is spent.
    Show(obj_notiCanBuyCar_l, false);
    Show(obj_notiCanBuyCar_r, false);
    const PlayerData& p = Player();
    const int onView = CarOnView();
    for (int k = 1; k < static_cast<int>(p.carStatus.size()); ++k) {
        // Skips the car on view, owned cars and those too dear; the loop starts at 1, so car 0 is
        // not considered. With 1000 gold and unowned cars at 800 and 1500, viewing the second
        // lights both arrows, while viewing the first lights neither.
        if (k == onView || p.carStatus[k] || p.gold < Entry(goldToBuyCar, k)) continue;
        Show(obj_notiCanBuyCar_l, true);
        Show(obj_notiCanBuyCar_r, true);
    }
}

// Ads read as progress, such as "2/5". The colours are refreshed along with the numbers because
// both depend on the car on view.
void CanvasMainMenu::ShowLockInfoCar() {
    const int k = CarOnView();
    Say(txt_goldUnlockCar, std::to_string(Entry(goldToBuyCar, k)));
    Say(txt_adsUnlockCar, std::to_string(Player().adsWatchedToBuyCar) + "/" + std::to_string(Entry(adsToBuyCar, k)));
    ShowAffordability();
}

// A car the player can pay for neither way says so: the invalid sound and the notice that
// offers the way to it (watching ads).
void CanvasMainMenu::Btn_buyCar() {
    const PlayerData& p = Player();
    const int k = CarOnView();
    const int price = Entry(goldToBuyCar, k);
    const int ads = Entry(adsToBuyCar, k);
    const bool payable = p.gold >= price || p.adsWatchedToBuyCar >= ads;
    SoundManager::PlayEfxSound(payable ? SoundManager::ins->UIClick : SoundManager::ins->UIInvalid);
    // Gold is tried first, so a player who could pay either way is offered the gold variant.
    if (p.gold >= price) {
        Say(txt_goldRamfd, std::to_string(price));
        // Each text carries its own confirm button as a child, so showing one and hiding the other
        // also picks which payment can be confirmed.
        if (txt_goldRamfd) txt_goldRamfd->gameObject().SetActive(true);
        if (txt_adsRamfd) txt_adsRamfd->gameObject().SetActive(false);
        Show(obj_ramfdNoti, true);
    } else if (p.adsWatchedToBuyCar >= ads) {
        Say(txt_adsRamfd, std::to_string(p.adsWatchedToBuyCar) + "/" + std::to_string(ads));
        if (txt_adsRamfd) txt_adsRamfd->gameObject().SetActive(true);
        if (txt_goldRamfd) txt_goldRamfd->gameObject().SetActive(false);
        Show(obj_ramfdNoti, true);
    } else {
        Show(obj_adsNoti, true);
    }
}

// The shared end of both ways to buy. The confirm methods take the payment before calling it, so
// the gold and the notices refreshed here already show the new balance.
void CanvasMainMenu::Unlocked() {
    PlayerData& p = Player();
    const int k = CarOnView();
    p.carStatus[k] = true;
    // A bought car becomes the worn one at once, without a separate choice.
    p.idSkin = k;
    HomeManager::OwnWornColor(p, k);
    Show(obj_lockPanel, false);
    Show(obj_ramfdNoti, false);
    ShowGold();
    SoundManager::PlayEfxSound(SoundManager::ins->cashOut);
    CheckCanBuyCar();
    if (btn_play) btn_play->interactable = true;
}

void CanvasMainMenu::Btn_confirmBuyByGold() {
    PlayerData& p = Player();
    // The balance is not tested again here. The button appears only after Btn_buyCar found enough
    // gold for the car on view.
    p.gold -= Entry(goldToBuyCar, CarOnView());
    Unlocked();
}

void CanvasMainMenu::Btn_confirmBuyByAds() {
    PlayerData& p = Player();
    // Takes only the price and keeps the surplus: 7 ads watched against a price of 5 leave 2 for
    // another car.
    p.adsWatchedToBuyCar -= Entry(adsToBuyCar, CarOnView());
    Unlocked();
}

void CanvasMainMenu::Btn_closeRamfdPanel() {
    Click();
    Show(obj_ramfdNoti, false);
}

void CanvasMainMenu::Btn_closeAdsPanel() { Show(obj_adsNoti, false); }

void CanvasMainMenu::Btn_watchAdsToBuyCar() {
    Click();
    engine::Ref<CanvasMainMenu> self = this;
    AdsManager::ins->ShowRewardedAd(
        "reward_buy_car",
        [self] {
            // Counted even if the menu no longer exists. One ad adds one to a count shared by all
            // cars and unlocks nothing by itself; the player still confirms through Btn_buyCar.
            Player().adsWatchedToBuyCar += 1;
            if (CanvasMainMenu* menu = self.Get()) {
                Show(menu->obj_adsNoti, false);
                menu->ShowLockInfoCar();
            }
        },
        nullptr);
}

void CanvasMainMenu::Btn_watchAdsGetMoney() {
    Click();
    engine::Ref<CanvasMainMenu> self = this;
    // Copied into the callback so that the gold can be paid without reading a menu that may be
    // gone.
    const int amount = adsGold;
    AdsManager::ins->ShowRewardedAd(
        "reward_get_money",
        [self, amount] {
            Player().gold += amount;
            if (CanvasMainMenu* menu = self.Get()) {
                menu->ShowGold();
                menu->CheckCanBuyCar();
            }
        },
        nullptr);
}

void CanvasMainMenu::Btn_btnShowDailyReward() {
    Click();
    // Leaves the menu open when the calendar cannot be shown, as in Btn_Play.
    if (!OpenScreen(UIID::UICDailyLogin)) return;
    UICanvas::Close();
}

void CanvasMainMenu::Btn_openSettings() {
    Click();
    if (!OpenScreen(UIID::UICSetting)) return;
    UICanvas::Close();
}

}  // namespace starlap
