// Cost of one headless frame of a level-sized scene, and how many allocations it makes: a car on
// four wheels circling on the ground (physics), 500 static boxes, 100 moving props with a child
// each, 60 coins parked in a pool (built inactive, their Start still to come), and a HUD of 30
// widgets with a running clock and speed, a filling bar, a turning needle and one looping
// animation. Each frame also reads
// every object's world matrix and builds the UI draw list, as the renderer would.
//
// Allocations are counted by replacing the global operator new; the "allocs_per_frame" counter
// is the count over the timed frames divided by their number (Bullet allocates through malloc
// and is not counted).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// Every allocation of this binary is counted: bench/CountAllocations.h.
#include "bench/CountAllocations.h"

namespace {

using engine::GameObject;

// Every frame advances the scene by this same step, so the work done does not depend on how fast
// the machine runs. At 60 steps to the simulated second, the 300 frames in Level's constructor are
// 5 seconds and the 60 in BM_LevelFrame are 1 second.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kStatic = 500;
constexpr int kMoving = 100;
constexpr int kCoins = 60;
constexpr int kScreenW = 1280, kScreenH = 720;
// BuildCar tells the axles apart by index: entries 0 and 1, at z = -1.25, are steered, and 2 and 3
// are not. Reordering the entries changes which wheels turn.
const glm::vec3 kMounts[4] = {{-0.8f, 0, -1.25f}, {0.8f, 0, -1.25f}, {-0.8f, 0, 1.25f}, {0.8f, 0, 1.25f}};

// A prop sliding to and fro (a barrier, a moving platform): its child follows.
struct Slider : engine::Component {
    // The centre of the slide, read from the transform in Start, so the prop has to be placed
    // before then. Update writes origin plus an offset instead of adding to the current position,
    // which keeps the motion within 2 units either side and free of drift.
    glm::vec3 origin{0.0f};
    // In radians, advancing by one per second, so a full slide to and fro takes about 6.28
    // seconds. Level seeds it with the prop's index to put the props out of step with each other.
    float phase = 0.0f;
    void Start() override { origin = transform().localPosition; }
    void Update() override {
        phase += engine::Time::deltaTime();
        transform().localPosition = origin + glm::vec3(std::sin(phase) * 2.0f, 0.0f, 0.0f);
    }
};

// The turn is 180 per second, or 3 for a step of 1/60. Level creates these inactive and does not
// activate them, so here they weigh on the frame through their number and their world-matrix
// reads.
struct Coin : engine::Component {
    float spin = 0.0f;
    void Start() override { spin = 0.0f; }
    void Update() override {
        spin += 180.0f * engine::Time::deltaTime();
        transform().SetLocalEulerAngles({0.0f, spin, 0.0f});
    }
};

// The HUD's clock and bar, written every frame as a race HUD does.
struct RaceHud : engine::Component {
    // These five pointers are borrowed, and Update follows them without a null check. BuildHud
    // therefore has to fill them all before the first frame runs.
    engine::Text* clock = nullptr;
    engine::Text* speed = nullptr;
    engine::Image* bar = nullptr;
    engine::Transform* needle = nullptr;
    engine::Rigidbody* car = nullptr;
    float elapsed = 0.0f;
    // One fixed buffer serves both texts in turn, so the formatting itself needs no string on the
    // heap.
    char buffer[32] = {};
    void Update() override {
        elapsed += engine::Time::deltaTime();
        // Whole minutes, then the remaining seconds padded to five characters: 75.5 gives
        // "1:15.50".
        std::snprintf(buffer, sizeof buffer, "%d:%05.2f", static_cast<int>(elapsed) / 60, std::fmod(elapsed, 60.0f));
        clock->SetText(buffer);
        // The factor 3.6 turns metres per second into km/h, and the cast drops the fraction: 27.7
        // becomes 99.72 and shows as 99.
        std::snprintf(buffer, sizeof buffer, "%d km/h", static_cast<int>(car->speed() * 3.6f));
        speed->SetText(buffer);
        // The bar fills over ten seconds and then starts again from empty: at 12.5 seconds it
        // stands at 0.25.
        bar->SetFillAmount(std::fmod(elapsed, 10.0f) / 10.0f);
        needle->SetLocalEulerAngles({0.0f, 0.0f, -car->speed() * 4.0f});
    }
};

// Both anchors get the same point, which pins the widget to one spot of its parent instead of
// stretching it. Returning the object by reference lets callers chain AddComponent straight onto
// the call.
GameObject& Widget(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* go = GameObject::Create(name, &parent.transform());
    auto& r = engine::RectTransform::Of(*go);
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return *go;
}

// The constructor builds the whole scene and settles it, and Frame then runs one measured unit of
// work. The runtime is the first member, so it exists before any object is created and is
// destroyed after the vectors that hold raw pointers.
struct Level {
    engine::Runtime rt;
    // The objects whose matrices Frame reads: ground, 500 boxes, car, hull, four wheels, 100 props
    // with their 100 children, and 60 coins, 767 in all. The coin pool's root and the HUD are not
    // in it.
    std::vector<GameObject*> all;
    // Kept between frames so that its storage can be used again; a local vector would start empty
    // each time and add to the allocation count.
    std::vector<engine::UiDrawItem> items;
    engine::Rigidbody* body = nullptr;

