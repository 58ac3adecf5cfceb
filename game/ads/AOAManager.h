// The app-open ad manager: one app-open ad of the second network kept loaded, shown once at
// launch (when the remote configuration asks) and on return from the background, with guards
// against showing one on top of, or right after, another full-screen ad. The second network
// answers on its own thread; every answer is handed to the main loop as one step, in order.
#pragma once

#include "game/ads/LoadRetry.h"
#include "game/core/SingletonComponent.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/DirectTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace starlap {

class AOAManager : public SingletonComponent<AOAManager> {
public:
    static inline std::string AD_UNIT_ID;
    static inline sdk::ScreenOrientation orientation = sdk::ScreenOrientation::LandscapeLeft;
    static inline std::shared_ptr<sdk::AppOpenAd> ad;
    static inline bool _isLoading = false;
    static inline int _timeLoad = 0;

    bool isShowingAd = false;
    bool dropAOA = false;
    engine::RoutineHandle i_ShowAOA;

    static bool IsAdAvailable() { return ad != nullptr; }
    static void Setup();
    static void LoadAd();

    void Awake() override;
    // Times out an unanswered load and starts a retry once its back-off is over.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void ShowAOA();
    void ShowAdIfAvailable();

private:
    // A new manager means a new run: the static ad state of an earlier one is not carried over.
    static void ResetLoadState();
    static void OnLoadAnswered(std::uint64_t load, std::shared_ptr<sdk::AppOpenAd> loaded, bool failed);
    engine::Routine ShowRoutine();
    void RegisterHandlers(sdk::AppOpenAd& shown);

    // Numbers each load request, so an extra or late answer is told from the one awaited.
    static inline std::uint64_t lastLoad_ = 0;
    static inline LoadRetry loadRetry_;
};

}  // namespace starlap
