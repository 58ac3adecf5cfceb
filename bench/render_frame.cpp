// One rendered frame at 1280x720 on the software rasteriser (Mesa llvmpipe through a windowless
// EGL context): the demo scene, and a level-like scene (a car, 500 static and 100 moving props,
// 60 pooled coins parked inactive, a HUD of 30 widgets) drawn the old way (every renderer on its
// own, no static batching) and the current way, then at each quality level. Reported: frame time
// median and 99th percentile with the rasteriser's work included (glFinish), draw calls per
// frame, the CPU time of the renderer's own code with the time inside driver calls taken out,
// and the whole process's CPU time per frame (the rasteriser's threads included: what a
// two-core machine has to find). Goal: 60 fps at the default quality on two cores.
// Run with LP_NUM_THREADS=2 (and taskset -c 0,1) to see a two-core machine.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessGlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One benchmark case, passed by value into DemoFrame. The demo cases at the bottom fill it by
// position, so field order matters: Config{1280, 720, 0, 0, true, false} sets width through
// softShadows and leaves the rest at their defaults. A field added in the middle would shift those
// values.
struct Config {
    int width = 1280;
    int height = 720;
    int shadowMapSize = 1024;
    int msaa = 0;
    bool ui = true;
    bool softShadows = false;
    const char* scene = "Demo";
    int quality = -1;        // >= 0: follow this quality level instead of the fields above
    bool batching = true;    // level scene: static props through StaticBatching
    bool instancing = true;  // repeated sub-meshes as one draw
};

using MaterialPtr = std::shared_ptr<engine::Material>;

