/*
 * Mirrors the ad networks' state onto one canvas, polled again each frame. LateUpdate asks the
 * networks what is on screen and passes the answers to the methods that fill, place or hide the
 * boxes and hold the game's pause. The overlay does not end an ad itself: a close press goes to
 * the network, and the box goes down when a later poll finds no ad. Build has to run first, as it
 * creates the boxes and sets the shared instance that the static methods use.
 */
#include "game/ui/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFocus.h"
#include "game/core/DontDestroy.h"
#include "game/core/GamePause.h"
#include "game/ui/UiBuild.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/MediationNetwork.h"

#include <cmath>

namespace starlap {

namespace {

// Reads the colour as 0xRRGGBB and ignores higher bits; alpha is fixed at 1. For example, 0xFF8000
// gives (1.0, 0.502, 0.0, 1.0).
glm::vec4 Accent(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Where a banner or an MREC sits, in the 1920x1080 reference space (its size is in dp; one dp
// draws as two reference pixels, a phone-like density).
ui::Place PlaceOf(const sdk::AdViewState& s) {
    // A 320 x 50 dp banner becomes 640 x 100 reference units.
    const glm::vec2 size{s.width * 2.0f, s.height * 2.0f};
    switch (s.position) {
        case sdk::AdPosition::TopCenter: return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, size, {0.5f, 1.0f}};
        case sdk::AdPosition::BottomCenter: return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, size, {0.5f, 0.0f}};
        case sdk::AdPosition::CenterLeft: return {{0.0f, 0.5f}, {0.0f, 0.5f}, {40, 0}, size, {0.0f, 0.5f}};
    }
    // Reached for a position the switch does not handle; the result is a default Place, without
    // the size computed above.
    return {};
}

// Headline and body font sizes (reference units) of each kind of box. A banner's body is one
// short line (the creatives are written for it), big enough to read on a 720p window.
constexpr glm::vec2 kBannerText{30.0f, 26.0f};
constexpr glm::vec2 kMrecText{40.0f, 32.0f};
constexpr glm::vec2 kFullScreenText{96.0f, 52.0f};

}  // namespace

// The headline takes the upper half of the box and the body the lower, by anchors, so both follow
// when ShowView resizes it. The 640 x 100 place of a small box is provisional, as ShowView
// overwrites it before the box is seen with an ad. Boxes start hidden.
AdOverlay::Box AdOverlay::MakeBox(engine::Transform& parent, const char* name, bool fullScreen, float headlineSize,
                                  float bodySize) {
    Box b;
    auto& bg = ui::MakeImage(name, parent, fullScreen ? ui::Fill() : ui::At({0.5f, 0.5f}, {640, 100}), ui::color::kPanel,
                             fullScreen ? "" : "rounded");
    b.root = &bg.gameObject();
    b.background = &bg;
    auto& t = bg.transform();
    b.headline = &ui::MakeText("Headline", t, ui::Place{{0.05f, 0.5f}, {0.95f, 0.95f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, "",
                               headlineSize, ui::color::kWhite);
    b.headline->wrap = true;
    b.body = &ui::MakeText("Body", t, ui::Place{{0.05f, 0.05f}, {0.95f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, "",
                           bodySize, ui::color::kWhite);
    b.body->wrap = true;
    bg.gameObject().SetActive(false);
    return b;
}

AdOverlay& AdOverlay::Build() {
    auto& canvas = ui::MakeCanvas("AdOverlay", nullptr, ui::Layer::Ads);
    // Switched off while the parts are made, because LateUpdate uses the boxes, the close button
    // and the guard without null checks.
    canvas.SetActive(false);
    canvas.AddComponent<DontDestroy>();
    auto& overlay = canvas.AddComponent<AdOverlay>();
    ins_ = &overlay;
    overlay.banner_ = MakeBox(canvas.transform(), "Banner", false, kBannerText.x, kBannerText.y);
    overlay.mrec_ = MakeBox(canvas.transform(), "Mrec", false, kMrecText.x, kMrecText.y);
    overlay.full_ = MakeBox(canvas.transform(), "FullScreenAd", true, kFullScreenText.x, kFullScreenText.y);
    auto& full = overlay.full_.root->transform();
    overlay.countdown_ = &ui::MakeText("txt_countdown", full, ui::At({0.5f, 0.12f}, {900, 80}), "", 44, ui::color::kWhite);
    // Top left: under the top-right corner lie the main menu's settings and the level's pause.
    auto& close = ui::MakeImage("btn_close", full, ui::Corner({0, 1}, {110, 110}, {40, 30}), glm::vec4(0, 0, 0, 0.6f), "circle");
    ui::MakeText("X", close.transform(), ui::Fill(), "✕", 64, ui::color::kWhite);
    engine::Ref<AdOverlay> self = &overlay;
    close.gameObject().AddComponent<engine::Button>().onClick.AddListener([self] {
        if (self) self->Btn_CloseAd();
    });
    overlay.closeButton_ = &close.gameObject();
    close.gameObject().AddComponent<engine::FocusFirst>();
    // A child of the canvas rather than of the full-screen box, so it can stay up after that box
    // is hidden.
    auto& guard = ui::MakeImage("CloseGuard", canvas.transform(), ui::Fill(), glm::vec4(0.0f));
    guard.gameObject().SetActive(false);
    overlay.closeGuard_ = &guard.gameObject();
    canvas.SetActive(true);
    return overlay;
}

// The id stands for the whole creative: new text or a new colour under the same id is not drawn
// while the box stays up. Hiding a box clears its id, so the next showing fills it again.
void AdOverlay::Fill(Box& box, const sdk::HouseCreative& creative) {
    if (box.shown == creative.id) return;
    box.shown = creative.id;
    box.background->color = Accent(creative.accentRgb);
    box.headline->SetText(creative.headline);
    box.body->SetText(creative.body);
}

bool AdOverlay::FullScreenShown() {
    const AdOverlay* o = ins_.Get();
    return o && o->full_.root && o->full_.root->activeInHierarchy();
}

void AdOverlay::LateUpdate() {
    auto* med = sdk::MediationNetwork::Find();
    auto* dir = sdk::DirectNetwork::Find();
    std::optional<sdk::FullScreenAdView> view;
    // The mediation network comes first; the direct one is asked only when mediation has no
    // full-screen ad. Btn_CloseAd keeps the same order, so a press closes the ad that is drawn.
    if (med) view = med->OnScreen();
    if (!view && dir) view = dir->OnScreen();
    // Has to come before ShowFullScreen: it detects the end of an ad by finding the box still
    // active from the previous frame, and ShowFullScreen switches that box off.
    GuardAfterClose(view.has_value());
    ShowFullScreen(view);
    ShowView(banner_, med ? med->Banner().LastDrawn() : nullptr);
    ShowView(mrec_, med ? med->Mrec().LastDrawn() : nullptr);
}

// A full-screen ad covers the game, so the game holds still under it (an overlay, not a phone
// that suspends the app): time, the run and the sounds wait until it goes.
void AdOverlay::ShowFullScreen(const std::optional<sdk::FullScreenAdView>& view) {
    full_.root->SetActive(view.has_value());
    // Acts only when the wanted state differs from the held one, so an ad takes one Hold and one
    // Release rather than one per frame.
    if (view.has_value() != GamePause::Held(PauseHolder::FullScreenAd)) {
        view ? GamePause::Hold(PauseHolder::FullScreenAd) : GamePause::Release(PauseHolder::FullScreenAd);
    }
    if (!view) {
        full_.shown.clear();
        return;
    }
    Fill(full_, view->creative);
    closeButton_->SetActive(view->canClose);
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1, never 0. With no time left, the
    // caption is the close hint, or empty while closing is not allowed.
    const std::string caption = view->secondsLeft > 0.0
                                    ? "Reward in " + std::to_string(static_cast<int>(std::ceil(view->secondsLeft))) + " s"
                                    : (view->canClose ? "Tap ✕ to close" : "");
    if (countdown_->text() != caption) countdown_->SetText(caption);
}

// The first branch runs on the one frame where the ad has gone but its box is still up. If that is
// at 10.0 s, the guard stays until 10.5 s; a new ad removes it at once, so it cannot block that
// ad's close button. Unscaled time keeps the wait independent of the game's time scale.
void AdOverlay::GuardAfterClose(bool fullScreenUp) {
    const float now = engine::Time::unscaledTime();
    if (!fullScreenUp && full_.root->activeSelf()) {
        guardUntil_ = now + kCloseGuardSeconds;
        closeGuard_->SetActive(true);
    } else if (fullScreenUp || now >= guardUntil_) {
        closeGuard_->SetActive(false);
    }
}

void AdOverlay::ShowView(Box& box, const sdk::AdViewState* state) {
    box.root->SetActive(state != nullptr);
    if (!state) {
        box.shown.clear();
        return;
    }
    Fill(box, state->creative);
    // Applied every frame, so a change of position or size shows even when the creative, and
    // therefore Fill, stays the same.
    const ui::Place p = PlaceOf(*state);
    auto& rt = engine::RectTransform::Of(*box.root);
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.size;
    rt.anchoredPosition = p.position;
}

void AdOverlay::CloseIfAllowed() {
    AdOverlay* o = ins_.Get();
    // The button is inactive when no full-screen ad is up and while the ad may not be closed yet,
    // so this one test covers both cases.
    if (o && o->closeButton_ && o->closeButton_->activeInHierarchy()) o->Btn_CloseAd();
}

void AdOverlay::Btn_CloseAd() {
    auto* med = sdk::MediationNetwork::Find();
    if (med && med->OnScreen()) {
        med->Close();
        // Returns so that one press closes one ad, even if the direct network has one too.
        return;
    }
    if (auto* dir = sdk::DirectNetwork::Find()) dir->Close();
}

}  // namespace starlap
