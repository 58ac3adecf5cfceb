// One in-layout format of the mediation network: banner or MREC. A view exists once created for
// a unit; it then loads, refreshes its creative every so often, and is drawn by the game's UI
// where and at the size it says while it is shown and has a creative. Calls for a unit never
// created are ignored (logged), as the network does before it is initialised.
#pragma once

#include "sdk/ads/MediationContext.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// What the UI needs to draw a banner or an MREC.
struct AdViewState {
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdPosition position = AdPosition::TopCenter;
    float width = 0.0f;   // density-independent pixels
    float height = 0.0f;
    bool loaded = false;  // it has a creative to draw
    bool visible = false; // the game asked to show it
    HouseCreative creative;
    std::map<std::string, std::string> extraParameters;

    bool drawn() const { return loaded && visible; }
};

class MediationAdView {
public:
    MediationAdView(MediationContext& ctx, AdFormat format) : ctx_(ctx), format_(format) {}

    void SetNotices(AdViewNotices notices) { notices_ = std::move(notices); }
    void Create(const std::string& unit, AdPosition position);
    void SetExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    // Banners only: the height follows (a leaderboard from 728 wide, else a phone banner).
    void SetWidth(const std::string& unit, float width);
    void Load(const std::string& unit);
    void UpdatePosition(const std::string& unit, AdPosition position);
    void Show(const std::string& unit);
    void Hide(const std::string& unit);
    // A view reloads itself every refreshInterval while its auto-refresh is on (from creation).
    // Stopped, it loads only when asked; started again, the next refresh is one interval away.
    void StopAutoRefresh(const std::string& unit);
    void StartAutoRefresh(const std::string& unit);

    std::optional<AdViewState> State(const std::string& unit) const;
    // Every view of this format the UI should draw now.
    std::vector<AdViewState> Drawn() const;
    // The one the UI draws (the last of those, by unit): read every frame, so no copy.
    const AdViewState* LastDrawn() const;
    // Delivers one notice now, as a test script asks (loaded gives the view a creative).
    bool Raise(MediationNotice notice, const std::string& unit, const MediationError& error);
    AdFormat format() const { return format_; }

private:
    struct View {
        AdViewState state;
        std::uint64_t serial = 0;  // a newer load makes the older answer and refresh stale
        bool impressionPaid = false;
        bool autoRefresh = true;
        AdInfo info;
    };

    View* Find(const std::string& unit, const char* operation);
    void Answer(const std::string& unit, std::uint64_t serial);
    void ScheduleRefresh(const std::string& unit, std::uint64_t serial);
    void PayImpression(View& view);
    std::string Label(MediationNotice notice) const;

    MediationContext& ctx_;
    AdFormat format_;
    AdViewNotices notices_;
    std::map<std::string, View> views_;
};

}  // namespace sdk
