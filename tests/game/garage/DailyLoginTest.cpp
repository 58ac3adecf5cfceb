// The daily calendar screen: claiming, tripling by an ad, and the calendar over several days.
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/garage/DailyCalendar.h"
#include "game/garage/GarageConfig.h"
#include "garage/GarageRig.h"

using namespace starlap;
using gametest::GarageRig;
using gametest::kDaily;
using gametest::kMenu;

namespace {

// Drives the calendar by clicking its buttons in the booted game, then compares the player record
// with what the day buttons and labels show. The tests share the rig's record and fake clock; one
// that needs an earlier claim writes it into the record before calling Home(), because the
// calendar takes its step while the scene starts. Leaving for the menu and opening the gift gives
// the calendar further chances to step, which is how the tests show that a day moves once per
// claim.
class DailyLoginTest : public GarageRig {
protected:
    std::string Day(int d, const char* part) { return std::string(kDaily) + "btn_getDaily" + std::to_string(d) + "/" + part; }
    int Reward(int d) { return GarageConfig::Shipped().dailyRewards[d]; }
    // Which day buttons show their claim button.
    std::vector<int> Claimable() {
        // Shown needs the whole parent chain active, so a closed calendar gives an empty list just
        // as a claimed day does. Check that the screen is open before reading anything into an
        // empty result.
        std::vector<int> days;
        for (int d = 0; d < DailyCalendar::kDays; ++d) {
            if (Shown(Day(d, "obj_btnGet"))) days.push_back(d);
        }
        return days;
    }
    void LeaveToTheMenuAndOpenTheGift() {
        ASSERT_TRUE(ClickDaily("btn_close"));
        ASSERT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
        ASSERT_TRUE(ClickMenu("btn_dailyGift"));
        ASSERT_TRUE(rig.IsOpenedUI(UIID::UICDailyLogin));
    }
};

TEST_F(DailyLoginTest, AClaimPaysTheDayAndClosesTheCalendarUntilTomorrow) {
    ASSERT_EQ(Claimable(), std::vector<int>{0});
    ASSERT_TRUE(ClickDaily("btn_getDaily0/obj_btnGet"));
    EXPECT_EQ(player().gold, Reward(0));
    EXPECT_TRUE(player().getRewardToday);
    // The click is followed by a frame, so the clock may have passed into the next second since
    // the claim was stamped.
    EXPECT_NEAR(player().timeGetReward, now(), 1);
    EXPECT_EQ(Claimable(), std::vector<int>{});
    EXPECT_FALSE(Shown(Day(0, "obj_btnX3")));
    EXPECT_TRUE(Shown(Day(0, "obj_cantGet")));
    EXPECT_EQ(daily().btn_GetDailies[0]->img_reward->color, btn_getDaily::kClaimedTint);
    EXPECT_FALSE(Shown(daily().txt_countDailyTime->gameObject())) << "the claim leaves the countdown as it was";

    // Opening the screen again refreshes it, and only then does the countdown appear, already one
    // second under the full 86400.
    rig.ui().OpenUI(UIID::UICDailyLogin);
    EXPECT_TRUE(Shown(daily().txt_countDailyTime->gameObject()));
    EXPECT_EQ(Text(daily().txt_countDailyTime), "23:59:59");
}

TEST_F(DailyLoginTest, ATripledRewardWaitsToBeClaimedAfterLeavingTheScreen) {
    AdsSDK::ins->isMkt = true;  // rewarded requests grant at once
    ASSERT_TRUE(ClickDaily("btn_getDaily0/obj_btnX3"));
    EXPECT_TRUE(player().x3RewardToday);
    EXPECT_EQ(Text(daily().btn_GetDailies[0]->txt_gold), "+" + std::to_string(3 * Reward(0)));
    EXPECT_FALSE(Shown(Day(0, "obj_btnX3")));

    LeaveToTheMenuAndOpenTheGift();
    EXPECT_TRUE(player().x3RewardToday) << "opening the menu before the first claim keeps the tripled reward";
    EXPECT_EQ(Claimable(), std::vector<int>{0});
    EXPECT_FALSE(Shown(Day(0, "obj_btnX3")));
    EXPECT_EQ(Text(daily().btn_GetDailies[0]->txt_gold2), "+" + std::to_string(3 * Reward(0)));
    ASSERT_TRUE(ClickDaily("btn_getDaily0/obj_btnGet"));
    // Exactly three rewards in total: the triple replaces the single reward and is not added to
    // it.
    EXPECT_EQ(player().gold, 3 * Reward(0));
}

// The calendar that opens by itself at the start of a new day offers that day at once; the menu
// and the gift after it keep the same day (one step per claim).
TEST_F(DailyLoginTest, OnANewDayTheCalendarOpensOfferingThatDayAndTheMenuKeepsIt) {
    struct Row {
        const char* what;
        int claimedDay;
        int sinceClaim;
        int next;
    };
    // 90000 s is 25 hours, past one day but short of two, so day 1 moves to 2 and day 4 wraps to
    // 0. 180000 s is 50 hours, past two days, so day 2 falls back to 0 instead of moving to 3.
    for (Row r : {Row{"the next day", 1, 90000, 2}, {"after day 4", 4, 90000, 0}, {"two days later", 2, 180000, 0}}) {
        SCOPED_TRACE(r.what);
        // Settle is content with either screen being open, so both are closed first; one left from
        // the round before could end its wait too early.
        rig.ui().CloseUI(UIID::UICDailyLogin);
        rig.ui().CloseUI(UIID::UICMainMenu);
        player().dayEarnDailyReward = r.claimedDay;
        player().getRewardToday = true;
        // Set so that the check after Home() proves the step clears it.
        player().x3RewardToday = true;
        player().timeGetReward = now() - r.sinceClaim;
        ASSERT_TRUE(Home());
        ASSERT_TRUE(rig.IsOpenedUI(UIID::UICDailyLogin));
        EXPECT_EQ(player().dayEarnDailyReward, r.next);
        EXPECT_FALSE(player().getRewardToday);
        EXPECT_FALSE(player().x3RewardToday) << "yesterday's triple is not today's";
        EXPECT_EQ(Claimable(), std::vector<int>{r.next});
        EXPECT_TRUE(Shown(Day(r.next, "obj_btnX3")));
        EXPECT_FALSE(Shown(Day(r.next, "obj_claimed")));
        EXPECT_EQ(Text(daily().btn_GetDailies[r.next]->txt_gold), "+" + std::to_string(Reward(r.next)));
        EXPECT_FALSE(Shown(daily().txt_countDailyTime->gameObject())) << "no \"next reward in 00:00:00\"";

        // The claim is still 25 or 50 hours old here, but the day is no longer marked as claimed,
        // and that keeps it in place.
        LeaveToTheMenuAndOpenTheGift();
        EXPECT_EQ(player().dayEarnDailyReward, r.next) << "the menu does not move it a second time";
        EXPECT_EQ(Claimable(), std::vector<int>{r.next});
    }
}

TEST_F(DailyLoginTest, ADayClaimedFromTheCalendarThatOpenedByItselfPaysItAndWaitsForTheNext) {
    rig.ui().CloseUI(UIID::UICDailyLogin);
    player().dayEarnDailyReward = 0;
    player().getRewardToday = true;
    player().timeGetReward = now() - 90000;
    player().gold = 0;
    ASSERT_TRUE(Home());
    ASSERT_TRUE(ClickDaily("btn_getDaily1/obj_btnGet"));
    EXPECT_EQ(player().gold, Reward(1));
    EXPECT_TRUE(player().getRewardToday);
    // The claim stamped a new time, so the menu's step now sees an age of seconds and stays on day
    // 1.
    LeaveToTheMenuAndOpenTheGift();
    EXPECT_EQ(player().dayEarnDailyReward, 1);
    EXPECT_EQ(Claimable(), std::vector<int>{});
    EXPECT_TRUE(Shown(daily().txt_countDailyTime->gameObject()));
    // The last digit is left out because going through the menu takes time: 23:59:50 to 23:59:59
    // all pass.
    EXPECT_EQ(Text(daily().txt_countDailyTime).substr(0, 7), "23:59:5") << "a day from the claim";
}

TEST_F(DailyLoginTest, ClosingRequestsAnInterstitialAndOpensTheMenu) {
    AdsManager::ins->_timeWatchAdsLastest = 1000.0;  // past the capping time
    player().level = 9;                              // past the first levels without interstitials
    ASSERT_TRUE(ClickDaily("btn_close"));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICDailyLogin));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
    // The request is told by its analytics event, so the test does not depend on an ad being
    // loaded or shown.
    const auto events = rig.h.EventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "inter_attempt"), events.end()) << "an admitted request";
}

}  // namespace
