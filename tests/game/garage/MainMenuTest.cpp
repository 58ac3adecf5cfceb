// The main menu's shop: buying cars with gold or watched ads, colours, the affordable-car
// notices, rewarded gold, the daily gift and its countdown.
#include "engine/core/Input.h"
#include "game/ads/AdsSDK.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/ui/UiBuild.h"
#include "garage/GarageRig.h"

using namespace starlap;
using gametest::GarageRig;
using gametest::kDaily;
using gametest::kMenu;

namespace {

class MainMenuTest : public GarageRig {
protected:
    // The menu with car 1 on view, not owned.
    ::testing::AssertionResult OnLockedCar(int gold, int adsWatched) {
        player().gold = gold;
        player().adsWatchedToBuyCar = adsWatched;
        if (auto r = HomeOnMenu(); !r) return r;
        return ClickMenu("obj_homePanel/btn_nextCar");
    }
    void PricesForCar1(int gold, int ads) {
        menu().goldToBuyCar[1] = gold;
        menu().adsToBuyCar[1] = ads;
    }
    // The menu with car 1 on view at these prices, stepped to as the player does.
    ::testing::AssertionResult OnLockedCar(int gold, int adsWatched, int priceGold, int priceAds) {
        player().gold = gold;
        player().adsWatchedToBuyCar = adsWatched;
        if (auto r = HomeOnMenu(); !r) return r;
        PricesForCar1(priceGold, priceAds);
        return ClickMenu("obj_homePanel/btn_nextCar");
    }
    // Clears the effects channel, so the next effect played can be told.
    void ForgetEfx() { SoundManager::ins->efxSound->SetClip(nullptr); }
    const char* LastEfx() {
        const auto& clip = SoundManager::ins->efxSound->clip();
        if (!clip) return "nothing";
        if (clip == SoundManager::ins->UIInvalid.Clip) return "UIInvalid";
        if (clip == SoundManager::ins->UIClick.Clip) return "UIClick";
        if (clip == SoundManager::ins->cashOut.Clip) return "cashOut";
        return "another sound";
    }
};

TEST_F(MainMenuTest, TheGameHasTheSoundsThisTestTellsApart) {
    const auto& sm = *SoundManager::ins;
    ASSERT_TRUE(sm.UIInvalid.Clip && sm.UIClick.Clip && sm.cashOut.Clip);
    EXPECT_NE(sm.UIInvalid.Clip, sm.UIClick.Clip);
    EXPECT_NE(sm.UIInvalid.Clip, sm.cashOut.Clip);
}

// UNLOCK shows before it is pressed whether the car can be paid for: faint when neither the gold
// nor the ads are there, each price the player is short of in the warning colour. Pressed, a car
// that cannot be paid for says so with the invalid sound and the notice.
TEST_F(MainMenuTest, UnlockShowsWhetherTheCarCanBePaidForAndOffersGoldFirstThenWatchedAdsThenTheAdsNotice) {
    const glm::vec4 kFine = ui::color::kWhite, kShort = ui::color::kStop;
    struct Row {
        const char* what;
        int gold, ads;
        bool goldVariant, adsVariant, adsNotice;
        glm::vec4 goldPrice, adsPrice;
    };
    for (Row r : {Row{"1000 gold for a 1200-gold car, 3 of 3 ads", 1000, 3, false, true, false, kShort, kFine},
                  {"1200 gold and 3 of 3 ads", 1200, 3, true, false, false, kFine, kFine},
                  {"1200 gold and 2 of 3 ads", 1200, 2, true, false, false, kFine, kShort},
                  {"1000 gold and 2 of 3 ads", 1000, 2, false, false, true, kShort, kShort}}) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(OnLockedCar(r.gold, r.ads, 1200, 3));
        const bool payable = r.goldVariant || r.adsVariant;
        EXPECT_EQ(menu().txt_goldUnlockCar->color, r.goldPrice);
        EXPECT_EQ(menu().txt_adsUnlockCar->color, r.adsPrice);
        EXPECT_FLOAT_EQ(menu().grp_buyCar->alpha(), payable ? 1.0f : CanvasMainMenu::kUnaffordableAlpha);
        EXPECT_TRUE(menu().grp_buyCar->GetComponent<engine::Button>()->IsInteractable()) << "pressable, to say why";
        ForgetEfx();
        ASSERT_TRUE(ClickMenu("obj_homePanel/obj_lockPanel/btn_buyCar"));
        EXPECT_STREQ(LastEfx(), payable ? "UIClick" : "UIInvalid");
        EXPECT_EQ(Shown(menu().obj_ramfdNoti), r.goldVariant || r.adsVariant);
        EXPECT_EQ(Shown(menu().txt_goldRamfd->gameObject()), r.goldVariant);
        EXPECT_EQ(Shown(menu().txt_adsRamfd->gameObject()), r.adsVariant);
        EXPECT_EQ(Shown(menu().obj_adsNoti), r.adsNotice);
        if (r.goldVariant) {
            EXPECT_EQ(Text(menu().txt_goldRamfd), "1200");
        }
        if (r.adsVariant) {
            EXPECT_EQ(Text(menu().txt_adsRamfd), "3/3");
        }
    }
}

