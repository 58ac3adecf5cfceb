// The settings opened over the fail screen, drawn for real at 1280x720 with the banner and the
// MREC loaded (the fail screen shows the MREC): every control of the settings looks the same as in
// the same frame drawn without any ad, so no ad lies over any of them. The pictures stay in the
// build folder (render_shots/).
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/window/WindowedSession.h"
#include "game/ads/MaxManager.h"
#include "support/LevelRig.h"
#include "support/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::PixelImage;

std::string ShotPath(const std::string& name) {
    auto dir = std::filesystem::current_path() / "render_shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Share of the pixels in `r` whose colour differs between the two pictures by more than a
// little on some channel (the level behind the panels moves a little from frame to frame).
double ChangedShare(const PixelImage& a, const PixelImage& b, const engine::UiRect& r) {
    int changed = 0, all = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(a.height, static_cast<int>(r.max.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(a.width, static_cast<int>(r.max.x)); ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            ++all;
            if (std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24) ++changed;
        }
    }
    return all ? static_cast<double>(changed) / all : 0.0;
}

TEST(SettingsOverFailRender, EveryControlShowsAsWithoutAdsWhileTheFailScreenHasItsMrec) {
    gametest::LevelRig rig;
    ASSERT_TRUE(rig.booted);
    engine::WindowedSessionOptions o;
    o.window.offscreen = true;
    o.window.width = 1280;
    o.window.height = 720;
    engine::WindowedSession session(rig.h.rt, o);
    ASSERT_TRUE(session.ok()) << "no GL context or renderer under the offscreen driver; the log says why";
    auto frame = [&] { ASSERT_TRUE(session.Step(engine::WindowedSession::kFixedStep)); };

    rig.h.mediation->Script().RaiseInitialized();
    frame();
    auto& max = *starlap::MaxManager::ins;
    ASSERT_TRUE(rig.h.mediation->Script().Raise(sdk::AdFormat::Banner, sdk::MediationNotice::Loaded, max.BannerAdUnitId));
    ASSERT_TRUE(rig.h.mediation->Script().Raise(sdk::AdFormat::Mrec, sdk::MediationNotice::Loaded, max.MrecAdUnitId));
    ASSERT_TRUE(rig.StartLevel());
    rig.Touch("Kill Volume");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsOpenedUI(starlap::UIID::UICFail); }, 3.0, "the fail screen"));
    rig.Run(1.0);
    frame();
    ASSERT_TRUE(session.renderer()->SaveScreenshot(ShotPath("fail_with_mrec.png")));
    ASSERT_TRUE(rig.Find("AdOverlay/Mrec")->activeInHierarchy()) << "the fail screen shows its MREC";

    ASSERT_TRUE(rig.Click("UIManager/CanvasParent/UICFail/Panel/Btn_OpenSetting"));
    rig.Run(1.5);  // past the moment a banner hidden by the MREC would come back
    frame();
    ASSERT_TRUE(session.renderer()->SaveScreenshot(ShotPath("settings_over_fail.png")));
    const auto withAds = session.renderer()->CaptureFrame();
    const auto controls = gametest::Pressables();
    engine::GameObject* overlay = rig.Find("AdOverlay");
    overlay->SetActive(false);
    frame();
    const auto withoutAds = session.renderer()->CaptureFrame();
    overlay->SetActive(true);
    ASSERT_TRUE(withAds && withoutAds);

    int settingsControls = 0;
    for (const auto& c : controls) {
        if (c.path.find("UICSetting/") == std::string::npos) continue;
        ++settingsControls;
        EXPECT_LT(ChangedShare(*withAds, *withoutAds, c.rect), 0.02) << c.path << " " << gametest::Describe(c.rect)
                                                                     << " does not look as it does without ads";
    }
    EXPECT_GE(settingsControls, 10) << "the close, the slider, the quality arrows, the display, the schemes, the scheme screen";
}

}  // namespace
