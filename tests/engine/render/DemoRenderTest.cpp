// The demo scene drawn for real under SDL's offscreen driver (Mesa's software rasteriser, as on
// CI). The pictures are kept in the build folder for people to look at.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/WindowedSession.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::PixelImage;

std::string ShotPath(const std::string& name) { return (std::filesystem::current_path() / "render_shots" / name).string(); }

engine::WindowedSessionOptions Offscreen(int w, int h) {
    engine::WindowedSessionOptions o;
    o.window.offscreen = true;
    o.window.width = w;
    o.window.height = h;
    o.window.title = "Starlap render test";
    return o;
}

TEST(DemoRender, DrawsTheDemoSceneToAPng) {
    engine::Runtime rt;
    engine::WindowedSession session(rt, Offscreen(1280, 720));
    ASSERT_TRUE(session.ok()) << "no GL context or renderer under the offscreen driver; the log says why";
    engine::RegisterDemoScene(rt);
    rt.LoadSceneImmediate("Demo");
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(session.Step(engine::WindowedSession::kFixedStep));
    ASSERT_TRUE(session.renderer()->SaveScreenshot(ShotPath("demo_1280x720.png")));
    auto img = PixelImage::LoadPng(ShotPath("demo_1280x720.png"));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1280);
    EXPECT_EQ(img->height, 720);
}

}  // namespace
