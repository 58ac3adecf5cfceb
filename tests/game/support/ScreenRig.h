// A booted game for tests of screens: the harness run to "Home" with a loaded player record, on
// scripted ad networks (no ad shows unless a test raises one), stepped in frames of exactly
// representable length. Screens are the real templates; clicks go through real hit testing, so a
// covered or hidden button fails as it would for a player.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/UiInput.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/uiFade.h"
#include "game/ui/UIManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gametest {

class ScreenRig {
public:
    // Close to 60 fps and sums without rounding, so 2 s is exactly 128 frames.
    static constexpr float kStep = 1.0f / 64.0f;

    explicit ScreenRig(HarnessOptions options = HarnessOptions::Scripted()) : h(std::move(options)) {
        h.Boot();
        booted = h.RunUntil([this] { return scene() == "Home" && starlap::DataManager::ins->isLoaded && FadeClear(); }, 15.0,
                            "the boot to reach Home with the fade gone", kStep);
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, double timeout, const std::string& what) {
        return h.RunUntil(done, timeout, what, kStep);
    }
    // Whole frames of kStep covering `seconds` of unscaled time.
    void Run(double seconds) { h.rt.RunFrames(static_cast<int>(std::ceil(seconds / kStep - 1e-9)), kStep); }
    void Frames(int n) { h.rt.RunFrames(n, kStep); }

    // The fade overlay is transparent and lets presses through.
    bool FadeClear() const {
        auto* fade = starlap::uiFade::ins.Get();
        return !fade || !fade->canvasGroup || !fade->canvasGroup->blocksRaycasts;
    }

    starlap::PlayerData& player() { return *starlap::DataManager::ins->playerData; }
    const starlap::LevelData& levelData(int displayed) { return starlap::GameManager::ins->levelDatas.at(displayed); }
    const std::string& scene() const { return h.rt.activeSceneName(); }
    starlap::UIManager& ui() { return *starlap::UIManager::ins; }
    bool IsOpenedUI(starlap::UIID id) { return ui().IsOpenedUI(id); }
    template <class T>
    T& Open(starlap::UIID id) {
        auto* screen = ui().OpenUI<T>(id);
        if (!screen) throw std::runtime_error("the screen is not of the class asked for");
        return *screen;
    }

    // The object at a path from the root ("UIManager/CanvasParent/UICVictory/Panel/Btn_Next").
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // Clicks the centre of the object at `path` through hit testing; succeeds only when that very
    // object (or the widget it is part of) takes the click.
    ::testing::AssertionResult Click(const std::string& path) {
        auto* go = Find(path);
        if (!go) return ::testing::AssertionFailure() << "nothing at " << path;
        if (!go->activeInHierarchy()) return ::testing::AssertionFailure() << path << " is not shown";
        auto r = engine::UiInput::ClickWidget(*go);
        if (!r.clicked || !r.receiver) {
            return ::testing::AssertionFailure() << "the click on " << path << " reached "
                                                 << (r.hit ? r.hit->name : std::string("nothing"));
        }
        for (auto* t = &go->transform(); t; t = t->parent()) {
            if (&t->gameObject() == r.receiver) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the click on " << path << " went to " << r.receiver->name;
    }

    // Holds a key for one frame and lets go of it on the next.
    void TapKey(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        Frames(1);
        engine::Input::SetKey(key, false);
        Frames(1);
    }

    GameHarness h;
    ::testing::AssertionResult booted = ::testing::AssertionFailure();
};

}  // namespace gametest
