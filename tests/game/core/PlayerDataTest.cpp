// The stored player record: exact key order and values, reading rules, and the save rules.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace starlap;

namespace {

// Follows the player record from its JSON text through reading, mending and saving, down to the
// copies kept of records that could not be used as they stood. FromJsonText turns text into a
// record and reports values it could not take; RestoreInvariants then bounds values and list
// lengths to what the game has. The table tests run both steps in that order and pool their notes.
// The DataManager tests go through engine::Prefs, which is process-wide, so a store has to be put
// in place before LoadData and taken out again afterwards.
const char* kNewRecord =
    R"({"isNew":true,"isMusic":true,"isSound":true,"isVibrate":true,"isNoAds":false,"starRate":-1,"volume":1.0,)"
    R"("gold":0,"cup":0,"level":0,"maxLevel":0,"idSkin":0,"colorCar":[6,6,6,6,6],)"
    R"("carStatus":[true,false,false,false,false],"quality":1,"steeringControll":0,"carColorStatus":[)"
    R"({"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},)"
    R"({"colors":[0,0,0,0,0,0,0,0,0,0,0,0]},{"colors":[0,0,0,0,0,0,0,0,0,0,0,0]}],"adsWatchedToBuyCar":0,)"
    R"("dayEarnDailyReward":0,"x3RewardToday":false,"getRewardToday":false,"timeGetReward":0,"yourTime":[],)"
    R"("levelStars":[],"timeInstall":"","timeLastOpen":0,"timeInstallforFirebase":0,"daysPlayed":0,)"
    R"("sessionCount":0,"playTime":0,"playTime_Session":0,"dieCount_levelCur":0,"firstDayLevelPlayed":0})";

// Gives each test a store of its own, in memory, and a DataManager on a live runtime. SetUp does
// not call LoadData, so a test can first put a record in the store or send notices to a manager
// that has nothing loaded.
class DataManagerTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::shared_ptr<engine::PrefsStore> store = std::make_shared<engine::PrefsStore>(":memory:");
    DataManager* dm = nullptr;
    void SetUp() override {
        engine::Prefs::Use(store);
        dm = &engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    }
    // Prefs is shared by the whole process; without this the next test could still reach this
    // test's store.
    void TearDown() override { engine::Prefs::Use(nullptr); }
};

TEST(PlayerDataTest, NewRecordStoresAllFieldsInOrderAsCompactJson) {
    // A comparison of whole strings: a reordered field, an added space or 1.0 written as 1 fails
    // it.
    EXPECT_EQ(PlayerData().ToJsonText(), kNewRecord);
}

TEST(PlayerDataTest, RoundTripKeepsKeyOrderAndExactValues) {
    PlayerData d;
    d.volume = 0.1f;
    d.gold = 12345;
    d.starRate = -1;
    d.maxLevel = 30;
    d.level = 29;
    // Thirty entries to go with maxLevel 30. Values such as 3.3333333 and 4.0333333 have no exact
    // binary form, so they would show any digit lost on the way through text.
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
    // Widened to double, 0.1f would print as 0.10000000149011612; the comma in the pattern rules
    // out such extra digits.
    EXPECT_NE(text.find(R"("volume":0.1,)"), std::string::npos) << "floats are stored in shortest form";
}

