// Draws what the ad networks put on screen: the full-screen house ad of either network (with its
// rewarded countdown and a close button for the player), the banner and the MREC boxes at their
// named positions. It draws above every other canvas; headless runs have nothing to look at, but
// the same objects exist, so scripts can inspect and close ads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/MediationAdView.h"

#include <optional>

namespace starlap {

class AdOverlay : public engine::Component {
public:
    // Builds the overlay canvas (kept across scenes) and returns its component.
    static AdOverlay& Build();
    // A full-screen ad covers the screen now.
    static bool FullScreenShown();
    // How long after a full-screen ad leaves the screen presses still go nowhere: the second
    // click of a double click on its close button, or a tap on an ad that closed by itself,
    // would otherwise land on the screen below (the settings button, the pause button).
    static constexpr float kCloseGuardSeconds = 0.5f;

    void LateUpdate() override;
    // The player's close: the network on screen takes its ad down.
    void Btn_CloseAd();
    // The back key on a full-screen ad: closes it when its close button is shown.
    static void CloseIfAllowed();

private:
    struct Box {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> headline;
        engine::Ref<engine::Text> body;
        std::string shown;  // the creative on the box now, so it is filled once, not every frame
    };
    // Headline and body sizes suit the box; texts too long for it wrap and, if need be, shrink.
    static Box MakeBox(engine::Transform& parent, const char* name, bool fullScreen, float headlineSize, float bodySize);
    static void Fill(Box& box, const sdk::HouseCreative& creative);
    void ShowFullScreen(const std::optional<sdk::FullScreenAdView>& view);
    void GuardAfterClose(bool fullScreenUp);
    void ShowView(Box& box, const sdk::AdViewState* state);

    static inline engine::Ref<AdOverlay> ins_;
    Box full_, banner_, mrec_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::GameObject> closeGuard_;  // a clear full-screen catcher of presses
    float guardUntil_ = 0.0f;                     // unscaled time
};

}  // namespace starlap