// Each call makes a new material with alpha 1, so callers that want props to share one keep the
// pointer and pass it on.
MaterialPtr Mat(const char* name, glm::vec3 c, float gloss = 0.1f) {
    auto m = std::make_shared<engine::Material>(name, glm::vec4(c, 1.0f));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Position and scale are set as local values, so they are relative to the parent when there is
// one. The object is returned so that the caller can still rotate it or turn its shadows off.
engine::GameObject* Solid(const char* name, const std::shared_ptr<engine::Mesh>& mesh, const MaterialPtr& mat, glm::vec3 pos,
                          glm::vec3 scale, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = pos;
    go->transform().localScale = scale;
    auto& r = go->AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {mat};
    return go;
}

// Turns by 150 per second about y, which is 2.5 in a frame of 1/60 s.
class Spin : public engine::Component {
public:
    void Update() override { transform().Rotate({0.0f, 150.0f * engine::Time::deltaTime(), 0.0f}); }
};

// Computes the place afresh from origin and the clock instead of adding steps, so errors cannot
// build up. The swing is 2.5 to each side along x and repeats about every 3.7 s (2 pi / 1.7).
class Slide : public engine::Component {
public:
    glm::vec3 origin{0.0f};
    // Radians added to the sine's argument, to put neighbours out of step.
    float phase = 0.0f;
    void Update() override {
        transform().localPosition = origin + glm::vec3(2.5f * std::sin(engine::Time::time() * 1.7f + phase), 0.0f, 0.0f);
    }
};

// Drives down the track and starts over, as a car in a level would keep the camera moving.
class Drive : public engine::Component {
public:
    engine::Ref<engine::FollowCamera> camera;
    void Update() override {
        // At 1/60 s a frame this is 0.2 units, so 20 warm-up and 300 measured frames bring the car
        // to about z = -64, well short of the turning point at -260.
        transform().Translate({0.0f, 0.0f, -12.0f * engine::Time::deltaTime()});
        if (transform().position().z < -260.0f) {
            transform().SetPosition({0.0f, 0.0f, 0.0f});
            // The car has just jumped some 260 units in one step, so the camera is told to jump
            // with it rather than to follow across the gap.
            if (camera) camera->SnapToTarget();
        }
    }
};

// A level as the game builds one: road pieces, kerbs, fences, rails and blocks that never move
// (500 renderers), 60 spinning coins and 40 sliding hazards, 60 spare coins parked inactive in a
// pool, a car with wheels and lamps followed by the camera, and a HUD of 30 widgets.
void BuildLevel(bool batching) {
    using engine::GameObject;
    auto& rs = engine::RenderSettings::Current();
    // The settings are reached through a shared reference, so they go back to their defaults
    // before each level is built and nothing set by an earlier case carries over.
    rs = engine::RenderSettings{};
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetEulerAngles({-50.0f, -35.0f, 0.0f});
    auto& sun = sunObject->AddComponent<engine::Light>();
    sun.shadowStrength = 0.55f;

    auto box = engine::MeshPrimitives::Box();
    auto post = engine::MeshPrimitives::Cylinder(0.12f, 1.2f, 8);
    GameObject* level = GameObject::Create("Level");
    engine::Transform* root = &level->transform();
    // The ground is the lowest thing in the level, with nothing under it to receive a shadow, so
    // it casts none.
    Solid("Ground", engine::MeshPrimitives::Plane(600.0f, 600.0f), Mat("Grass", {0.47f, 0.74f, 0.35f}), {0, 0, -150}, glm::vec3(1.0f), root)
        ->GetComponent<engine::MeshRenderer>()->castShadows = false;
    // Each material is made once and shared by all the props of its kind.
    const auto asphalt = Mat("Asphalt", {0.30f, 0.32f, 0.36f});
    const auto red = Mat("Kerb Red", {0.9f, 0.18f, 0.16f}), white = Mat("Kerb White", {0.96f, 0.96f, 0.94f});
    const auto wood = Mat("Fence", {0.55f, 0.38f, 0.22f}), metal = Mat("Rail", {0.7f, 0.72f, 0.75f}, 0.5f);
    const auto block = Mat("Block", {0.95f, 0.62f, 0.16f});
    // Counts the static props, starting with the ground. Road, kerbs, posts and rails bring it to
    // 1 + 29 + 200 + 150 + 50 = 430, and the block loop fills the remaining 70, so changing an
    // earlier loop changes the number of blocks and not the total of 500.
    int placed = 1;
    for (int i = 0; i < 29; ++i, ++placed) {  // road pieces
        Solid("Road", box, asphalt, {0.0f, 0.04f, 10.0f - 10.0f * static_cast<float>(i)}, {8.0f, 0.08f, 10.0f}, root)
            ->GetComponent<engine::MeshRenderer>()->castShadows = false;
    }
    for (int i = 0; i < 100; ++i) {  // kerbs, both sides
        for (float side : {-4.25f, 4.25f}) {
            // The 2.9 step equals the kerb's length, so the pieces lie end to end. The inner edge
            // is at 4.25 - 0.25 = 4.0, exactly the edge of the 8-wide road.
            Solid("Kerb", box, (i % 2) ? white : red, {side, 0.08f, 10.0f - 2.9f * static_cast<float>(i)}, {0.5f, 0.16f, 2.9f}, root);
            ++placed;
        }
    }
    for (int i = 0; i < 75; ++i) {  // fence posts, both sides
        for (float side : {-6.0f, 6.0f}) {
            Solid("Post", post, wood, {side, 0.6f, 10.0f - 3.9f * static_cast<float>(i)}, glm::vec3(1.0f), root);
            ++placed;
        }
    }
    for (int i = 0; i < 50; ++i, ++placed) {  // rails
        const float side = (i % 2) ? 6.0f : -6.0f;
        // The integer division i / 2 gives both rails of a pair the same z: 0 and 1 lie at 6, 2
        // and 3 at -5.6.
        Solid("Rail", box, metal, {side, 0.9f, 6.0f - 11.6f * static_cast<float>(i / 2) * 1.0f}, {0.1f, 0.12f, 11.5f}, root);
    }
    for (; placed < 500; ++placed) {  // blocks and ramps beside the road
        const float k = static_cast<float>(placed);
        // The remainders scatter the blocks without a random generator, so every run draws the
        // same layout. Sideways they stay 9 to 23 units from the middle. Block 430, for example,
        // is even and so on the left: x is about -(9 + 9) = -18 and z about 10 - 239 = -229.
        Solid("Block", box, block, {(placed % 2 ? 1.0f : -1.0f) * (9.0f + std::fmod(k * 3.7f, 14.0f)), 0.5f, 10.0f - std::fmod(k * 7.3f, 290.0f)},
              {1.0f, 1.0f, 1.0f}, root);
    }
    // Runs after the last static prop is in place under Level. The coins, hazards and car are
    // created later and outside that object, so they are not part of what is combined.
    if (batching) engine::StaticBatching::Combine(*level);

    auto coinMesh = engine::MeshPrimitives::Cylinder(0.45f, 0.12f, 18);
    auto gold = Mat("Coin", {1.0f, 0.8f, 0.15f}, 0.7f);
    gold->SetColor("_EmissionColor", {0.25f, 0.17f, 0.0f, 1.0f});
    // The holder is created switched off, given its component and mesh, and only then activated if
    // wanted. The pooled coins go through the same steps but stay off.
    auto coin = [&](int i, bool active) {
        GameObject* holder = GameObject::Create("Coin", nullptr, false);
        holder->tag = "coin";
        // Three lanes at x = -2, 0 and 2, one coin every 4.5 units: coin 4 is at x = 0, z = -22.
        holder->transform().localPosition = {(i % 3 - 1) * 2.0f, 1.0f, -4.0f - 4.5f * static_cast<float>(i % 60)};
        holder->AddComponent<Spin>();
        // The tilt that stands the disc on its edge sits on the child, so Spin can turn the holder
        // about the upright axis without disturbing it.
        Solid("Coin Mesh", coinMesh, gold, {0, 0, 0}, glm::vec3(1.0f), &holder->transform())->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        if (active) holder->SetActive(true);
    };
    for (int i = 0; i < 60; ++i) coin(i, true);
    for (int i = 0; i < 60; ++i) coin(i, false);  // the pool
    auto hazard = Mat("Hazard", {0.85f, 0.2f, 0.6f});
    for (int i = 0; i < 40; ++i) {
        GameObject* h = Solid("Hazard", box, hazard, {0.0f, 0.5f, -20.0f - 6.5f * static_cast<float>(i)}, {1.2f, 1.0f, 1.2f}, nullptr);
        auto& slide = h->AddComponent<Slide>();
        // Slide overwrites localPosition on each update, so without this copy the hazard would
        // leave its place and swing about zero.
        slide.origin = h->transform().localPosition;
        slide.phase = static_cast<float>(i);
    }

    GameObject* car = GameObject::Create("Car");
    auto paint = Mat("Car Paint", {0.86f, 0.16f, 0.14f}, 0.6f);
    Solid("Body", box, paint, {0.0f, 0.55f, 0.0f}, {1.8f, 0.6f, 4.0f}, &car->transform());
    Solid("Cabin", box, Mat("Glass", {0.16f, 0.24f, 0.33f}, 0.9f), {0.0f, 1.1f, 0.3f}, {1.5f, 0.5f, 2.0f}, &car->transform());
    auto wheel = engine::MeshPrimitives::Cylinder(0.35f, 0.28f, 14);
    auto tyre = Mat("Tyre", {0.12f, 0.12f, 0.13f});
    for (float x : {-0.86f, 0.86f}) {
        for (float z : {-1.3f, 1.3f}) {
            // The cylinder is turned so that its axis runs across the car. Its centre is at the
            // height of its radius, 0.35, so it touches the ground.
            Solid("Wheel", wheel, tyre, {x, 0.35f, z}, glm::vec3(1.0f), &car->transform())->transform().SetLocalEulerAngles({0, 0, 90});
        }
    }
    auto& drive = car->AddComponent<Drive>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>().fieldOfView = 55.0f;
    auto& follow = cam->AddComponent<engine::FollowCamera>();
    follow.follow = &car->transform();
    follow.lookAt = &car->transform();
    // The car drives towards negative z, so +7 places the camera behind it, and the -2 below aims
    // at a point ahead of it.
    follow.offset = {0.0f, 2.8f, 7.0f};
    follow.lookAtOffset = {0.0f, 1.0f, -2.0f};
    // Set last because the camera is created after the car's Drive component.
    drive.camera = &follow;

    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>().referenceResolution = {1920.0f, 1080.0f};
    for (int i = 0; i < 30; ++i) {
        GameObject* w = GameObject::Create("Widget", &canvas->transform());
        auto& r = engine::RectTransform::Of(*w);
        // i % 2 picks the left or right edge and i / 2 % 3 the bottom, middle or top row. The next
        // line moves the widget inwards, one column further for every six. Widget 17 is anchored
        // top right, in column 2, at (-460, -80).
        r.anchorMin = r.anchorMax = {(i % 2) ? 1.0f : 0.0f, (i / 2 % 3) * 0.5f};
        r.anchoredPosition = {((i % 2) ? -1.0f : 1.0f) * (120.0f + 170.0f * static_cast<float>(i / 6)), (i / 2 % 3 == 2 ? -80.0f : 80.0f)};
        r.sizeDelta = {150.0f, 90.0f};
        if (i % 3 == 2) {
            auto& t = w->AddComponent<engine::Text>();
            t.SetText(i % 2 ? "00:12.34" : "x 12");
            t.fontSize = 44.0f;
            t.color = glm::vec4(1.0f);
        } else {
            auto& img = w->AddComponent<engine::Image>();
            img.sprite = (i % 3) ? "circle" : "rounded";
            img.color = {0.05f, 0.08f, 0.15f, 0.6f};
        }
    }
}

// Takes its own copy, so sorting leaves the caller's samples in order. The index is p times the
// count, rounded down and capped at the last element: for 300 samples, 0.99 gives index 297, the
// third largest. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void DemoFrame(benchmark::State& state, Config cfg) {
    // Created by the first case that runs and shared by the later ones, outliving each case's
    // runtime and renderer. If creating it failed, every later case is skipped too.
    static engine::HeadlessGlContext context;
    if (!context.ok()) {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    engine::Runtime rt;
    engine::Screen::SetSize(cfg.width, cfg.height);
    engine::GlRenderer::Options opts;
    // A quality of 0 or more makes the renderer follow that level. With -1 the level is set to the
    // default and the option fields below are meant to decide.
    opts.followQuality = cfg.quality >= 0;
    engine::RenderQuality::Set(cfg.quality >= 0 ? cfg.quality : engine::RenderQuality::kDefaultLevel);
    opts.shadowMapSize = cfg.shadowMapSize;
    opts.msaaSamples = cfg.msaa;
    opts.drawUi = cfg.ui;
    opts.instancing = cfg.instancing;
    engine::GlRenderer* renderer = engine::GlRenderer::Install(rt, opts);
    if (!renderer) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    engine::RegisterDemoScene(rt);
    rt.RegisterScene("Level", [batching = cfg.batching] { BuildLevel(batching); });
    rt.LoadSceneImmediate(cfg.scene);
    // Has to come after the scene is loaded, since the sun belongs to it. It applies to the
    // quality cases as well, which leave softShadows false and so start with hard shadows.
    if (engine::Light* sun = engine::Light::Sun()) sun->shadows = cfg.softShadows ? engine::Light::Shadows::Soft : engine::Light::Shadows::Hard;
    for (int i = 0; i < 20; ++i) rt.Frame(1.0f / 60.0f);  // glyphs, meshes and targets made
    // Finishes the drawing left over from the warm-up, so that the first sample does not pay for
    // it.
    glFinish();

    std::vector<double> frame, own, renderCpu;
    double drawCalls = 0.0, triangles = 0.0;
    rusage ru0{};
    // Read after the warm-up, so that setting up the scene does not count towards the CPU time per
    // frame.
    getrusage(RUSAGE_SELF, &ru0);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame(1.0f / 60.0f);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The cases are registered with UseManualTime, so the library counts only what is reported
        // here, in seconds, and each iteration has to report it.
        state.SetIterationTime(ms / 1000.0);
        frame.push_back(ms);
        own.push_back(renderer->stats().ownMs());
        renderCpu.push_back(renderer->stats().cpuMs);
        drawCalls += renderer->stats().drawCalls;
        triangles += static_cast<double>(renderer->stats().triangles);
    }
    // At least 1, so the averages never divide by zero.
    const double n = static_cast<double>(std::max<std::size_t>(frame.size(), 1));
    rusage ru1{};
    getrusage(RUSAGE_SELF, &ru1);
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    // User and system time of all threads together, so it can exceed the frame time: two threads
    // busy for 10 ms add up to 20 ms.
    state.counters["cpu_ms_per_frame"] = (sec(ru1.ru_utime) + sec(ru1.ru_stime) - sec(ru0.ru_utime) - sec(ru0.ru_stime)) * 1000.0 / n;
    state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
    state.counters["fps_p50"] = 1000.0 / std::max(Percentile(frame, 0.5), 1e-6);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["render_cpu_p50_ms"] = Percentile(renderCpu, 0.5);
    state.counters["own_cpu_p50_ms"] = Percentile(own, 0.5);
    state.counters["own_cpu_p99_ms"] = Percentile(own, 0.99);
    // Taken from the last frame, unlike the draw calls and triangles, which are averages.
    state.counters["shadow_casters"] = renderer->stats().shadowCasters;
    // Shut down explicitly while the runtime still exists. Quality level and screen size are
    // global, so they are put back for the next case.
    renderer->Shutdown();
    engine::RenderQuality::Reset();
    engine::Screen::SetSize(1280, 720);
}

}  // namespace