TEST(PlayerDataTest, ReadingRulesForMissingUnknownAndWronglyTypedKeys) {
    // Reading alone, without RestoreInvariants, which is why seven colours stay seven and the
    // missing lists stay empty.
    auto d = PlayerData::FromJsonText(R"({"gold":50,"quality":"high","extra":1,"colorCar":[1,2,3,4,5,6,7]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gold, 50);
    EXPECT_EQ(d->quality, PlayerData().quality) << "a value of the wrong kind keeps the default";
    std::vector<std::string> problems;
    // Read with nothing else in the text, so the single problem can only be about the wrong type.
    PlayerData::FromJsonText(R"({"quality":"high"})", &problems);
    EXPECT_EQ(problems.size(), 1u) << "and is reported";
    EXPECT_TRUE(d->yourTime.empty());
    EXPECT_TRUE(d->levelStars.empty());
    EXPECT_EQ(d->colorCar.size(), 7u) << "lists take the length found";
    // Text that is not a JSON object gives no record at all, unlike an object with missing or
    // wrong fields, which gives one filled up with defaults.
    EXPECT_FALSE(PlayerData::FromJsonText("not json"));
    EXPECT_FALSE(PlayerData::FromJsonText("[1,2]"));
}

TEST(PlayerDataTest, RestoringInvariantsPadsShortListsAndKeepsStoredValues) {
    // Every list here is shorter than it must be: two of five cars, one of five colour sets, two
    // of twelve flags, and one time and two star counts for three levels.
    auto d = PlayerData::FromJsonText(
        R"({"maxLevel":3,"colorCar":[2,3],"carStatus":[true,true],"carColorStatus":[{"colors":[1,1]}],)"
        R"("yourTime":[12.5],"levelStars":[3,2]})");
    ASSERT_TRUE(d);
    // The returned notes say what was mended; an empty list means the record was left as it was.
    EXPECT_FALSE(d->RestoreInvariants(10).empty());
    EXPECT_EQ(d->colorCar, (std::vector<int>{2, 3, 6, 6, 6}));
    EXPECT_EQ(d->carStatus, (std::vector<bool>{true, true, false, false, false}));
    ASSERT_EQ(d->carColorStatus.size(), 5u);
    EXPECT_EQ(d->carColorStatus[0].colors.size(), 12u);
    EXPECT_EQ(d->carColorStatus[0].colors[1], 1);
    // Padded to maxLevel, which is 3, and not to the 10 levels passed in.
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
    // Loading alone must not create the key; the record reaches the store with the SaveData below.
    EXPECT_FALSE(store->HasKey(DataManager::PLAYER_DATA));
    dm->SaveData();
    EXPECT_EQ(store->GetString(DataManager::PLAYER_DATA), kNewRecord);
}

TEST_F(DataManagerTest, NoticesBeforeTheRecordIsLoadedWriteNothing) {
    // A saved record has all its fields, so a save by any of the notices would replace this
    // one-field text and be seen.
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
    // The gain is so far only in memory; what the store holds here is what a killed process would
    // leave behind.
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 0);
    rt.SendApplicationPause(true);
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 150);
    // Gold grows by one before each further notice, so the stored number tells which notice saved:
    // 151 for the quit and 152 for the loss of focus.
    dm->playerData->gold += 1;
    rt.SendApplicationQuit();
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 151);
    dm->playerData->gold += 1;
    rt.SendApplicationFocus(true);
    // Gaining focus saves nothing: memory already holds 152 while the store still has 151.
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 151);
    rt.SendApplicationFocus(false);
    EXPECT_EQ(PlayerData::FromJsonText(store->GetString(DataManager::PLAYER_DATA))->gold, 152) << "alt-tab saves";
}

