// The demo scene drawn for real under SDL's offscreen driver (Mesa's software rasteriser, as on
// CI), checked pixel by pixel where the picture must show something: the sky and the road, the
// Chinese label, the radial timer, and the car's paint before and after the paint button is
// clicked through the window's own input path. The PNGs stay in the build folder
// (render_shots/) for people to look at. Without a GL context these tests fail: they never skip.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/WindowedSession.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using engine::PixelImage;
using engine::UiDrawItem;

// The path hangs on the directory the tests are started from, not on where the sources lie.
std::string ShotPath(const std::string& name) { return (std::filesystem::current_path() / "render_shots" / name).string(); }

// Returns the options by value so that a test can add to them before it builds a session, as the
// screenshot run does.
engine::WindowedSessionOptions Offscreen(int w, int h) {
    engine::WindowedSessionOptions o;
    o.window.offscreen = true;
    o.window.width = w;
    o.window.height = h;
    o.window.title = "Starlap render test";
    return o;
}

class DemoRender : public ::testing::Test {
protected:
    ~DemoRender() override { engine::Screen::SetSize(1280, 720); }

    void Open(int w, int h) {
        session = std::make_unique<engine::WindowedSession>(rt, Offscreen(w, h));
        ASSERT_TRUE(session->ok()) << "no GL context or renderer under the offscreen driver; the log says why";
        engine::RegisterDemoScene(rt);
        rt.LoadSceneImmediate("Demo");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(session->Step(engine::WindowedSession::kFixedStep));
    }
    PixelImage Shot(const std::string& name) {
        EXPECT_TRUE(session->renderer()->SaveScreenshot(ShotPath(name)));
        auto img = session->renderer()->CaptureFrame();
        EXPECT_TRUE(img.has_value());
        return img ? *img : PixelImage{};
    }
    static UiDrawItem Item(const std::string& pathEnd) {
        for (const UiDrawItem& it : engine::BuildUiDrawList(engine::Screen::width(), engine::Screen::height())) {
            if (it.path().ends_with(pathEnd)) return it;
        }
        ADD_FAILURE() << "no UI item " << pathEnd;
        return {};
    }
    // Pixels in [min, max) for which `test` holds.
    template <class Fn>
    static int Count(const PixelImage& img, glm::vec2 min, glm::vec2 max, Fn test) {
        int n = 0;
        for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
            for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) n += test(img.At(x, y)) ? 1 : 0;
        return n;
    }
    static bool NearWhite(glm::u8vec4 p) { return p.r > 235 && p.g > 235 && p.b > 235; }
    static bool Greenish(glm::u8vec4 p) { return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 40; }

    // Declared before session, which is built on it, so that the session is destroyed first.
    engine::Runtime rt;
    std::unique_ptr<engine::WindowedSession> session;
};

