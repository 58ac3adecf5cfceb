// The one component through which the game reports to the analytics service: the event
// catalogue (fixed names and ordered parameters), the service's start-up, the remote
// configuration that sets the ad policy, and user properties.
//
// The service's task continuations run on a worker thread. They only record what happened and
// hand the rest to the main loop, in the order the steps are given; so every flag, the ad
// settings, the prefs store and the player record are touched on the main loop only.
#pragma once

#include "engine/core/Log.h"
#include "game/analytics/ImpressionData.h"
#include "game/core/SingletonComponent.h"
#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/RemoteConfig.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace starlap {

class FirebaseManager : public SingletonComponent<FirebaseManager> {
public:
    // Read by the ad settings start routine.
    bool is_remote_config_done = false;
    bool is_remote_config_success = false;

    void Awake() override;
    void Start() override;

    // --- event catalogue -------------------------------------------------------------------
    static void LogEvent(const std::string& name);
    static void check_point_time(int check_point, const std::string& name_game_cur, const std::string& name_game_max);
    static void check_point_level(int level);
    static void check_point_end(int level, bool isWin);
    static void level_complete(const std::string& level, int timeplayed);
    static void level_fail(const std::string& level, int failcount);
    static void earn_virtual_currency(const std::string& virtual_currency_name, int amount, const std::string& source);
    static void spend_virtual_currency(const std::string& virtual_currency_name, int amount, const std::string& item_name);
    static void ads_reward_click(const std::string& placement);
    static void ads_reward_show(const std::string& placement);
    static void ads_reward_fail(const std::string& placement, const std::string& errormsg);
    static void ads_reward_complete(const std::string& placement);
    static void ads_inter_click();
    static void ads_inter_show();
    static void ads_inter_display_fail();
    static void ads_inter_load_fail();
    static void ads_inter_load_fail_lastest();
    static void ads_inter_show_admob();
    static void ads_inter_display_fail_admob();
    static void ads_inter_load_fail_admob();
    static void ADS_RevenuePain(const ImpressionData& data);

    // --- remote configuration and user properties ------------------------------------------
    void fetch(std::function<void(bool)> completionHandler);
    void OnSetUserProperty();

    // The part of the game that takes the ad policy from the fetched values (the ad settings,
    // which sit above this folder and register themselves) hears each activated fetch here, on
    // the main loop: `read` first, before the first control scheme is handed over, then
    // `applied` once the fetch counts as applied. An exception either throws counts as values
    // that could not be applied: the fetch starts over.
    struct RemoteValuesListener {
        std::function<void(const sdk::RemoteConfig&)> read;
        std::function<void()> applied;
    };
    static inline RemoteValuesListener onRemoteValues;

    // Writes the value of `key` into `field`, read by `read`. A key the fetched template does not
    // hold leaves the field as it is, with a warning: the client would hand out 0 / false for it,
    // which dropped the capping to 0 (an interstitial seconds after start) or switched the launch
    // ad off. Returns whether the field was written.
    template <class T, class Read>
    static bool ApplyRemote(const sdk::RemoteConfig& rc, const char* key, T& field, Read read) {
        const sdk::RemoteValue value = rc.GetValue(key);
        if (value.source() == sdk::ValueSource::Static) {
            engine::Log::Warning("remote configuration: the template has no \"{}\"; the current value {} is kept", key, field);
            return false;
        }
        field = read(value);
        return true;
    }

    // How many times in a row a fetch may start over at once (its start raised an error, or its
    // values could not be applied) before the manager gives up and keeps the values it has.
    static constexpr int kMaxImmediateRefetches = 3;

private:
    engine::Routine StartRoutine();
    engine::Routine ie_OnSetUserProperty();
    void CheckFireBase();
    void RefrectProperties();
    void SetProperty(const std::string& key, const std::string& value);
    void StartFetch(std::function<void(bool)> completionHandler);
    void OnFetchEnded(bool failed, const std::function<void(bool)>& completionHandler);
    void Refetch();
    engine::Routine WaitForRecordThenApplyControl(std::int32_t control);

    bool fireBaseReady = false;
    bool firebaseIniting = true;
    int refetches_ = 0;  // immediate restarts since the last outside request or ended cycle
};

}  // namespace starlap