TEST_F(MainMenuTest, BuyingWithGoldUnlocksTheCarForPlay) {
    ASSERT_TRUE(OnLockedCar(1300, 0));
    PricesForCar1(1200, 5);
    ASSERT_TRUE(ClickMenu("obj_homePanel/obj_lockPanel/btn_buyCar"));
    ASSERT_TRUE(ClickMenu("obj_ramfdNoti/Panel/txt_goldRamfd/btn_confirmBuyByGold"));
    EXPECT_TRUE(player().carStatus[1]);
    EXPECT_EQ(player().idSkin, 1);
    EXPECT_EQ(player().gold, 100);
    EXPECT_EQ(player().carColorStatus[1].colors[player().colorCar[1]], 1) << "it comes with its paint";
    EXPECT_EQ(Text(menu().txt_gold), "100");
    EXPECT_FALSE(Shown(menu().obj_lockPanel));
    EXPECT_FALSE(Shown(menu().obj_ramfdNoti));
    EXPECT_TRUE(menu().btn_play->IsInteractable());
}

TEST_F(MainMenuTest, UnlockingWithAdsSpendsOnlyTheCarsAdsAndNoGold) {
    ASSERT_TRUE(OnLockedCar(100, 7));
    PricesForCar1(1200, 5);
    ASSERT_TRUE(ClickMenu("obj_homePanel/obj_lockPanel/btn_buyCar"));
    ASSERT_TRUE(ClickMenu("obj_ramfdNoti/Panel/txt_adsRamfd/btn_confirmBuyByAds"));
    EXPECT_TRUE(player().carStatus[1]);
    EXPECT_EQ(player().adsWatchedToBuyCar, 2) << "ads beyond the price stay for the next car";
    EXPECT_EQ(player().gold, 100);
}

TEST_F(MainMenuTest, RewardedAdsCountTowardTheCarAndPayGold) {
    AdsSDK::ins->isMkt = true;  // rewarded requests grant at once
    ASSERT_TRUE(OnLockedCar(0, 0));
    ASSERT_TRUE(ClickMenu("obj_homePanel/obj_lockPanel/btn_buyCar"));
    ASSERT_TRUE(Shown(menu().obj_adsNoti));
    ASSERT_TRUE(ClickMenu("obj_adsNoti/Panel/btn_watchAdsToBuyCar"));
    EXPECT_EQ(player().adsWatchedToBuyCar, 1);
    EXPECT_FALSE(Shown(menu().obj_adsNoti));
    EXPECT_EQ(Text(menu().txt_adsUnlockCar), "1/" + std::to_string(menu().adsToBuyCar[1]));
    ASSERT_TRUE(ClickMenu("btn_watchAdsGetMoney"));
    EXPECT_EQ(player().gold, menu().adsGold);
    EXPECT_EQ(Text(menu().txt_gold), std::to_string(menu().adsGold));
}

TEST_F(MainMenuTest, RewardedAdsAreAskedForByPlacementAndPayNothingWithoutAnAd) {
    ASSERT_TRUE(OnLockedCar(0, 0));  // scripted networks: no ad is loaded
    ASSERT_TRUE(ClickMenu("obj_homePanel/obj_lockPanel/btn_watchAdsToBuyCar"));
    ASSERT_TRUE(ClickMenu("btn_watchAdsGetMoney"));
    rig.Frames(2);
    std::vector<std::string> placements;
    for (const auto& e : rig.h.analytics->analytics().EventsSince(0)) {
        if (e.name != "reward_click") continue;
        for (const auto& param : e.params) {
            if (param.name == "placement") placements.push_back(std::get<std::string>(param.value));
        }
    }
    EXPECT_EQ(placements, (std::vector<std::string>{"reward_buy_car", "reward_get_money"}));
    EXPECT_EQ(player().adsWatchedToBuyCar, 0);
    EXPECT_EQ(player().gold, 0);
}