// The first picture does not wait for SDL's controller support: pads open from the second
// frame on, or at once when asked for (a script plugging in a virtual pad).
TEST_F(DemoRender, PadsOpenOnceTheFirstPictureIsOut) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "another test left controller support running";
    Open(320, 180);
    Frames(1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    Frames(1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    session.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "closed with the window";
    Open(320, 180);
    session->events()->OpenGamepads();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(DemoRender, TheWindowSizeIsTheScreenSize) {
    Open(1024, 600);
    EXPECT_EQ(engine::Screen::width(), 1024);
    EXPECT_EQ(engine::Screen::height(), 600);
    // Pins the driver to Mesa's software rasteriser, so that the pixel thresholds below are not
    // met by some other GPU driver's picture.
    EXPECT_NE(session->renderer()->driverName().find("llvmpipe"), std::string::npos) << session->renderer()->driverName();
}

struct SizeCase {
    const char* name;
    int width, height;
};

class DemoAtSize : public DemoRender, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DemoAtSize, ShowsSkyRoadAndTheChineseLabel) {
    const SizeCase& c = GetParam();
    Open(c.width, c.height);
    // Half a second of scene time before the picture is taken.
    Frames(30);
    const PixelImage img = Shot(std::string("demo_") + c.name + ".png");
    // ASSERT, because the reads below use the case's width and height and would leave a picture of
    // another size.
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    // A real picture: many colours, blue sky above the horizon, grey road under the car.
    std::set<std::uint32_t> colors;
    // Every seventh pixel in both directions is plenty: 92 x 52 = 4784 samples for the smaller
    // picture.
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const auto p = img.At(x, y);
            // Keeps the top five bits of each channel and packs them into 15, so shades that
            // differ only slightly count as one colour. For example (255, 128, 0) becomes 31 << 10
            // | 16 << 5 | 0 = 32256.
            colors.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    EXPECT_GT(colors.size(), 200u);
    const auto sky = img.At(c.width / 2, c.height / 5);
    EXPECT_GT(sky.b, sky.r + 30) << "sky at the top centre";
    // Multiplying before dividing keeps the integer fraction alive, as 2 / 5 alone would be 0. At
    // 1280 x 720 this is pixel (512, 684).
    const auto road = img.At(c.width * 2 / 5, c.height * 19 / 20);
    EXPECT_LT(std::abs(road.r - road.b), 60) << "blue-grey road under the car";
    EXPECT_LT(road.g, 140);
    // The label "关卡" is white on a dark panel: a fair share of its box is glyph ink, spread
    // over both characters' halves.
    const UiDrawItem label = Item("Level Name");
    // Checked first, since splitting the box into two halves only makes sense for this
    // two-character text.
    ASSERT_EQ(label.text, "关卡");
    const glm::vec2 mid = (label.min + label.max) * 0.5f;
    // The two counts meet at mid.x, which belongs to the right half only.
    const int left = Count(img, {label.min.x, label.min.y}, {mid.x, label.max.y}, NearWhite);
    const int right = Count(img, {mid.x, label.min.y}, {label.max.x, label.max.y}, NearWhite);
    const float area = (label.max.x - label.min.x) * (label.max.y - label.min.y);
    EXPECT_GT(left + right, area * 0.03f) << "too little text ink in the label";
    // Each half needs a fifth of all the ink, so one drawn character beside a missing one fails
    // even if the total is high enough.
    EXPECT_GT(left, (left + right) / 5);
    EXPECT_GT(right, (left + right) / 5);
    // Outside the labels the panel has no white at all.
    const UiDrawItem panel = Item("Level Panel");
    // Covers the strip from the panel's top down to the label's top, drawn in by 4 pixels to stay
    // off the panel's border.
    EXPECT_EQ(Count(img, {panel.min.x + 4, panel.min.y + 4}, {panel.max.x - 4, label.min.y}, NearWhite), 0);
}

// Both sizes are 16:9, the second at half the scale. The name also goes into the PNG's file name,
// which keeps the two pictures apart.
INSTANTIATE_TEST_SUITE_P(Sizes, DemoAtSize, ::testing::Values(SizeCase{"1280x720", 1280, 720}, SizeCase{"640x360", 640, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels keep their layout between frames; a new text or a new place must still show at once.
TEST_F(DemoRender, ALabelShowsItsNewTextAndItsNewPlaceOnTheNextFrame) {
    Open(1280, 720);
    Frames(5);
    const UiDrawItem twelve = Item("Level Number");
    const int twoDigits = Count(Shot("label_12.png"), twelve.min, twelve.max, NearWhite);
    engine::GameObject* number = engine::GameObject::Find(twelve.path());
    ASSERT_NE(number, nullptr);
    number->GetComponent<engine::Text>()->SetText("1");
    Frames(1);
    const int oneDigit = Count(Shot("label_1.png"), twelve.min, twelve.max, NearWhite);
    EXPECT_GT(oneDigit, 0);
    EXPECT_LT(oneDigit, twoDigits * 3 / 4) << "the old two-digit layout was drawn again";
    engine::RectTransform::Of(*number).anchoredPosition.y -= 300.0f;
    Frames(1);
    const PixelImage moved = Shot("label_moved.png");
    EXPECT_EQ(Count(moved, twelve.min, twelve.max, NearWhite), 0) << "glyphs left at the old place";
    const UiDrawItem now = Item("Level Number");
    EXPECT_GT(Count(moved, now.min, now.max, NearWhite), 0);
}

TEST_F(DemoRender, TheTimerRingAndTheBarShowOnlyTheirFilledParts) {
    Open(1280, 720);
    Frames(60);  // one second into a three-second ring: a third is filled
    const PixelImage img = Shot("demo_ring.png");
    const UiDrawItem ring = Item("Timer Ring");
    // Checks the value before the pixels, so a wrong timer can be told from a wrong drawing. The
    // tolerance of 0.02 is about 7 degrees of the circle.
    EXPECT_NEAR(ring.fillAmount, 1.0f / 3.0f, 0.02f);
    const glm::vec2 c = (ring.min + ring.max) * 0.5f;
    // 0.35 of the width is 70 % of the outer radius, a point on the ring's band.
    const float r = (ring.max.x - ring.min.x) * 0.35f;
    auto at = [&](float clockwiseDegrees) {
        const float a = glm::radians(clockwiseDegrees);
        // Zero degrees is at the top and the angle grows clockwise. Image y grows downwards, hence
        // the minus: 90 degrees gives (c.x + r, c.y), the right side.
        return img.At(static_cast<int>(c.x + r * std::sin(a)), static_cast<int>(c.y - r * std::cos(a)));
    };
    // A third of the ring ends at 120 degrees, so the nearest samples, 105 and 150, stay well
    // clear of the edge.
    for (float deg : {15.0f, 60.0f, 105.0f}) EXPECT_TRUE(Greenish(at(deg))) << deg << " degrees should be filled";
    for (float deg : {150.0f, 240.0f, 330.0f}) EXPECT_FALSE(Greenish(at(deg))) << deg << " degrees should be empty";
    // The speed bar is filled from its left edge to 62 %.
    const UiDrawItem bar = Item("Speed Fill");
    // Here along is a fraction of the widget's whole width, not of its filled part, and the sample
    // is taken at half height. The samples at 0.55 and 0.7 enclose the 62 % edge.
    auto orange = [&](float along) {
        const auto p = img.At(static_cast<int>(bar.min.x + along * (bar.max.x - bar.min.x)), static_cast<int>((bar.min.y + bar.max.y) * 0.5f));
        return p.r > 200 && p.g > 100 && p.g < 190 && p.b < 90;
    };
    EXPECT_TRUE(orange(0.1f));
    EXPECT_TRUE(orange(0.55f));
    EXPECT_FALSE(orange(0.7f));
    EXPECT_FALSE(orange(0.95f));
}

TEST_F(DemoRender, ClipRectanglesCutWidgetsOff) {
    Open(640, 360);
    Frames(1);
    // A plain red square whose right half lies outside its clip rectangle; a pixel stays when its
    // centre is inside, edges included. Then one clipped on all sides at fractional edges, one
    // whose rectangle keeps no pixel, and one without a clip, which is drawn whole.
    engine::UiDrawItem item;
    item.min = {100, 100};
    item.max = {200, 200};
    item.color = {1, 0, 0, 1};
    item.clip = true;
    item.clipMin = {0, 0};
    item.clipMax = {150, 360};
    engine::UiDrawItem boxed = item;
    boxed.min = {300, 100};
    boxed.max = {400, 200};
    boxed.clipMin = {310.5f, 120.2f};
    boxed.clipMax = {389.4f, 180.6f};
    engine::UiDrawItem empty = item;
    empty.min = {450, 100};
    empty.max = {550, 200};
    empty.clipMin = {500, 150};
    empty.clipMax = {500.4f, 190};
    engine::UiDrawItem whole = item;
    whole.min = {100, 250};
    whole.max = {200, 300};
    whole.clip = false;
    engine::UiRenderer ui;
    ASSERT_TRUE(ui.Init());
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 640, 360);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ui.Draw({item, boxed, empty, whole}, 640, 360), 3) << "one draw per clip rectangle";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the clip must not reach what is drawn after the UI";
    auto red = [](int x, int y) {
        std::uint8_t p[4] = {};
        glReadPixels(x, 360 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0] > 200 && p[1] < 50;
    };
    EXPECT_TRUE(red(120, 150));
    EXPECT_TRUE(red(149, 150)) << "centre 149.5 lies inside";
    EXPECT_FALSE(red(150, 150)) << "outside the clip rectangle";
    EXPECT_FALSE(red(190, 150));
    EXPECT_TRUE(red(100, 100));
    // Fractional edges: columns 310..388 and rows 120..180 have their centres inside.
    EXPECT_FALSE(red(309, 150));
    EXPECT_TRUE(red(310, 150));
    EXPECT_TRUE(red(388, 150));
    EXPECT_FALSE(red(389, 150));
    EXPECT_FALSE(red(350, 119));
    EXPECT_TRUE(red(350, 120));
    EXPECT_TRUE(red(350, 180));
    EXPECT_FALSE(red(350, 181));
    for (int x = 450; x < 550; x += 7) EXPECT_FALSE(red(x, 170)) << "a clip rectangle that keeps no pixel hides the widget";
    EXPECT_TRUE(red(100, 250));
    EXPECT_TRUE(red(199, 299));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
    ui.Release();
}

TEST_F(DemoRender, SpriteNamesFindPngFilesUnderUiAndFallBackToShapes) {
    Open(640, 360);
    // The asset root is shared by the whole process, so it is saved here and put back at the end.
    const std::filesystem::path previous = engine::Paths::AssetRoot();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "starlap-sprite-test";
    std::filesystem::create_directories(root / "ui" / "icons");
    { std::ofstream(root / "manifest.json") << "{}"; }
    PixelImage png;
    png.width = png.height = 4;
    // 4 x 4 = 16 opaque pixels of four bytes each, the layout that rgba holds.
    for (int i = 0; i < 16; ++i) png.rgba.insert(png.rgba.end(), {0, 200, 255, 255});
    // This ASSERT may leave the test early, which is harmless to other tests because the asset
    // root has not been switched yet.
    ASSERT_TRUE(png.SavePng((root / "ui" / "icons" / "gem.png").string()));
    engine::Paths::SetAssetRoot(root);
    engine::SpriteLibrary sprites;
    // The name carries neither the ui folder nor the extension: icons/gem is found as
    // ui/icons/gem.png under the root.
    const engine::SpriteInfo& gem = sprites.Resolve("icons/gem");
    EXPECT_EQ(gem.shape, engine::SpriteInfo::Shape::Texture);
    EXPECT_EQ(gem.size, glm::ivec2(4, 4));
    EXPECT_EQ(sprites.Resolve("rounded").shape, engine::SpriteInfo::Shape::Rounded);
    // Empties the log so that a match below can only come from the lookups that follow.
    engine::Log::ClearHistory();
    // A name that climbs out of the ui folder gives the plain shape, the same result as a name
    // with no file.
    EXPECT_EQ(sprites.Resolve("../../etc/passwd").shape, engine::SpriteInfo::Shape::Plain);
    EXPECT_EQ(sprites.Resolve("no_such_sprite").shape, engine::SpriteInfo::Shape::Plain);
    EXPECT_TRUE(engine::Log::Contains("no_such_sprite"));
    // The textures are released while the session's GL context still exists.
    sprites.Release();
    engine::Paths::SetAssetRoot(previous);
}

TEST_F(DemoRender, ClickingPaintThroughTheMouseRepaintsTheSharedCarMaterial) {
    Open(1280, 720);
    Frames(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::GameObject* car = engine::GameObject::Find("Car");
    ASSERT_NE(car, nullptr);
    // Reads the last drawn frame at a point fixed to the car, so the sample follows the car and
    // the camera. Screen points and image rows both start at the top left, so no flip is needed.
    auto paintPixel = [&] {
        const PixelImage img = *session->renderer()->CaptureFrame();
        // The rear of the car, just under the spoiler.
        const glm::vec3 p = cam->WorldToScreenPoint(car->transform().TransformPoint({0.3f, 0.95f, 1.9f}));
        return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const auto before = paintPixel();
    EXPECT_GT(before.r, before.b + 60) << "red paint";
    const UiDrawItem button = Item("Paint Button");
    const glm::vec2 at = (button.min + button.max) * 0.5f;
    // A click needs both the press and the release on the button. The events go into SDL's own
    // queue and wait there until the session takes them in a later step.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = session->window()->id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    // CaptureFrame shows what was last drawn, so frames must run first to take the click and then
    // draw the new paint.
    Frames(2);
    Shot("demo_repainted.png");
    const auto after = paintPixel();
    EXPECT_GT(after.b, after.r + 60) << "blue paint after one click";
}

TEST_F(DemoRender, ClosingTheWindowSendsTheQuitNoticeAndEndsTheLoop) {
    Open(640, 360);
    Frames(1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = session->window()->id();
    SDL_PushEvent(&e);
    // Frames cannot be used here, as it fails when Step returns false, and false is the expected
    // answer.
    EXPECT_FALSE(session->Step(engine::WindowedSession::kFixedStep));
    EXPECT_TRUE(session->events()->quit());
}

TEST_F(DemoRender, AScreenshotRunStopsAtItsTimeWithThePicture) {
    // Builds its own session instead of calling Open, because the screenshot options must be set
    // before the session is made.
    auto o = Offscreen(640, 360);
    o.screenshotPath = ShotPath("demo_run_at_half_second.png");
    o.screenshotAt = 0.5;
    // Removes the picture of an earlier run, which would otherwise let the check at the end pass
    // without a new one.
    std::filesystem::remove(o.screenshotPath);
    engine::WindowedSession s(rt, o);
    ASSERT_TRUE(s.ok());
    engine::RegisterDemoScene(rt);
    rt.LoadSceneImmediate("Demo");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_NEAR(rt.time().unscaledTime, 0.5, 1e-6);
    // Half a second at 1/60 second a frame is exactly 30 frames.
    EXPECT_EQ(rt.time().frameCount, 30);
    auto img = PixelImage::LoadPng(o.screenshotPath);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 640);
}

TEST_F(DemoRender, TheLastFrameCanBeReadAfterTheWindowSwapped) {
    Open(640, 360);
    Frames(3);
    const auto a = session->renderer()->CaptureFrame();
    // GL leaves the back buffer undefined after a swap, so equal bytes before and after show that
    // the capture does not rely on it.
    SDL_GL_SwapWindow(session->window()->handle());
    const auto b = session->renderer()->CaptureFrame();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rgba, b->rgba);
    const auto& st = session->renderer()->stats();
    // Lower bounds only, so the demo scene can change a little without breaking the test.
    EXPECT_GT(st.drawCalls, 50);
    EXPECT_GT(st.shadowCasters, 0);
    EXPECT_GT(st.particles, 0);
    EXPECT_GT(st.uiDrawCalls, 0);
}

}  // namespace

namespace {

// The same scene state drawn every way the renderer can: straight into the window or through
// the offscreen target, with instancing or without, at each quality level, each change taking
// effect on the very next frame.
TEST_F(DemoRender, DrawingChoicesApplyOnTheNextFrameAndKeepThePicture) {
    Open(640, 360);
    Frames(3);
    engine::GlRenderer& r = *session->renderer();
    auto drawWith = [&](auto change) {
        engine::GlRenderer::Options o = r.options();
        change(o);
        r.SetOptions(o);
        r.Render();
        return r.stats();
    };
    const auto direct = r.CaptureFrame();
    const engine::RenderStats instanced = drawWith([](auto& o) { o.alwaysOffscreen = true; });
    const auto offscreen = r.CaptureFrame();
    ASSERT_TRUE(direct && offscreen);
    EXPECT_EQ(direct->rgba, offscreen->rgba) << "the window's frame and the offscreen one are the same picture";
    const engine::RenderStats single = drawWith([](auto& o) { o.instancing = false; });
    const auto separate = r.CaptureFrame();
    EXPECT_LT(instanced.drawCalls, single.drawCalls) << "the coins and wheels are one draw each";
    EXPECT_EQ(instanced.triangles, single.triangles);
    ASSERT_TRUE(separate);
    EXPECT_EQ(separate->rgba, offscreen->rgba);

    struct Case {
        int level;
        bool shadows;
    };
    for (const Case c : {Case{engine::RenderQuality::kLow, false}, Case{engine::RenderQuality::kHigh, true},
                         Case{engine::RenderQuality::kMedium, true}}) {
        SCOPED_TRACE(c.level);
        engine::RenderQuality::Set(c.level);
        r.Render();
        EXPECT_EQ(r.stats().shadowCasters > 0, c.shadows);
        // The ground reaches far past the shadow map (kept short here, so at HIGH too): split, it
        // takes the lookup only where the map can shade it, drawn in more calls, to the same
        // picture, the shadows on it included.
        const float reach = engine::RenderSettings::Current().shadowDistance;
        engine::RenderSettings::Current().shadowDistance = 25.0f;
        r.Render();
        const engine::RenderStats split = r.stats();
        const auto withSplit = r.CaptureFrame();
        const engine::RenderStats whole = drawWith([](auto& o) { o.splitAtShadowReach = false; });
        const auto withoutSplit = r.CaptureFrame();
        ASSERT_TRUE(withSplit && withoutSplit);
        EXPECT_EQ(withSplit->rgba, withoutSplit->rgba);
        EXPECT_EQ(split.drawCalls > whole.drawCalls, c.shadows);
        drawWith([](auto& o) { o.splitAtShadowReach = true; });
        engine::RenderSettings::Current().shadowDistance = reach;
    }
    engine::RenderQuality::Reset();
}

// A plain opaque backdrop over the whole screen (a loading screen, a menu) hides the scene: the
// frame starts from the backdrop's colour and draws nothing under it. One with any see-through
// part, or not reaching every edge, leaves the scene drawn.
TEST_F(DemoRender, AnOpaqueFullScreenBackdropHidesTheSceneAndIsTheFramesClear) {
    Open(320, 180);
    Frames(2);
    engine::GameObject* canvas = engine::GameObject::Create("Backdrop canvas");
    canvas->AddComponent<engine::Canvas>().sortingOrder = 100;
    engine::GameObject* back = engine::GameObject::Create("Backdrop", &canvas->transform());
    engine::RectTransform::Of(*back).Stretch();
    auto& image = back->AddComponent<engine::Image>();
    struct Case {
        const char* name;
        float alpha;
        float inset;
        bool sceneHidden;
    };
    for (const Case c : {Case{"opaque", 1.0f, 0.0f, true}, Case{"see-through", 0.95f, 0.0f, false},
                         Case{"short of an edge", 1.0f, 4.0f, false}}) {
        SCOPED_TRACE(c.name);
        image.color = {0.2f, 0.4f, 0.6f, c.alpha};
        engine::RectTransform::Of(*back).sizeDelta = {-2.0f * c.inset, 0.0f};
        Frames(1);
        EXPECT_EQ(session->renderer()->stats().triangles == 0, c.sceneHidden);
        if (!c.sceneHidden) continue;
        const PixelImage img = Shot("backdrop.png");
        ASSERT_EQ(img.width, 320);
        const glm::u8vec4 want(51, 102, 153, 255);
        auto near = [&](glm::u8vec4 p) { return glm::all(glm::lessThanEqual(glm::abs(glm::ivec4(p) - glm::ivec4(want)), glm::ivec4(1))); };
        EXPECT_EQ(Count(img, {0, 0}, {320, 180}, near), 320 * 180) << "the backdrop's colour everywhere, nothing from under it";
    }
}

// A scene that sets the renderer up again in the same context (a benchmark per level, a tool)
// must draw without GL errors: the old renderer's programs are gone, none of them left in use.
TEST_F(DemoRender, ARendererSetUpAgainInTheSameContextDrawsWithoutGlErrors) {
    Open(320, 180);
    Frames(2);
    session->renderer()->Shutdown();
    const std::int64_t since = engine::Log::LastNumber();
    engine::Runtime again;
    engine::GlRenderer* r = engine::GlRenderer::Install(again, {});
    ASSERT_NE(r, nullptr);
    engine::RegisterDemoScene(again);
    again.LoadSceneImmediate("Demo");
    for (int i = 0; i < 3; ++i) again.Frame(engine::WindowedSession::kFixedStep);
    r->Shutdown();
    for (const engine::LogLine& line : engine::Log::Since(since)) {
        EXPECT_EQ(line.text.find("OpenGL error"), std::string::npos) << line.text;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The first UI frame draws every kind with one program (the software rasteriser then generates
// machine code once); the per-kind programs that take over afterwards must show the same picture.
TEST_F(DemoRender, TheFirstUiFrameLooksLikeTheFramesAfterIt) {
    Open(320, 180);
    const std::filesystem::path previous = engine::Paths::AssetRoot();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "starlap-first-frame-test";
    std::filesystem::create_directories(root / "ui");
    { std::ofstream(root / "manifest.json") << "{}"; }
    PixelImage png;
    png.width = png.height = 2;
    png.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(png.SavePng((root / "ui" / "checker.png").string()));
    engine::Paths::SetAssetRoot(root);
    auto image = [](glm::vec2 min, glm::vec2 max, const std::string& sprite, glm::vec4 color) {
        UiDrawItem it;
        it.min = min;
        it.max = max;
        it.sprite = sprite;
        it.color = color;
        return it;
    };
    std::vector<UiDrawItem> items = {image({0, 0}, {320, 180}, "", {0.1f, 0.1f, 0.3f, 1}),
                                     image({10, 10}, {110, 60}, "rounded", {1, 0.8f, 0.1f, 1}),
                                     image({120, 10}, {170, 60}, "circle", {0.2f, 0.9f, 0.3f, 0.8f}),
                                     image({180, 10}, {240, 70}, "checker", {1, 1, 1, 1})};
    UiDrawItem label;
    label.kind = UiDrawItem::Kind::Text;
    label.min = {10, 90};
    label.max = {310, 170};
    label.text = "Loading 星";
    label.fontSize = 40.0f;
    label.color = {1, 1, 1, 1};
    items.push_back(label);

    engine::UiRenderer ui;
    ASSERT_TRUE(ui.Init());
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 320, 180);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    auto frame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(items, 320, 180);
        std::vector<std::uint8_t> px(320 * 180 * 4);
        glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const auto first = frame();
    std::vector<std::uint8_t> later;
    for (int i = 0; i < 5; ++i) later = frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto differing = std::count_if(first.begin(), first.end(), [&, i = std::size_t{0}](std::uint8_t v) mutable {
        return std::abs(int(v) - int(later[i++])) > 2;
    });
    EXPECT_EQ(differing, 0) << "channels that differ between the first frame and a later one";
    const auto background = std::count(first.begin(), first.end(), std::uint8_t{0});
    EXPECT_LT(background, static_cast<long>(first.size() / 2)) << "the first frame drew something";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
    ui.Release();
    engine::Paths::SetAssetRoot(previous);
}

}  // namespace
