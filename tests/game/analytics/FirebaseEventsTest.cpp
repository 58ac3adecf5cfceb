// The event catalogue: every operation's event name, parameter names, kinds and order, the two
// leading-zero rules, and the development gate — one table, run in a release-like build, a
// development build and the editor.
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/GameHelper.h"
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/EventJson.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace starlap;
using sdk::AnalyticsParameter;
using FM = FirebaseManager;

namespace {

// One row of the table: raise performs the operation, the other fields say what the store must
// then hold.
struct EventCase {
    std::string label;
    std::function<void()> raise;
    std::string name;
    bool nameOnly = false;  // sent through the call that logs a name alone
    std::vector<AnalyticsParameter> params;
};

// The values are given by position. Its texts all differ, so two fields swapped on the way to the
// event would show in the comparison.
ImpressionData Mediated() {
    return {"VN", "AppLovin", "unit-inter-1", "level_end", 0.0125, "interstitial"};
}

// The backup interstitial fills "admob" into every text field but the format.
ImpressionData Backup() { return {"admob", "admob", "admob", "admob", 0.000731, "interstitial"}; }

// The expected parameters in the order sent. The platform and the currency are fixed texts, the
// same for a mediated ad and the backup; the rest comes from the impression.
std::vector<AnalyticsParameter> Revenue(const ImpressionData& d) {
    return {{"ad_platform", "applovin"},   {"ad_source", d.NetworkName}, {"ad_unit_name", d.AdUnitIdentifier},
            {"currency", "USD"},           {"value", d.Revenue},         {"placement", d.Placement},
            {"country_code", d.CountryCode}, {"ad_format", d.AdFormat}};
}

// What the HUD, victory and fail screens send for PlayerData.level (counted from 0).
std::string PlayLevel(const std::string& prefix, int playerLevel) {
    // The level counts from 0 in the record and from 1 in the event, and the number is padded to
    // two digits: 0 gives "01", 9 gives "10" and 99 gives "100".
    return prefix + GameHelper::GetLevelString(playerLevel + 1);
}

// For events logged by name alone, which pass the gate. The lambda copies the text, because the
// row outlives the arguments.
EventCase Named(const std::string& label, const std::string& sent, std::string expected) {
    return {label, [sent] { FM::LogEvent(sent); }, std::move(expected), true, {}};
}

// An event with no parameters that is still not name-only, so unlike the rows of Named it is held
// back in a development build or the editor.
EventCase Empty(const std::string& label, void (*op)(), std::string name) { return {label, op, std::move(name), false, {}}; }

// The second leading-zero rule is in a parameter's name, not its value: below 10 the name ends in
// an extra 0, so 3 goes out as checkpoint_0 = 3 and 10 as checkpoint_ = 10. The rule looks at the
// signed number, so -5 also gives level_0.
std::vector<EventCase> Catalogue() {
    // Operation and event names often differ: check_point_level sends start_level and
    // ads_inter_click sends inter_attempt, so the label names the call and the name field the
    // event. The kinds matter too: level_complete turns 83 into the text "83", while a currency
    // amount stays an integer, and INT_MIN must widen to -2147483648 with its sign.
    return {
        Named("open_app", "open_app", "open_app"),
        Named("af_AOA", "af_AOA", "af_AOA"),
        Named("an empty name is passed on unchanged", "", ""),
        Named("HUD, level 0", PlayLevel("Play_Level_", 0), "Play_Level_01"),
        Named("HUD, level 9", PlayLevel("Play_Level_", 9), "Play_Level_10"),
        Named("HUD, level 99", PlayLevel("Play_Level_", 99), "Play_Level_100"),
        Named("victory, level 4", PlayLevel("Play_Level_Win_", 4), "Play_Level_Win_05"),
        Named("fail, level 20", PlayLevel("Play_Level_Fail_", 20), "Play_Level_Fail_21"),
        {"check_point_time 3", [] { FM::check_point_time(3, "Level 3", "Level 7"); }, "check_point_time", false,
         {{"checkpoint_0", 3}, {"name_game_cur", "Level 3"}, {"name_game_max", "Level 7"}}},
        {"check_point_time 10, empty texts", [] { FM::check_point_time(10, "", ""); }, "check_point_time", false,
         {{"checkpoint_", 10}, {"name_game_cur", ""}, {"name_game_max", ""}}},
        {"check_point_level 9", [] { FM::check_point_level(9); }, "start_level", false, {{"level_0", 9}}},
        {"check_point_level 10", [] { FM::check_point_level(10); }, "start_level", false, {{"level_", 10}}},
        {"check_point_level 0", [] { FM::check_point_level(0); }, "start_level", false, {{"level_0", 0}}},
        {"check_point_level -5", [] { FM::check_point_level(-5); }, "start_level", false, {{"level_0", -5}}},
        {"check_point_end 12 lost", [] { FM::check_point_end(12, false); }, "end_level", false,
         {{"level_", 12}, {"is_win", "lose"}}},
        {"check_point_end 1 won", [] { FM::check_point_end(1, true); }, "end_level", false,
         {{"level_0", 1}, {"is_win", "win"}}},
        {"level_complete sends the time as text", [] { FM::level_complete("05", 83); }, "level_complete", false,
         {{"level", "05"}, {"timeplayed", "83"}}},
        {"level_fail sends the count as text", [] { FM::level_fail("12", -3); }, "level_fail", false,
         {{"level", "12"}, {"failcount", "-3"}}},
        {"earn_virtual_currency", [] { FM::earn_virtual_currency("gold", 150, "victory"); }, "earn_virtual_currency",
         false, {{"virtual_currency_name", "gold"}, {"value", 150}, {"source", "victory"}}},
        {"earn_virtual_currency widens with the sign", [] { FM::earn_virtual_currency("gold", INT_MIN, ""); },
         "earn_virtual_currency", false,
         {{"virtual_currency_name", "gold"}, {"value", std::int64_t{-2147483648LL}}, {"source", ""}}},
        {"spend_virtual_currency", [] { FM::spend_virtual_currency("gold", 2000, "car_2"); },
         "spend_virtual_currency", false, {{"virtual_currency_name", "gold"}, {"value", 2000}, {"item_name", "car_2"}}},
        {"ads_reward_click", [] { FM::ads_reward_click("reward_winx3"); }, "reward_click", false,
         {{"placement", "reward_winx3"}}},
        {"ads_reward_show", [] { FM::ads_reward_show("reward_buy_car"); }, "af_reward", false,
         {{"placement", "reward_buy_car"}}},
        {"ads_reward_fail", [] { FM::ads_reward_fail("reward_get_money", "Display Fail: timeout"); }, "reward_fail",
         false, {{"placement", "reward_get_money"}, {"errormsg", "Display Fail: timeout"}}},
        {"ads_reward_fail before any request", [] { FM::ads_reward_fail("", "Load Fail: no fill"); }, "reward_fail",
         false, {{"placement", ""}, {"errormsg", "Load Fail: no fill"}}},
        {"ads_reward_complete", [] { FM::ads_reward_complete("reward_x3_dailyreward"); }, "reward_complete", false,
         {{"placement", "reward_x3_dailyreward"}}},
        Empty("ads_inter_click", FM::ads_inter_click, "inter_attempt"),
        Empty("ads_inter_show", FM::ads_inter_show, "af_inters"),
        Empty("ads_inter_display_fail", FM::ads_inter_display_fail, "ads_inter_display_fail"),
        Empty("ads_inter_load_fail", FM::ads_inter_load_fail, "ads_inter_load_fail"),
        Empty("ads_inter_load_fail_lastest", FM::ads_inter_load_fail_lastest, "ads_inter_load_fail_lastest"),
        Empty("ads_inter_show_admob", FM::ads_inter_show_admob, "af_inters_admob"),
        Empty("ads_inter_display_fail_admob", FM::ads_inter_display_fail_admob, "ads_inter_display_fail_admob"),
        Empty("ads_inter_load_fail_admob", FM::ads_inter_load_fail_admob, "ads_inter_load_fail_admob"),
        {"revenue of a mediated ad", [] { FM::ADS_RevenuePain(Mediated()); }, "ad_impresstion", false,
         Revenue(Mediated())},
        {"revenue of the backup interstitial", [] { FM::ADS_RevenuePain(Backup()); }, "ad_impresstion", false,
         Revenue(Backup())},
    };
}

// Name, name-only flag and the parameters with their kinds, as the event's exported line has them.
std::string Shape(const sdk::StoredEvent& e) {
    auto j = sdk::EventToJson(e);
    // The sequence number and the time differ from run to run and are not part of the comparison.
    j.erase("seq");
    j.erase("time");
    return j.dump();
}

std::string Shape(const EventCase& c) {
    // The expected row goes through the same export as the stored event, so the two strings differ
    // only where name, flag, parameters or their kinds do.
    sdk::StoredEvent e;
    e.name = c.name;
    e.nameOnly = c.nameOnly;
    e.params = c.params;
    return Shape(e);
}

struct GateMode {
    const char* label;
    bool development;
    bool editor;
};

void PrintTo(const GateMode& m, std::ostream* os) { *os << m.label; }

class FirebaseEventsTest : public ::testing::TestWithParam<GateMode> {
protected:
    // The platform flags and the current analytics app are global, so the old flags are kept here
    // and put back in TearDown; otherwise a development or editor run would gate the events of
    // later tests.
    void SetUp() override {
        wasDevelopment = engine::Platform::isDevelopmentBuild();
        wasEditor = engine::Platform::isEditor();
        engine::Platform::SetDevelopmentBuild(GetParam().development);
        engine::Platform::SetEditor(GetParam().editor);
        sdk::AnalyticsAppOptions o;
        // In memory, so each run begins with an empty store.
        o.storePath = ":memory:";
        app = std::make_shared<sdk::AnalyticsApp>(std::move(o));
        sdk::AnalyticsApp::Use(app);
    }
    void TearDown() override {
        // Takes the app out of use while the fixture still holds its own reference to it.
        sdk::AnalyticsApp::Use(nullptr);
        engine::Platform::SetDevelopmentBuild(wasDevelopment);
        engine::Platform::SetEditor(wasEditor);
    }
    // Either flag alone closes the gate.
    bool Gated() const { return GetParam().development || GetParam().editor; }

    engine::Runtime rt;
    std::shared_ptr<sdk::AnalyticsApp> app;
    bool wasDevelopment = false, wasEditor = false;
};

TEST_P(FirebaseEventsTest, EachOperationSendsOneEventWithItsNameAndOrderedParametersUnlessGated) {
    // The sequence number of the last event seen, so each query returns only what the current row
    // sent. It moves on only when something arrived; a gated row leaves it alone.
    std::int64_t seen = 0;
    for (const auto& c : Catalogue()) {
        SCOPED_TRACE(c.label);
        c.raise();
        auto events = app->analytics().EventsSince(seen);
        if (!events.empty()) seen = events.back().seq;
        // Name-only rows fall through to the checks below in all three modes.
        if (Gated() && !c.nameOnly) {
            EXPECT_TRUE(events.empty()) << "only name-only events pass the development gate";
            continue;
        }
        // Fatal, because events[0] is read next; a row that sent nothing or sent twice ends the
        // run for this mode.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(Shape(events[0]), Shape(c));
    }
}

INSTANTIATE_TEST_SUITE_P(Gate, FirebaseEventsTest,
                         ::testing::Values(GateMode{"release", false, false}, GateMode{"development", true, false},
                                           GateMode{"editor", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