// Hostile and odd records: each value is read as what it means, or bounded by what the game has
// (levels in the table, five cars, twelve colours), with a note; nothing sizes memory from them.
TEST(PlayerDataTest, ValuesAreReadAsWhatTheyMeanOrBoundedWithANote) {
    // One stored text, a check on the record after reading and mending, and whether either step
    // should have left a note.
    struct Case {
        const char* text;
        std::function<bool(const PlayerData&)> holds;
        bool noted;
    };
    const int levels = 10;
    // A different spelling of the same value passes without a note: 12345.0 is 12345, and 0, 1 and
    // 1.0 serve as flags. A real change gets one: 2147483648, one past the largest int, becomes
    // 2147483647. A list entry of the wrong kind keeps its place, so [true,"x",true] reads as
    // true, false, true and is then padded to five cars.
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
             // With 10 levels maxLevel stops at 10 and level, an index, at 9. The lists are sized
             // from the bounded maxLevel, so 100000000 gives 10 entries and not a hundred million.
             return d.maxLevel == levels && d.level == levels - 1 && d.yourTime.size() == 10u && d.levelStars.size() == 10u;
         },
         true},
        {R"({"maxLevel":-3,"level":-1})", [](const PlayerData& d) { return d.maxLevel == 0 && d.level == 0; }, true},
        {R"({"idSkin":9,"colorCar":[6,12,-1,3,6]})",
         [](const PlayerData& d) { return d.idSkin == 0 && d.colorCar == std::vector<int>{6, 6, 6, 3, 6}; }, true},
        {R"({"quality":7,"dayEarnDailyReward":5})", [](const PlayerData& d) { return d.quality == 2 && d.dayEarnDailyReward == 4; }, true},
        {R"({"carColorStatus":[{"colors":[1,1]},3]})",
         [](const PlayerData& d) {
             // The first set is padded from two flags to twelve with its values kept; the 3, which
             // is no colour set, becomes twelve zeros and keeps the second car's place.
             return d.carColorStatus.size() == 5u && d.carColorStatus[0].colors.size() == 12u && d.carColorStatus[0].colors[1] == 1 &&
                    d.carColorStatus[1].colors == std::vector<int>(12, 0);
         },
         true},
        {R"({"yourTime":[12.5,"slow"],"levelStars":[3,9],"maxLevel":2})",
         [](const PlayerData& d) {
             // An unreadable time becomes 999 and a star count of 9 is cut to 3, so both lists
             // still have one entry for each of the two levels.
             return d.yourTime == std::vector<float>{12.5f, 999.0f} && d.levelStars == std::vector<int>{3, 3};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        auto d = PlayerData::FromJsonText(c.text, &problems);
        ASSERT_TRUE(d);
        // Notes from both steps are pooled: a wrong type is found while reading, while a value out
        // of bounds, such as idSkin 9, may only come to light here.
        auto mended = d->RestoreInvariants(levels);
        problems.insert(problems.end(), mended.begin(), mended.end());
        EXPECT_TRUE(c.holds(*d)) << d->ToJsonText();
        EXPECT_EQ(!problems.empty(), c.noted) << (problems.empty() ? "" : problems.front());
    }
}