    Level() {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        engine::Screen::SetSize(kScreenW, kScreenH);
        all.push_back(engine::StaticGeometry::AddBox(nullptr, "Ground", {0, -0.5f, 0}, {0, 0, 0}, {400, 1, 400}));
        for (int i = 0; i < kStatic; ++i) {
            // A grid of 25 columns and 20 rows, 3 units apart, starting at x = 15 while the car
            // starts at x = 0. The integer division picks the row: box 26 lands at x = 18, z =
            // -27.
            const glm::vec3 at{15.0f + static_cast<float>(i % 25) * 3.0f, 0.5f, -30.0f + static_cast<float>(i / 25) * 3.0f};
            all.push_back(engine::StaticGeometry::AddBox(nullptr, "Box", at, {0, 0, 0}, {1, 1, 1}, "fence"));
        }
        BuildCar();
        for (int i = 0; i < kMoving; ++i) {
            auto* prop = GameObject::Create("Barrier");
            // Ten to a row, 4 units apart: prop 37 gets x = -12 and z = -72.
            prop->transform().localPosition = {-40.0f + static_cast<float>(i % 10) * 4.0f, 0.5f, -60.0f - static_cast<float>(i / 10) * 4.0f};
            prop->AddComponent<Slider>().phase = static_cast<float>(i);
            all.push_back(prop);
            auto* mesh = GameObject::Create("Mesh", &prop->transform());
            // Nothing writes this position again, so the child moves only through its parent and
            // its world matrix has to follow the slide.
            mesh->transform().localPosition = {0, 0.5f, 0};
            all.push_back(mesh);
        }
        auto* pool = GameObject::Create("CoinPool");
        for (int i = 0; i < kCoins; ++i) {
            auto* coin = GameObject::Create("Coin", &pool->transform(), false);
            coin->AddComponent<Coin>();
            coin->AddComponent<engine::SphereCollider>().SetTrigger(true);
            all.push_back(coin);
        }
        // This has to come after BuildCar, because the HUD takes its copy of the body pointer
        // there.
        BuildHud();
        for (int i = 0; i < 300; ++i) rt.Frame(kDt);  // the car gets up to speed on its circle
    }

