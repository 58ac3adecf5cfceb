// Cost of creating and of destroying N objects in one frame, the way a level spawns and clears
// coins and props in bursts or a replay reloads them: each object has a child, a component that
// updates and a routine waiting in it, and the scene holds 500 other objects with their own
// routines besides. Time per object should not grow with N (the per_object counter, seconds).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::GameObject;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBystanders = 500;

struct Prop : engine::Component {
    float angle = 0.0f;
    engine::Routine Blink() {
        for (;;) co_await engine::WaitForSeconds{30.0f};
    }
    void Start() override { StartCoroutine(Blink()); }
    void Update() override { angle += engine::Time::deltaTime(); }
};

struct Scene {
    engine::Runtime rt;
    Scene() {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        for (int i = 0; i < kBystanders; ++i) Spawn();
        rt.Frame(kDt);
    }
    static GameObject* Spawn() {
        auto* go = GameObject::Create("Prop");
        go->AddComponent<Prop>();
        GameObject::Create("Mesh", &go->transform());
        return go;
    }
};

void PerObject(benchmark::State& state, int n) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DestroyObjectsInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    std::vector<GameObject*> batch;
    for (auto _ : state) {
        state.PauseTiming();
        batch.clear();
        for (int i = 0; i < n; ++i) batch.push_back(Scene::Spawn());
        scene.rt.Frame(kDt);  // they start and wait in their routines
        state.ResumeTiming();
        for (GameObject* go : batch) GameObject::Destroy(go);
        scene.rt.Frame(kDt);
    }
    if (scene.rt.ObjectCount() != 2u * kBystanders) state.SkipWithError("the batch was not freed");
    PerObject(state, n);
}
BENCHMARK(BM_DestroyObjectsInOneFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CreateObjectsInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    std::vector<GameObject*> batch;
    for (auto _ : state) {
        batch.clear();
        for (int i = 0; i < n; ++i) batch.push_back(Scene::Spawn());
        scene.rt.Frame(kDt);  // their Start runs and their routines begin
        state.PauseTiming();
        for (GameObject* go : batch) GameObject::Destroy(go);
        scene.rt.Frame(kDt);
        state.ResumeTiming();
    }
    PerObject(state, n);
}
BENCHMARK(BM_CreateObjectsInOneFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Parking and reusing pooled objects: N coins switched off and back on in one frame.
void BM_ParkAndReuseObjectsInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    std::vector<GameObject*> pool;
    for (int i = 0; i < n; ++i) pool.push_back(Scene::Spawn());
    scene.rt.Frame(kDt);
    for (auto _ : state) {
        for (GameObject* go : pool) go->SetActive(false);
        scene.rt.Frame(kDt);
        for (GameObject* go : pool) go->SetActive(true);
        scene.rt.Frame(kDt);
    }
    PerObject(state, n);
}
BENCHMARK(BM_ParkAndReuseObjectsInOneFrame)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