TEST_F(MainMenuTest, AColourBoughtWithTheLastGoldIsNeverChargedAgain) {
    player().gold = 250;
    ASSERT_TRUE(HomeOnMenu());
    menu().colorPrice = 250;
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/Button_color3/img_button"));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/obj_btnBuyColor"));
    EXPECT_EQ(player().gold, 0);
    EXPECT_EQ(player().carColorStatus[0].colors[3], 1);
    EXPECT_EQ(player().colorCar[0], 3);
    EXPECT_EQ(GameManager::ins->_carMaterials[0]->GetColor(Constant::_Car_Color), GameManager::ins->carColors[3]);
    EXPECT_FALSE(Shown(menu().obj_btnBuyColor)) << "nothing left to buy for this colour";
    EXPECT_TRUE(Shown(menu().button_Colors[3]->obj_selecting));

    // Even pressed again (the handler reached directly), an owned colour costs nothing.
    player().gold = 500;
    menu().Btn_buyColor();
    EXPECT_EQ(player().gold, 500);
}

TEST_F(MainMenuTest, TooLittleGoldBuysNoColourButSaysSoAndAnUnownedCarCannotBePainted) {
    player().gold = 249;
    menu().colorPrice = 250;
    ASSERT_TRUE(HomeOnMenu());
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/Button_color3/img_button"));
    EXPECT_FLOAT_EQ(menu().grp_buyColor->alpha(), CanvasMainMenu::kUnaffordableAlpha) << "BUY looks out of reach";
    EXPECT_FALSE(Shown(menu().obj_notEnoughGold));
    ForgetEfx();
    ASSERT_TRUE(ClickMenu("obj_colorPanel/obj_btnBuyColor"));
    EXPECT_EQ(player().gold, 249);
    EXPECT_NE(player().carColorStatus[0].colors[3], 1);
    EXPECT_STREQ(LastEfx(), "UIInvalid");
    ASSERT_TRUE(Shown(menu().obj_notEnoughGold));
    EXPECT_EQ(Text(rig.Find(std::string(kMenu) + "obj_notEnoughGold/Text")->GetComponent<engine::Text>()), "NOT ENOUGH GOLD");
    rig.Run(CanvasMainMenu::kNoticeSeconds - 0.5);
    ASSERT_TRUE(ClickMenu("obj_colorPanel/obj_btnBuyColor"));  // a second press keeps it up its full time
    rig.Run(CanvasMainMenu::kNoticeSeconds - 0.5);
    EXPECT_TRUE(Shown(menu().obj_notEnoughGold));
    rig.Run(1.0);
    EXPECT_FALSE(Shown(menu().obj_notEnoughGold)) << "a short notice";

    // One more gold and BUY is in reach.
    AdsSDK::ins->isMkt = true;  // rewarded requests grant at once
    ASSERT_TRUE(ClickMenu("btn_watchAdsGetMoney"));
    EXPECT_FLOAT_EQ(menu().grp_buyColor->alpha(), 1.0f);
    ForgetEfx();
    ASSERT_TRUE(ClickMenu("obj_colorPanel/obj_btnBuyColor"));
    EXPECT_STREQ(LastEfx(), "cashOut");
    EXPECT_FALSE(Shown(menu().obj_notEnoughGold));

    ASSERT_TRUE(ClickMenu("btn_tabHome"));
    ASSERT_TRUE(ClickMenu("obj_homePanel/btn_nextCar"));
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    EXPECT_FALSE(Shown(menu().obj_colorPanel)) << "car 1 is not owned";
    EXPECT_TRUE(Shown(menu().obj_homePanel));
}