// Lengths and values past what the game has, with the one note each gets (the kept copy holds the
// original). A scheme of 20 or more steers by tilt and is sound.
TEST(PlayerDataTest, LongListsAreCutAndValuesOutOfBoundsAreSetWithTheirNote) {
    // Gives the text of a new record with the first match of a piece replaced. The piece must be
    // in the text: with no match, replace would throw std::out_of_range.
    auto full = [](const std::string& from, const std::string& to) {
        std::string t = PlayerData().ToJsonText();
        return t.replace(t.find(from), from.size(), to);
    };
    // The note is compared as a prefix, so a row may give only the start of the expected text.
    struct Case {
        std::string text;
        std::function<bool(const PlayerData&)> holds;
        std::string note;  // empty: the record is sound
    };
    const int levels = 10;
    // One true and 999 times false: 1000 entries for five cars.
    const std::string thousand = "[true" + [] { std::string s; for (int i = 1; i < 1000; ++i) s += ",false"; return s; }() + "]";
    // The steering rows stand on both sides of each bound: 3 and 20 are kept, 4 and 19 are set to
    // 0. The last three rows mark off a damaged field name: an unknown '2old' together with a
    // missing 'gold' is noted, but an unknown 'wings' with no field missing, or missing fields
    // with no unknown one, is not.
    const std::vector<Case> cases = {
        {R"({"carStatus":)" + thousand + "}", [](const PlayerData& d) { return d.carStatus.size() == 5u && d.carStatus[0]; },
         "carStatus had 1000 entries; kept the first 5"},
        {R"({"colorCar":[1,2,3,4,5,6,7]})", [](const PlayerData& d) { return d.colorCar == std::vector<int>{1, 2, 3, 4, 5}; },
         "colorCar had 7 entries; kept the first 5"},
        {R"({"carColorStatus":[{"colors":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]})",
         [](const PlayerData& d) { return d.carColorStatus[0].colors == std::vector<int>(12, 1); },
         "carColorStatus[0].colors had 20 entries; kept the first 12"},
        {R"({"carColorStatus":[{"colors":[1]},{"colors":[-1,0,-1]}]})",
         [](const PlayerData& d) { return d.carColorStatus[1].colors == std::vector<int>(12, 0) && d.carColorStatus[0].colors[0] == 1; },
         "carColorStatus[1] had 2 colour flag(s) below 0; set to 0 (not owned)"},
        {R"({"yourTime":[1,1,1,1,1,1,1,1,1,1,1,1],"levelStars":[2,2,2,2,2,2,2,2,2,2,2,2],"maxLevel":12})",
         [](const PlayerData& d) { return d.yourTime.size() == 10u && d.levelStars.size() == 10u && d.maxLevel == 10; },
         "yourTime had 12 entries; kept the first 10"},
        {R"({"steeringControll":-1})", [](const PlayerData& d) { return d.steeringControll == 0; },
         "steeringControll -1 is no control scheme (0 to 3, or 20 and up to steer by tilt); set to 0"},
        {R"({"steeringControll":4})", [](const PlayerData& d) { return d.steeringControll == 0; },
         "steeringControll 4 is no control scheme (0 to 3, or 20 and up to steer by tilt); set to 0"},
        {R"({"steeringControll":19})", [](const PlayerData& d) { return d.steeringControll == 0; },
         "steeringControll 19 is no control scheme"},
        {R"({"steeringControll":3})", [](const PlayerData& d) { return d.steeringControll == 3; }, ""},
        {R"({"steeringControll":20})", [](const PlayerData& d) { return d.steeringControll == 20; }, ""},
        {R"({"steeringControll":99})", [](const PlayerData& d) { return d.steeringControll == 99; }, ""},
        {R"({"gold":-5})", [](const PlayerData& d) { return d.gold == 0; }, "gold -5 is below 0; set to 0"},
        {R"({"adsWatchedToBuyCar":-1})", [](const PlayerData& d) { return d.adsWatchedToBuyCar == 0; },
         "adsWatchedToBuyCar -1 is below 0; set to 0"},
        {R"({"sessionCount":-2147483648})", [](const PlayerData& d) { return d.sessionCount == 0; },
         "sessionCount -2147483648 is below 0; set to 0"},
        {R"({"starRate":-1,"gold":0})", [](const PlayerData& d) { return d.starRate == -1; }, ""},
        {full("\"gold\":", "\"2old\":"), [](const PlayerData& d) { return d.gold == 0; },
         "the record holds '2old', which it does not know, and lacks 'gold' (a damaged field name?)"},
        {full("\"gold\":0", "\"gold\":0,\"wings\":2"), [](const PlayerData& d) { return d.gold == 0; }, ""},
        {R"({"gold":5,"level":1})", [](const PlayerData& d) { return d.gold == 5; }, ""},
    };
    for (const auto& c : cases) {
        // Cut short, since one of the texts has a thousand entries.
        SCOPED_TRACE(c.text.substr(0, 120));
        std::vector<std::string> problems;
        auto d = PlayerData::FromJsonText(c.text, &problems);
        ASSERT_TRUE(d);
        auto mended = d->RestoreInvariants(levels);
        problems.insert(problems.end(), mended.begin(), mended.end());
        EXPECT_TRUE(c.holds(*d)) << d->ToJsonText().substr(0, 300);
        if (c.note.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // One of several notes is enough: the row with twelve times also has twelve star
            // counts and a maxLevel of 12, each above the 10 levels.
            const bool told = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.rfind(c.note, 0) == 0; });
            EXPECT_TRUE(told) << (problems.empty() ? "no note" : problems.front());
        }
    }
}

