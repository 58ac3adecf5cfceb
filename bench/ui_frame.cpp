// Cost of the UI model on a screen like the level map: a grid of 30 level buttons with
// labels and stars over six stacked screens. Building the draw list is a frame's UI work (with
// the keys' focus ring on a button it also checks that nothing covers the button); a click is two
// hit tests and the handler. The keys' focus, while its ring is shown, checks each frame that its
// button can still be pressed, and looks for another when it cannot.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiInput.h"

#include <benchmark/benchmark.h>

namespace {

using engine::GameObject;

// Makes a child of parent and places it; pos goes to the anchored position and size to sizeDelta.
// The returned object lets callers add components in one expression.
GameObject& Rect(const char* name, GameObject& parent, glm::vec2 pos, glm::vec2 size) {
    auto* go = GameObject::Create(name, &parent.transform());
    auto& rt = engine::RectTransform::Of(*go);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return *go;
}

// Builds the whole scene in its constructor and owns the runtime the scene lives in. The click
// handlers capture this, so a LevelMap must stay where it was built and not be copied or moved.
struct LevelMap {
    engine::Runtime rt;
    GameObject* lastButton = nullptr;
    int clicks = 0;

    LevelMap() {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        // Matches the 1280 by 720 that BM_BuildUiDrawList passes, so layout and draw list agree on
        // the screen size.
        engine::Screen::SetSize(1280, 720);
        for (int screen = 0; screen < 6; ++screen) {
            auto* canvas = GameObject::Create("Screen" + std::to_string(screen));
            canvas->AddComponent<engine::Canvas>().sortingOrder = screen;
            canvas->AddComponent<engine::CanvasScaler>();
            engine::RectTransform::Of(*canvas).Stretch();
            auto& panel = Rect("Panel", *canvas, {0, 0}, {1600, 900});
            // Only the panel of screen 5, which has the highest sorting order, is opaque; the five
            // below have alpha 0.
            panel.AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.2f, screen == 5 ? 1.0f : 0.0f};
            if (screen != 5) continue;
            for (int i = 0; i < 30; ++i) {
                // Ten buttons a row, 160 apart, with rows 200 apart: i = 0 lands at (-700, 300)
                // and i = 29 at column 9, row 2, which is (740, -100).
                auto& button = Rect("Level", panel, {-700.0f + 160.0f * static_cast<float>(i % 10), 300.0f - 200.0f * static_cast<float>(i / 10)}, {140, 160});
                button.AddComponent<engine::Image>().sprite = "rounded";
                button.AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
                auto& label = Rect("txt_level", button, {0, 20}, {120, 60});
                label.AddComponent<engine::Text>().SetText("关卡" + std::to_string(i + 1));
                for (int s = 0; s < 3; ++s) {
                    // The three stars sit at x = -40, 0 and 40, below the middle of the button.
                    Rect("Star", button, {-40.0f + 40.0f * static_cast<float>(s), -50}, {34, 34})
                        .AddComponent<engine::Image>()
                        .sprite = "circle";
                }
                // Overwritten on each pass, so it ends as the thirtieth button, the one the click
                // benchmark aims at.
                lastButton = &button;
            }
        }
        // One frame before any timing lets the new scene go through the runtime once.
        rt.Frame(1.0f / 60.0f);
    }
};

void BM_BuildUiDrawList(benchmark::State& state) {
    LevelMap map;
    std::size_t items = 0;
    for (auto _ : state) {
        auto list = engine::BuildUiDrawList(1280, 720);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
    // The constructor creates 162 objects: 6 screens, 6 panels, and 30 buttons with a label and
    // three stars each.
    state.counters["objects"] = static_cast<double>(map.rt.ObjectCount());
}
BENCHMARK(BM_BuildUiDrawList)->Unit(benchmark::kMicrosecond);

void BM_BuildUiDrawListWithFocusRing(benchmark::State& state) {
    LevelMap map;
    engine::UiFocus::Focus(map.lastButton);
    engine::UiFocus::ShowRing(true);
    std::size_t items = 0;
    for (auto _ : state) {
        auto list = engine::BuildUiDrawList(1280, 720);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    engine::UiFocus::Reset();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildUiDrawListWithFocusRing)->Unit(benchmark::kMicrosecond);

// The keys' per-frame check while the ring is shown: is the focused button still pressable?
void BM_FocusStillReachable(benchmark::State& state) {
    LevelMap map;
    engine::UiFocus::Focus(map.lastButton);
    engine::UiFocus::ShowRing(true);
    for (auto _ : state) benchmark::DoNotOptimize(engine::UiFocus::FocusedReachable());
    engine::UiFocus::Reset();
}
BENCHMARK(BM_FocusStillReachable)->Unit(benchmark::kMicrosecond);

// The worst frame of the ring following the screens: the focus is gone and something covers
// every button (a loading overlay, a full-screen ad), so each frame looks for one and finds none.
void BM_FocusLookedForUnderACover(benchmark::State& state) {
    LevelMap map;
    auto* cover = GameObject::Create("Cover");
    cover->AddComponent<engine::Canvas>().sortingOrder = 10;
    cover->AddComponent<engine::CanvasScaler>();
    engine::RectTransform::Of(*cover).Stretch();
    Rect("Blocker", *cover, {0, 0}, {4000, 4000}).AddComponent<engine::Image>();
    map.rt.Frame(1.0f / 60.0f);
    engine::UiFocus::ShowRing(true);
    for (auto _ : state) {
        engine::UiFocus::Focus(nullptr);
        benchmark::DoNotOptimize(engine::UiFocus::EnsureFocus());
    }
    if (engine::UiFocus::Focused()) state.SkipWithError("a covered button took the focus");
    engine::UiFocus::Reset();
}
BENCHMARK(BM_FocusLookedForUnderACover)->Unit(benchmark::kMicrosecond);

void BM_ClickThroughHitTesting(benchmark::State& state) {
    LevelMap map;
    for (auto _ : state) benchmark::DoNotOptimize(engine::UiInput::ClickWidget(*map.lastButton));
    // Without this check a click that missed the button would still yield a plausible time. The
    // count comes from the listener, so it proves the handler ran.
    if (map.clicks == 0) state.SkipWithError("the button never received a click");
}
BENCHMARK(BM_ClickThroughHitTesting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
