// The stored player record: exact key order and values, reading rules, and the save rules.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace starlap;

namespace {

const char* kNewRecord =
    R"({"isNew":true,"isMusic":true,"isSound":true,"isVibrate":true,"isNoAds":false,"starRate":-1,"volume":1.0,)"
    R"("gold":0,"cup":0,"level":0,"maxLevel":0,"idSkin":0,"colorCar":[6,6,6,6,6],)"
    R"("carStatus":[true,false,false,false,false],"quality":1,"steeringControll":0,"carColorStatus":[)"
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
    EXPECT_EQ(d->quality, PlayerData().quality) << "a value of the wrong kind keeps the default";
    std::vector<std::string> problems;
    PlayerData::FromJsonText(R"({"quality":"high"})", &problems);
    EXPECT_EQ(problems.size(), 1u) << "and is reported";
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
    EXPECT_FALSE(d->RestoreInvariants(10).empty());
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
    EXPECT_EQ(dm->playerData->quality, PlayerData().quality);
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

// Hostile and odd records: each value is read as what it means, or bounded by what the game has
// (levels in the table, five cars, twelve colours), with a note; nothing sizes memory from them.
TEST(PlayerDataTest, ValuesAreReadAsWhatTheyMeanOrBoundedWithANote) {
    struct Case {
        const char* text;
        std::function<bool(const PlayerData&)> holds;
        bool noted;
    };
    const int levels = 10;
    const std::vector<Case> cases = {
        {R"({"gold":12345.0})", [](const PlayerData& d) { return d.gold == 12345; }, false},
        {R"({"gold":2147483648})", [](const PlayerData& d) { return d.gold == 2147483647; }, true},
        {R"({"carStatus":[1,0,0,0,1]})",
         [](const PlayerData& d) { return d.carStatus == std::vector<bool>{true, false, false, false, true}; }, false},
        {R"({"carStatus":[true,"x",true]})",
         [](const PlayerData& d) { return d.carStatus == std::vector<bool>{true, false, true, false, false}; }, true},
        {R"({"isMusic":0,"isSound":1.0})", [](const PlayerData& d) { return !d.isMusic && d.isSound; }, false},
        {R"({"volume":1e300})", [](const PlayerData& d) { return d.volume == 1.0f; }, true},
        {R"({"volume":0.5})", [](const PlayerData& d) { return d.volume == 0.5f; }, false},
        {R"({"maxLevel":100000000,"level":2147483647})",
         [&](const PlayerData& d) {
             return d.maxLevel == levels && d.level == levels - 1 && d.yourTime.size() == 10u && d.levelStars.size() == 10u;
         },
         true},
        {R"({"maxLevel":-3,"level":-1})", [](const PlayerData& d) { return d.maxLevel == 0 && d.level == 0; }, true},
        {R"({"idSkin":9,"colorCar":[6,12,-1,3,6]})",
         [](const PlayerData& d) { return d.idSkin == 0 && d.colorCar == std::vector<int>{6, 6, 6, 3, 6}; }, true},
        {R"({"quality":7,"dayEarnDailyReward":5})", [](const PlayerData& d) { return d.quality == 2 && d.dayEarnDailyReward == 4; }, true},
        {R"({"carColorStatus":[{"colors":[1,1]},3]})",
         [](const PlayerData& d) {
             return d.carColorStatus.size() == 5u && d.carColorStatus[0].colors.size() == 12u && d.carColorStatus[0].colors[1] == 1 &&
                    d.carColorStatus[1].colors == std::vector<int>(12, 0);
         },
         true},
        {R"({"yourTime":[12.5,"slow"],"levelStars":[3,9],"maxLevel":2})",
         [](const PlayerData& d) {
             return d.yourTime == std::vector<float>{12.5f, 999.0f} && d.levelStars == std::vector<int>{3, 3};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        auto d = PlayerData::FromJsonText(c.text, &problems);
        ASSERT_TRUE(d);
        auto mended = d->RestoreInvariants(levels);
        problems.insert(problems.end(), mended.begin(), mended.end());
        EXPECT_TRUE(c.holds(*d)) << d->ToJsonText();
        EXPECT_EQ(!problems.empty(), c.noted) << (problems.empty() ? "" : problems.front());
    }
}

TEST_F(DataManagerTest, AnUnusableRecordIsKeptWholeUnderItsOwnKeyEveryTime) {
    struct Case {
        const char* name;
        engine::PrefEntry stored;
        int goldAfter;
    };
    auto text = [](std::string t) {
        engine::PrefEntry e;
        e.key = DataManager::PLAYER_DATA;
        e.textValue = std::move(t);
        return e;
    };
    engine::PrefEntry asInt;
    asInt.key = DataManager::PLAYER_DATA;
    asInt.kind = engine::PrefKind::Int;
    asInt.intValue = 42;
    engine::PrefEntry asFloat = asInt;
    asFloat.kind = engine::PrefKind::Float;
    asFloat.floatValue = 2.5;
    const std::vector<Case> cases = {
        {"not JSON", text("{\"gold\":12,"), 0},
        {"not JSON again", text("{\"gold\":"), 0},
        {"a JSON array", text("[1,2]"), 0},
        {"stored as an int", asInt, 0},
        {"stored as a float", asFloat, 0},
        {"followed by a NUL and more", text(std::string("{\"gold\":40}\0tail bytes", 22)), 40},
        {"a value mended", text(R"({"gold":7,"idSkin":99})"), 7},
        {"nested too deep", text("{\"gold\":1,\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}"), 0},
    };
    std::set<std::string> keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->Set(c.stored);
        DataManager fresh;
        fresh.LoadData();
        ASSERT_TRUE(fresh.isLoaded);
        EXPECT_EQ(fresh.playerData->gold, c.goldAfter);
        ASSERT_FALSE(fresh.keptAs().empty());
        EXPECT_TRUE(keys.insert(fresh.keptAs()).second) << "an earlier kept copy is never overwritten";
        auto kept = store->Get(fresh.keptAs());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->kind, c.stored.kind);
        EXPECT_EQ(kept->textValue, c.stored.textValue);
        EXPECT_EQ(kept->intValue, c.stored.intValue);
        fresh.SaveData();
        EXPECT_EQ(store->Get(fresh.keptAs())->textValue, c.stored.textValue) << "saving leaves the copy alone";
    }
    for (const auto& k : keys) EXPECT_EQ(k.rfind(DataManager::PLAYER_DATA_UNREADABLE, 0), 0u) << k;
}

TEST_F(DataManagerTest, ASoundRecordKeepsNoCopy) {
    PlayerData d;
    d.gold = 5;
    store->SetString(DataManager::PLAYER_DATA, d.ToJsonText());
    dm->LoadData();
    EXPECT_EQ(dm->playerData->gold, 5);
    EXPECT_TRUE(dm->keptAs().empty());
    EXPECT_EQ(store->List().size(), 1u);
}

TEST_F(DataManagerTest, AnExceptionWhileLoadingIsLoggedAndTheGameGoesOnWithANewRecord) {
    engine::Prefs::Use(nullptr);  // every read of the store now throws
    engine::Log::ClearHistory();
    dm->LoadData();
    EXPECT_TRUE(dm->isLoaded);
    ASSERT_TRUE(dm->playerData);
    EXPECT_EQ(dm->playerData->quality, PlayerData().quality);
    EXPECT_TRUE(engine::Log::Contains("loading the player record failed"));
}

}  // namespace