TEST_F(DataManagerTest, ARecordWithADamagedFieldNameIsKeptWholeAndToldBeforeItIsUsed) {
    PlayerData d;
    d.gold = 48250;
    std::string text = d.ToJsonText();
    // Six characters, the quotes included, so the name alone changes and the value 48250 stays in
    // the text.
    text.replace(text.find("\"gold\""), 6, "\"2old\"");
    store->SetString(DataManager::PLAYER_DATA, text);
    // The warnings are counted over the whole history below, so it must hold nothing from before
    // this load.
    engine::Log::ClearHistory();
    dm->LoadData();
    EXPECT_EQ(dm->playerData->gold, 0) << "the game goes on with what it could read";
    ASSERT_FALSE(dm->keptAs().empty()) << "so the banner tells the player";
    // The 48250 that could not be read is still in the copy, under the key that keptAs gives.
    EXPECT_EQ(store->GetString(dm->keptAs()), text) << "kept whole";
    int warnings = 0;
    for (const auto& l : engine::Log::Since(0)) warnings += l.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine::Log::Contains("the record holds '2old', which it does not know, and lacks 'gold'"));
}

TEST_F(DataManagerTest, AnUnusableRecordIsKeptWholeUnderItsOwnKeyEveryTime) {
    // Holds a whole store entry and not just a text, because a record may also be found under its
    // key as an int or a float.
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
    // The NUL row gives its length, 22 (11 for the object, 1 for the NUL, 10 for the tail), since
    // a plain literal would end at the NUL. Gold can be read there and in the mended row, yet a
    // copy is kept all the same. In the row nested too deep gold comes first, but the text is
    // refused as a whole and gold is 0.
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
        // A new manager for each row, reading through Prefs the store that the fixture put in
        // place.
        DataManager fresh;
        fresh.LoadData();
        ASSERT_TRUE(fresh.isLoaded);
        EXPECT_EQ(fresh.playerData->gold, c.goldAfter);
        ASSERT_FALSE(fresh.keptAs().empty());
        // All rows share one store and can run within the same second, so each copy needs a key
        // that differs from those before it.
        EXPECT_TRUE(keys.insert(fresh.keptAs()).second) << "an earlier kept copy is never overwritten";
        auto kept = store->Get(fresh.keptAs());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->kind, c.stored.kind);
        EXPECT_EQ(kept->textValue, c.stored.textValue);
        EXPECT_EQ(kept->intValue, c.stored.intValue);
        // The save writes the new record to the main key; the copy must still hold what was found
        // there.
        fresh.SaveData();
        EXPECT_EQ(store->Get(fresh.keptAs())->textValue, c.stored.textValue) << "saving leaves the copy alone";
    }
    // Each copy's key starts with this prefix, whatever follows to tell the copies apart.
    for (const auto& k : keys) EXPECT_EQ(k.rfind(DataManager::PLAYER_DATA_UNREADABLE, 0), 0u) << k;
}