    void BuildCar() {
        // Created inactive and switched on in the last line, once the mass, hull and all four
        // wheels are in place, so the car does not come to life half built.
        auto* car = GameObject::Create("Car", nullptr, false);
        car->transform().localPosition = {0, 0.5f, 0};
        body = &car->AddComponent<engine::Rigidbody>();
        body->SetMass(1200.0f);
        body->SetDrag(0.2f);
        auto* hull = GameObject::Create("Hull", &car->transform());
        hull->transform().localPosition = {0, 0.25f, 0};
        hull->AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.6f, 4.0f});
        all.push_back(car);
        all.push_back(hull);
        for (int i = 0; i < 4; ++i) {
            auto* w = GameObject::Create("Wheel", &car->transform());
            w->transform().localPosition = kMounts[i];
            auto& wheel = w->AddComponent<engine::WheelCollider>();
            wheel.radius = 0.35f;
            wheel.motorTorque = 200.0f;
            // A constant 25 on the first two wheels, with steady torque on all four, keeps the car
            // circling without any input.
            wheel.steerAngle = i < 2 ? 25.0f : 0.0f;
            all.push_back(w);
        }
        car->SetActive(true);
    }

    void BuildHud() {
        auto* canvas = GameObject::Create("HUD");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        engine::RectTransform::Of(*canvas).Stretch();
        auto& hud = canvas->AddComponent<RaceHud>();
        auto& top = Widget("TopBar", *canvas, {0.5f, 1.0f}, {0, -60}, {1800, 100});
        top.AddComponent<engine::Image>().color = {0, 0, 0, 0.4f};
        hud.clock = &Widget("txt_time", top, {0.5f, 0.5f}, {0, 0}, {300, 80}).AddComponent<engine::Text>();
        hud.clock->fontSize = 48.0f;
        Widget("txt_coins", top, {0.0f, 0.5f}, {200, 0}, {200, 80}).AddComponent<engine::Text>().SetText("0 / 60");
        Widget("txt_level", top, {1.0f, 0.5f}, {-200, 0}, {300, 80}).AddComponent<engine::Text>().SetText("Level 12");
        auto& barBack = Widget("BarBack", top, {0.5f, 0.0f}, {0, -20}, {600, 16});
        barBack.AddComponent<engine::Image>().color = {1, 1, 1, 0.3f};
        hud.bar = &Widget("BarFill", barBack, {0.5f, 0.5f}, {0, 0}, {600, 16}).AddComponent<engine::Image>();
        hud.bar->fillMethod = engine::FillMethod::Horizontal;
        for (int s = 0; s < 3; ++s) Widget("Star", top, {0.5f, 0.5f}, {200.0f + 50.0f * static_cast<float>(s), 0}, {40, 40}).AddComponent<engine::Image>().sprite = "star";
        auto& pause = Widget("btn_pause", *canvas, {1.0f, 1.0f}, {-80, -180}, {100, 100});
        pause.AddComponent<engine::Image>().sprite = "pause";
        pause.AddComponent<engine::Button>();
        for (int p = 0; p < 2; ++p) {
            // The horizontal offset changes sign with the anchored corner, 150 from the left edge
            // for the brake and -150 from the right for the gas, so both pedals sit inward from
            // their side.
            auto& pedal = Widget(p ? "btn_gas" : "btn_brake", *canvas, {p ? 1.0f : 0.0f, 0.0f}, {p ? -150.0f : 150.0f, 150}, {200, 200});
            pedal.AddComponent<engine::Image>().sprite = "pedal";
            pedal.AddComponent<engine::PointerHandler>();
            Widget("txt", pedal, {0.5f, 0.5f}, {0, 0}, {200, 60}).AddComponent<engine::Text>().SetText(p ? "GAS" : "BRAKE");
        }
        auto& map = Widget("MiniMap", *canvas, {0.0f, 1.0f}, {180, -300}, {300, 300});
        map.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
        for (int i = 0; i < 10; ++i) {
            Widget("Dot", map, {0.5f, 0.5f}, {-120.0f + 25.0f * static_cast<float>(i), 0}, {12, 12}).AddComponent<engine::Image>().sprite = "circle";
        }
        auto& gauge = Widget("Speedometer", *canvas, {1.0f, 0.0f}, {-450, 120}, {200, 200});
        gauge.AddComponent<engine::Image>().sprite = "circle";
        hud.needle = &Widget("Needle", gauge, {0.5f, 0.5f}, {0, 0}, {8, 90}).AddComponent<engine::Image>().transform();
        hud.speed = &Widget("txt_speed", gauge, {0.5f, 0.0f}, {0, 30}, {200, 40}).AddComponent<engine::Text>();
        hud.car = body;
        Widget("txt_lap", top, {0.5f, 0.5f}, {-300, 0}, {160, 80}).AddComponent<engine::Text>().SetText("Lap 1/3");
        auto& badge = Widget("CoinBadge", *canvas, {0.0f, 1.0f}, {80, -180}, {80, 80});
        badge.AddComponent<engine::Image>().sprite = "coin";
        engine::AnimatorController pulse;
        pulse.defaultState = "Pulse";
        // The state lasts 1 second: the badge grows to 1.2 in the first half and shrinks back in
        // the second. It ends at the scale it began with, so the loop has no jump.
        engine::AnimState state;
        state.name = "Pulse";
        state.loop = true;
        state.length = 1.0f;
        engine::AnimTrack grow;
        grow.property = engine::AnimProperty::Scale;
        grow.from = {1, 1, 1, 0};
        grow.to = {1.2f, 1.2f, 1, 0};
        grow.duration = 0.5f;
        // Copying the first track carries over its property and 0.5 duration, leaving only the end
        // points to swap and the start to move.
        engine::AnimTrack shrink = grow;
        shrink.from = grow.to;
        shrink.to = grow.from;
        shrink.start = 0.5f;
        state.tracks = {grow, shrink};
        pulse.states.push_back(state);
        badge.AddComponent<engine::Animator>().SetController(pulse);
    }

    // One frame as the windowed loop runs it, with the renderer's reads done headless.
    void Frame() {
        rt.Frame(kDt);
        glm::vec3 sum{0.0f};
        // Column 3 of a world matrix is its translation. Summing these and handing the sum to
        // DoNotOptimize keeps the compiler from dropping the reads.
        for (GameObject* go : all) sum += glm::vec3(go->transform().localToWorldMatrix()[3]);
        benchmark::DoNotOptimize(sum);
        engine::BuildUiDrawList(kScreenW, kScreenH, items);
        benchmark::DoNotOptimize(items.data());
    }
};

void BM_LevelFrame(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, and
    // each call builds a fresh level, outside the timed loop.
    Level level;
    // Unlike the constructor's frames, these also build the draw list, so first-time growth of the
    // item vector falls before the count is taken.
    for (int i = 0; i < 60; ++i) level.Frame();
    const std::uint64_t before = benchalloc::Count();
    std::int64_t frames = 0;
    for (auto _ : state) {
        level.Frame();
        ++frames;
    }
    // Read before the counters are filled in, since adding entries to that map allocates too.
    const std::uint64_t allocations = benchalloc::Count() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["objects"] = static_cast<double>(level.rt.ObjectCount());
    state.counters["ui_items"] = static_cast<double>(level.items.size());
    state.counters["car_speed"] = level.body->speed();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// This defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
