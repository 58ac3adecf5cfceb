// The stored player record: exact key order and values, reading rules, and the save rules.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

const char* kNewRecord =
    R"({"isNew":true,"isMusic":true,"isSound":true,"isVibrate":true,"isNoAds":false,"starRate":-1,"volume":1.0,)"
    R"("gold":0,"cup":0,"level":0,"maxLevel":0,"idSkin":0,"colorCar":[6,6,6,6,6],)"
    R"("carStatus":[true,false,false,false,false],"quality":2,"steeringControll":0,"carColorStatus":[)"
    R"({"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},)"
    R"({"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]}],"adsWatchedToBuyCar":0,)"
    R"("dayEarnDailyReward":0,"x3RewardToday":false,"getRewardToday":false,"timeGetReward":0,"yourTime":[],)"
    R"("levelStars":[],"timeInstall":"","timeLastOpen":0,"timeInstallforFirebase":0,"daysPlayed":0,)"
    R"("sessionCount":0,"playTime":0,"playTime_Session":0,"dieCount_levelCur":0,"firstDayLevelPlayed":0})";

class DataManagerTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::shared_ptr<engine::PrefsStore> store = std::make_shared<engine::PrefsStore>(":memory:");
    DataManager* dm = nullptr;
    void SetUp() override {
        engine::Prefs::Use(store);
        dm = &engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }
};

TEST(PlayerDataTest, NewRecordStoresAllFieldsInOrderAsCompactJson) {
    EXPECT_EQ(PlayerData().ToJsonText(), kNewRecord);
}

TEST(PlayerDataTest, RoundTripKeepsKeyOrderAndExactValues) {
    PlayerData d;
    d.volume = 0.1f;
    d.gold = 12345;
    d.starRate = -1;
    d.maxLevel = 30;
    d.level = 29;
    for (int i = 0; i < 30; ++i) {
        d.yourTime.push_back(10.0f / 3.0f + static_cast<float>(i) * 0.7f);
        d.levelStars.push_back(1 + i % 3);
    }
    d.carColorStatus[2].colors[11] = 1;
    d.timeInstall = "2026-12-23";
    const std::string text = d.ToJsonText();
    auto back = PlayerData::FromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJsonText(), text);
    EXPECT_EQ(back->volume, 0.1f);
    EXPECT_EQ(back->yourTime, d.yourTime);
    EXPECT_NE(text.find(R"("volume":0.1,)"), std::string::npos) << "floats are stored in shortest form";
}

TEST(PlayerDataTest, ReadingRulesForMissingUnknownAndWronglyTypedKeys) {
    auto d = PlayerData::FromJsonText(R"({"gold":50,"quality":"high","extra":1,"colorCar":[1,2,3,4,5,6,7]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gold, 50);
    EXPECT_EQ(d->quality, 2) << "a value of the wrong kind keeps the default";
    EXPECT_TRUE(d->yourTime.empty());
    EXPECT_TRUE(d->levelStars.empty());
    EXPECT_EQ(d->colorCar.size(), 7u) << "lists take the length found";
    EXPECT_FALSE(PlayerData::FromJsonText("not json"));
    EXPECT_FALSE(PlayerData::FromJsonText("[1,2]"));
}

TEST(PlayerDataTest, RestoringInvariantsPadsShortListsAndKeepsStoredValues) {
    auto d = PlayerData::FromJsonText(
        R"({"maxLevel":3,"colorCar":[2,3],"carStatus":[true,true],"carColorStatus":[{"colors":[1,1]}],)"
        R"("yourTime":[12.5],"levelStars":[3,2]})");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->RestoreInvariants().empty());
    EXPECT_EQ(d->colorCar, (std::vector<int>{2, 3, 6, 6, 6}));
    EXPECT_EQ(d->carStatus, (std::vector<bool>{true, true, false, false, false}));
    ASSERT_EQ(d->carColorStatus.size(), 5u);
    EXPECT_EQ(d->carColorStatus[0].colors.size(), 12u);
    EXPECT_EQ(d->carColorStatus[0].colors[1], 1);
    ASSERT_EQ(d->yourTime.size(), 3u);
    ASSERT_EQ(d->levelStars.size(), 3u);
    EXPECT_EQ(d->yourTime[0], 12.5f);
    EXPECT_EQ(d->levelStars[1], 2);
    EXPECT_TRUE(PlayerData().RestoreInvariants().empty()) << "a sound record is left alone";
}

TEST_F(DataManagerTest, FirstRunGivesANewRecordAndWritesNothingUntilSaved) {
    dm->LoadData();
    ASSERT_TRUE(dm->isLoaded);
    EXPECT_EQ(dm->playerData->quality, 2);
    EXPECT_FALSE(store->HasKey(DataManager::PLAYER_DATA));
    dm->SaveData();
    EXPECT_EQ(store->GetString(DataManager::PLAYER_DATA), kNewRecord);
}

TEST_F(DataManagerTest, NoticesBeforeTheRecordIsLoadedWriteNothing) {
    store->SetString(DataManager::PLAYER_DATA, R"({"gold":77})");
    rt.Frame(0.01f);
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    rt.SendApplicationQuit();
    EXPECT_EQ(store->GetString(DataManager::PLAYER_DATA), R"({"gold":77})");
}

TEST_F(DataManagerTest, GoldSurvivesAPauseNoticeButNotAKillWithoutOne) {
    dm->LoadData();
    dm->SaveData();
    rt.Frame(0.01f);
    dm->playerData->gold += 150;
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 0);
    rt.SendApplicationPause(true);
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 150);
    dm->playerData->gold += 1;
    rt.SendApplicationQuit();
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 151);
    dm->playerData->gold += 1;
    rt.SendApplicationFocus(true);
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 151);
    rt.SendApplicationFocus(false);
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 152) << "alt-tab saves";
}

TEST_F(DataManagerTest, UnreadableStoredTextIsKeptAndANewRecordUsed) {
    store->SetString(DataManager::PLAYER_DATA, "{\"gold\":12,");
    dm->LoadData();
    EXPECT_EQ(dm->playerData->gold, 0);
    EXPECT_EQ(store->GetString(DataManager::PLAYER_DATA_UNREADABLE), "{\"gold\":12,");
    EXPECT_TRUE(engine::Log::Contains("not valid JSON"));
}

}  // namespace