// Kept copies beyond the newest three, or that would take the store past 1 MiB, go out of the
// store into files of their own in the data folder, whole, and the log names each file.
TEST(KeptCopiesTest, OldOrLargeCopiesAreMovedOutOfTheStoreIntoFilesNeverDeleted) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("starlap-kept-" + std::to_string(::getpid()));
    // Each case adds the last digit of the day and the time, so a key with '1-' is older than one
    // with '2-'.
    const std::string base = std::string(DataManager::PLAYER_DATA_UNREADABLE) + ".2026010";
    struct Copy {
        std::string key;
        std::size_t bytes;
    };
    // The copies in the store before loading, and the keys that must still be there afterwards;
    // the others must have become files.
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        std::set<std::string> stay;
    };
    // In the second case the entries ending in .2 and .10 are later copies with the same stamp, so
    // the newest three of five are '3-000001' and those two. In the third the number is within
    // three, but the newest copy alone is 2 MiB, over the 1 MiB limit, so it goes although it is
    // the newest.
    const std::vector<Case> cases = {
        {"three or fewer, small: all stay", {{base + "1-000001", 100}, {base + "2-000001", 200}}, {base + "1-000001", base + "2-000001"}},
        {"the oldest beyond three go",
         {{base + "1-000001", 100}, {base + "2-000001", 100}, {base + "3-000001", 100}, {base + "3-000001.2", 100},
          {base + "3-000001.10", 100}},
         {base + "3-000001", base + "3-000001.2", base + "3-000001.10"}},
        {"a newest copy of 2 MiB goes, the small ones stay",
         {{base + "1-000001", 100}, {base + "2-000001", 100}, {base + "4-000001", 2u << 20}},
         {base + "1-000001", base + "2-000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Runtime rt;
        // A store on disk, as the moved copies are expected beside it and the file is opened again
        // at the end.
        auto store = std::make_shared<engine::PrefsStore>((dir / "prefs.db").string());
        engine::Prefs::Use(store);
        // Each value begins with its own key and is filled with '#' to the wanted size, so a moved
        // file can be told by its start and its length. The size must not be below the key's
        // length, since the subtraction is unsigned.
        for (const Copy& copy : c.copies) store->SetString(copy.key, copy.key + std::string(copy.bytes - copy.key.size(), '#'));
        // A record that loads without a note, so this load adds no copy of its own to those being
        // counted.
        store->SetString(DataManager::PLAYER_DATA, R"({"gold":5})");
        engine::Log::ClearHistory();
        DataManager& dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        dm.LoadData();
        EXPECT_EQ(dm.playerData->gold, 5);
        for (const Copy& copy : c.copies) {
            SCOPED_TRACE(copy.key);
            const fs::path file = dir / (copy.key + ".txt");
            if (c.stay.count(copy.key)) {
                EXPECT_TRUE(store->HasKey(copy.key));
                EXPECT_FALSE(fs::exists(file));
                // A copy that stays has no file, so the checks below are for moved ones.
                continue;
            }
            EXPECT_FALSE(store->HasKey(copy.key)) << "moved out of the store";
            ASSERT_TRUE(fs::exists(file));
            // Binary mode, so that the length read equals the bytes stored on every platform.
            std::ifstream in(file, std::ios::binary);
            const std::string moved((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(moved.size(), copy.bytes);
            EXPECT_EQ(moved.rfind(copy.key, 0), 0u) << "whole";
            EXPECT_TRUE(engine::Log::Contains("out of the save file into '" + file.string() + "'"));
        }
        ASSERT_TRUE(store->Flush());
        // Prefs and this test both hold the store; both must let go before it closes and the file
        // is opened afresh.
        engine::Prefs::Use(nullptr);
        store.reset();
        engine::PrefsStore again((dir / "prefs.db").string());
        // Checked in both directions from the file itself: moved copies are gone from the saved
        // store too, and the ones that stay were written.
        for (const Copy& copy : c.copies) EXPECT_EQ(again.HasKey(copy.key), c.stay.count(copy.key) > 0) << copy.key;
    }
    fs::remove_all(dir);
}

TEST_F(DataManagerTest, ASoundRecordKeepsNoCopy) {
    PlayerData d;
    d.gold = 5;
    store->SetString(DataManager::PLAYER_DATA, d.ToJsonText());
    dm->LoadData();
    EXPECT_EQ(dm->playerData->gold, 5);
    EXPECT_TRUE(dm->keptAs().empty());
    // The record itself is the only entry, so no copy was stored under any other key either.
    EXPECT_EQ(store->List().size(), 1u);
}

TEST_F(DataManagerTest, AnExceptionWhileLoadingIsLoggedAndTheGameGoesOnWithANewRecord) {
    engine::Prefs::Use(nullptr);  // every read of the store now throws
    // Emptied first, so the message looked for below must come from this load.
    engine::Log::ClearHistory();
    dm->LoadData();
    // The failure still ends in a loaded state with a usable record, so code that waits for
    // isLoaded does not hang.
    EXPECT_TRUE(dm->isLoaded);
    ASSERT_TRUE(dm->playerData);
    EXPECT_EQ(dm->playerData->quality, PlayerData().quality);
    EXPECT_TRUE(engine::Log::Contains("loading the player record failed"));
}

}  // namespace