// Builds a level case at the default 1280x720. With quality -1 the default shadow map size and no
// multisampling apply.
Config Level(bool batching, bool instancing, int quality) {
    Config c;
    c.scene = "Level";
    c.batching = batching;
    c.instancing = instancing;
    c.quality = quality;
    return c;
}

// Before: every prop its own draw (no static batching, no instancing), in the shadow map too.
BENCHMARK_CAPTURE(DemoFrame, level_before, Level(false, false, -1))->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
// Differs from the case above only in batching and instancing, and in running 300 frames instead
// of 200.
BENCHMARK_CAPTURE(DemoFrame, level_after, Level(true, true, -1))->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, level_quality_low, Level(true, true, engine::RenderQuality::kLow))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, level_quality_medium, Level(true, true, engine::RenderQuality::kMedium))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, level_quality_high, Level(true, true, engine::RenderQuality::kHigh))
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
// The baseline for the demo scene. Each case below changes one setting against it: shadow map
// size, soft shadows, multisampling or resolution.
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720, Config{})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
// A shadow map size of 0 is how this case asks for no shadows.
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_no_shadows, Config{1280, 720, 0, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_soft_shadows, Config{1280, 720, 1024, 0, true, true})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_shadow2048, Config{1280, 720, 2048, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(DemoFrame, demo_1280x720_msaa4, Config{1280, 720, 1024, 4, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
// 2.25 times the pixels of the baseline, with everything else equal, which shows how the cost
// grows with resolution.
BENCHMARK_CAPTURE(DemoFrame, demo_1920x1080, Config{1920, 1080, 1024, 0, true, false})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
