// Event catalogue half of FirebaseManager: every event's name and ordered parameters.
#include "game/analytics/FirebaseManager.h"

#include "engine/platform/Platform.h"
#include "sdk/analytics/AnalyticsApp.h"

namespace starlap {

using sdk::AnalyticsParameter;

namespace {

// Parameterised events are for real players only: development builds and the editor drop them.
bool Gated() { return engine::Platform::isDevelopmentBuild() || engine::Platform::isEditor(); }

// When there is no current analytics app the event is dropped, not queued, so callers need no
// check of their own.
void Send(const std::string& name, std::vector<AnalyticsParameter> params) {
    if (auto app = sdk::AnalyticsApp::Current()) app->analytics().LogEvent(name, std::move(params));
}

// "level_0" for 9 or less (zero and negatives too), else "level_": the number is the value.
std::string ZeroRuleName(const char* stem, int n) { return std::string(stem) + (n <= 9 ? "_0" : "_"); }

}  // namespace

// Has no Gated() test, unlike the named events below, so open_app is sent from development builds
// and the editor too.
void FirebaseManager::LogEvent(const std::string& name) {
    if (auto app = sdk::AnalyticsApp::Current()) app->analytics().LogEvent(name);
}

void FirebaseManager::check_point_time(int check_point, const std::string& name_game_cur,
                                       const std::string& name_game_max) {
    if (Gated()) return;
    // The checkpoint number is the value and never part of the name: 7 is sent as checkpoint_0 = 7
    // and 12 as checkpoint_ = 12.
    Send("check_point_time", {{ZeroRuleName("checkpoint", check_point), check_point},
                              {"name_game_cur", name_game_cur},
                              {"name_game_max", name_game_max}});
}

void FirebaseManager::check_point_level(int level) {
    if (Gated()) return;
    // The event is start_level, although the method speaks of a check point. The parameter name
    // changes between 9 and 10: level 9 goes under level_0, level 10 under level_.
    Send("start_level", {{ZeroRuleName("level", level), level}});
}

void FirebaseManager::check_point_end(int level, bool isWin) {
    if (Gated()) return;
    Send("end_level", {{ZeroRuleName("level", level), level}, {"is_win", isWin ? "win" : "lose"}});
}

void FirebaseManager::level_complete(const std::string& level, int timeplayed) {
    if (Gated()) return;
    // The time is turned into text, so 95 is sent as a string, whereas the currency amounts below
    // go out as numbers.
    Send("level_complete", {{"level", level}, {"timeplayed", std::to_string(timeplayed)}});
}

void FirebaseManager::level_fail(const std::string& level, int failcount) {
    if (Gated()) return;
    Send("level_fail", {{"level", level}, {"failcount", std::to_string(failcount)}});
}

void FirebaseManager::earn_virtual_currency(const std::string& virtual_currency_name, int amount,
                                            const std::string& source) {
    if (Gated()) return;
    Send("earn_virtual_currency",
         {{"virtual_currency_name", virtual_currency_name}, {"value", amount}, {"source", source}});
}

void FirebaseManager::spend_virtual_currency(const std::string& virtual_currency_name, int amount,
                                             const std::string& item_name) {
    if (Gated()) return;
    Send("spend_virtual_currency",
         {{"virtual_currency_name", virtual_currency_name}, {"value", amount}, {"item_name", item_name}});
}

void FirebaseManager::ads_reward_click(const std::string& placement) {
    if (Gated()) return;
    Send("reward_click", {{"placement", placement}});
}

// MaxManager calls this from the displayed notice, so it counts ads that appeared; reward_click
// counts requests, ready or not.
void FirebaseManager::ads_reward_show(const std::string& placement) {
    if (Gated()) return;
    Send("af_reward", {{"placement", placement}});
}

// The errormsg prefix tells the two callers in MaxManager apart: Load Fail for a background load,
// Display Fail for an ad that could not be shown.
void FirebaseManager::ads_reward_fail(const std::string& placement, const std::string& errormsg) {
    if (Gated()) return;
    Send("reward_fail", {{"placement", placement}, {"errormsg", errormsg}});
}

void FirebaseManager::ads_reward_complete(const std::string& placement) {
    if (Gated()) return;
    Send("reward_complete", {{"placement", placement}});
}

// Counts requests that passed the cap, before it is known whether an ad is ready.
void FirebaseManager::ads_inter_click() {
    if (!Gated()) Send("inter_attempt", {});
}
void FirebaseManager::ads_inter_show() {
    if (!Gated()) Send("af_inters", {});
}
void FirebaseManager::ads_inter_display_fail() {
    if (!Gated()) Send("ads_inter_display_fail", {});
}
// Sent when a request finds no mediated ad ready, not when a load fails; the backup may still
// show.
void FirebaseManager::ads_inter_load_fail() {
    if (!Gated()) Send("ads_inter_load_fail", {});
}
// Sent when the backup has no ad either, so the request ends without one.
void FirebaseManager::ads_inter_load_fail_lastest() {
    if (!Gated()) Send("ads_inter_load_fail_lastest", {});
}
// The backup network has event names of its own, so its shows and failures stay apart from the
// mediated ones.
void FirebaseManager::ads_inter_show_admob() {
    if (!Gated()) Send("af_inters_admob", {});
}
void FirebaseManager::ads_inter_display_fail_admob() {
    if (!Gated()) Send("ads_inter_display_fail_admob", {});
}
void FirebaseManager::ads_inter_load_fail_admob() {
    if (!Gated()) Send("ads_inter_load_fail_admob", {});
}

// The platform and currency are fixed texts, and the revenue passes through unconverted. The
// format is interstitial, video_reward or mrec, as named by the notice that calls SendRevenue.
void FirebaseManager::ADS_RevenuePain(const ImpressionData& data) {
    if (Gated()) return;
    Send("ad_impresstion", {{"ad_platform", "applovin"},
                            {"ad_source", data.NetworkName},
                            {"ad_unit_name", data.AdUnitIdentifier},
                            {"currency", "USD"},
                            {"value", data.Revenue},
                            {"placement", data.Placement},
                            {"country_code", data.CountryCode},
                            {"ad_format", data.AdFormat}});
}

}  // namespace starlap