TEST_F(MainMenuTest, AffordableNoticesNameOtherCarsTheGoldCanBuy) {
    struct Row {
        const char* what;
        int gold;
        std::vector<bool> owned;
        int onView;
        bool shown;
    };
    // Prices in this test: car 1 1000, car 2 2000, car 3 3000, car 4 4000.
    for (Row r : {Row{"nothing affordable", 999, {true, false, false, false, false}, 0, false},
                  {"car 1 affordable", 1000, {true, false, false, false, false}, 0, true},
                  {"car 1 affordable while unaffordable car 3 is on view", 1000, {true, false, false, false, false}, 3, true},
                  {"only the car on view affordable", 1000, {true, false, false, false, false}, 1, false},
                  {"car 1 already owned", 1500, {true, true, false, false, false}, 0, false}}) {
        SCOPED_TRACE(r.what);
        player().gold = r.gold;
        player().carStatus = r.owned;
        ASSERT_TRUE(HomeOnMenu());
        menu().goldToBuyCar = {0, 1000, 2000, 3000, 4000};
        for (int i = 0; i < r.onView; ++i) home().ViewNextCar(false);
        menu().CheckCanBuyCar();
        EXPECT_EQ(Shown(menu().obj_notiCanBuyCar_l), r.shown);
        EXPECT_EQ(Shown(menu().obj_notiCanBuyCar_r), r.shown);
    }
}

TEST_F(MainMenuTest, TheGiftCountsDownToTheNextRewardAndMovesAgainOnceItIsReady) {
    ASSERT_TRUE(HomeOnMenu());
    player().timeGetReward = now() + 3725 - 86400;  // 3725 s left
    rig.ui().OpenUI(UIID::UICMainMenu);
    EXPECT_EQ(Text(menu().txt_countDailyTime), "01:02:04");
    EXPECT_TRUE(Shown(menu().txt_countDailyTime->gameObject()));
    EXPECT_FALSE(Shown(menu().obj_imgReady));
    EXPECT_FALSE(menu().dailyGift_animator->enabled());
    rig.Run(1.02);
    EXPECT_EQ(Text(menu().txt_countDailyTime), "01:02:03");

    // A day after the claim the menu's next opening makes the next day ready, and the gift moves.
    engine::WallClock::Fake(engine::WallClock::NowUtcSeconds() + 3725);
    rig.ui().OpenUI(UIID::UICMainMenu);
    EXPECT_FALSE(player().getRewardToday);
    EXPECT_EQ(player().dayEarnDailyReward, 1);
    EXPECT_TRUE(Shown(menu().obj_imgReady));
    EXPECT_FALSE(Shown(menu().txt_countDailyTime->gameObject()));
    EXPECT_TRUE(menu().dailyGift_animator->enabled());
}

// The focus starts on PLAY: Return plays an owned car. A locked car has no PLAY to press, and
// Return never opens the map for it (the focus goes to what the panel offers instead).
TEST_F(MainMenuTest, ReturnPressesPlayOnlyForAnOwnedCar) {
    ASSERT_TRUE(HomeOnMenu());
    rig.TapKey(engine::KeyCode::RightArrow);  // car 1, not owned
    rig.TapKey(engine::KeyCode::Return);
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICLevels));

    ASSERT_TRUE(HomeOnMenu());
    rig.TapKey(engine::KeyCode::Return);
    const bool map = rig.h.rt.HasTemplate(UITemplatePath(UIID::UICLevels));
    EXPECT_EQ(rig.IsOpenedUI(UIID::UICLevels), map);
    EXPECT_EQ(rig.IsOpenedUI(UIID::UICMainMenu), !map) << "the menu stays when there is no level map to open";
}

// Play, settings and the gift leave for their screen by id; a screen this build lacks is logged
// and the menu stays.
TEST_F(MainMenuTest, TheMenusButtonsOpenTheirScreensOrLeaveTheMenuAsItWas) {
    struct Row {
        const char* button;
        UIID opens;
    };
    for (Row r : {Row{"obj_homePanel/btn_play", UIID::UICLevels}, {"btn_settings", UIID::UICSetting},
                  {"btn_dailyGift", UIID::UICDailyLogin}}) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(HomeOnMenu());
        ASSERT_TRUE(ClickMenu(r.button));
        const bool there = rig.h.rt.HasTemplate(UITemplatePath(r.opens));
        EXPECT_EQ(rig.IsOpenedUI(r.opens), there);
        EXPECT_EQ(rig.IsOpenedUI(UIID::UICMainMenu), !there);
        rig.ui().CloseUI(r.opens);
    }
}

}  // namespace
