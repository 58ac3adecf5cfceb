// The daily calendar's behaviour: opening, claiming, tripling.
#include "game/garage/CanvasDailyLogin.h"

#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/garage/CanvasMainMenu.h"
#include "game/garage/DailyCalendar.h"
#include "game/garage/GarageWidgets.h"
#include "game/garage/RewardClock.h"
#include "game/ui/UIManager.h"

namespace starlap {

namespace {

using garage::Show;

// Both pointers are followed without a check, so DataManager::ins and its playerData must exist
// before a method here runs. The result is a reference, so writes through it go straight into the
// record.
PlayerData& Player() { return *DataManager::ins->playerData; }

}  // namespace

// The amount is worked out from baseReward on each call, not from the last reward, so calling it
// again cannot triple twice: a base of 100 gives 300 after the ad, however often Start, Open and
// Btn_x3 run it.
void btn_getDaily::ShowReward() {
    const PlayerData& p = Player();
    reward = p.x3RewardToday && id == p.dayEarnDailyReward ? baseReward * 3 : baseReward;
    const std::string text = "+" + std::to_string(reward);
    if (txt_gold) txt_gold->SetText(text);
    if (txt_gold2) txt_gold2->SetText(text);
}

void btn_getDaily::Start() { ShowReward(); }

void btn_getDaily::Btn_x3() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    // The callback holds a Ref instead of `this`, so it can find out whether the button still
    // exists when the ad pays out.
    engine::Ref<btn_getDaily> self = this;
    AdsManager::ins->ShowRewardedAd(
        "reward_x3_dailyreward",
        [self] {
            // Written before the button is looked up: the watched ad counts even if the card is
            // gone, and a later ShowReward reads it from the record.
            Player().x3RewardToday = true;
            btn_getDaily* day = self.Get();
            if (!day) return;
            day->ShowReward();
            Show(day->obj_btnX3, false);
        },
        nullptr);
}

void btn_getDaily::Btn_getReward() {
    SoundManager::PlayEfxSound(SoundManager::ins->cashIn);
    PlayerData& p = Player();
    // Open hands the record with this time to DailyCalendar::Remaining to work out the countdown.
    p.timeGetReward = RewardClock::Now();
    if (img_reward) img_reward->color = kClaimedTint;
    p.getRewardToday = true;
    Show(obj_cantGet, true);
    Show(obj_btnGet, false);
    Show(obj_btnX3, false);
    Show(obj_claimed, true);
    // `reward` already holds any tripling from ShowReward, so it is added as it stands.
    p.gold += reward;
    // More gold can bring another car within reach, so a menu that exists refreshes its notices.
    if (auto* menu = UIManager::ins->GetUI<CanvasMainMenu>(UIID::UICMainMenu)) menu->CheckCanBuyCar();
}

void CanvasDailyLogin::Open() {
    AdsManager::ins->ShowBannerInBottom();
    UICanvas::Open();
    // The calendar that opens by itself at the start of a new day comes before the main menu:
    // it moves on here too, so it offers the day it shows. It moves at most once per claim, so
    // the menu's own step after this one changes nothing.
    DailyCalendar::Step(Player(), RewardClock::Now());
    const PlayerData& p = Player();
    const int d = p.dayEarnDailyReward;
    // With day 2 current and unclaimed, only card 2 gets its claim button and the other four look
    // closed. Once claimed, all five look closed and card 2 also shows its claimed mark.
    for (auto& ref : btn_GetDailies) {
        btn_getDaily* day = ref.Get();
        if (!day) continue;
        const int k = day->id;
        if (p.getRewardToday) {
            Show(day->obj_btnX3, false);
            Show(day->obj_btnGet, false);
            Show(day->obj_cantGet, true);
            if (k == d && day->img_reward) day->img_reward->color = btn_getDaily::kClaimedTint;
        } else {
            Show(day->obj_btnX3, k == d && !p.x3RewardToday);
            Show(day->obj_btnGet, k == d);
            Show(day->obj_cantGet, k != d);
            if (k == d && day->img_reward) day->img_reward->color = day->pictureColor;
        }
        Show(day->obj_claimed, p.getRewardToday && k == d);
        day->ShowReward();
    }
    // A countdown left from an earlier opening must end first, or two routines would write to the
    // same label.
    StopCoroutine(countdown_);
    countdown_ = {};
    if (p.getRewardToday) {
        const int remaining = DailyCalendar::Remaining(p, RewardClock::Now());
        if (remaining > 0) {
            countdown_ = StartCoroutine(CountdownRoutine(txt_countDailyTime, remaining));
        } else if (txt_countDailyTime) {
            txt_countDailyTime->SetText(FormatCountdown(0));  // due this very second
        }
        if (txt_countDailyTime) txt_countDailyTime->gameObject().SetActive(true);
    } else if (txt_countDailyTime) {
        txt_countDailyTime->gameObject().SetActive(false);
    }
}

void CanvasDailyLogin::BackKey() {
    if (gameObject().activeSelf()) Close();
}

void CanvasDailyLogin::Close() {
    UICanvas::Close();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    // The menu is opened right here, after the interstitial request returns, and not from an ad
    // callback.
    UIManager::ins->OpenUI(UIID::UICMainMenu);
}

}  // namespace starlap
