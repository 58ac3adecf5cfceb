// The HUD of a level (UICGamePlay): the level label, the run clock with the level's three-star
// limit under it, the coin counter and its icon, a hint shown after a fail and on the very first
// level, and the pause menu (continue, settings, replay, home), which stops game time.
//
// The run's screens open it at the start of every level and close it when the level ends; it
// reads the clock and the coin counter from the in-game level manager. The pause menu opens from
// its button, from the back key (Escape) and when the window loses the focus or goes to the
// background while the level is being driven.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

namespace starlap {

class Bindings;

class CanvasGameplay : public UICanvas {
public:
    // Prefs key: 1 (or absent) shows the hint at the next level start; the hint's end writes 0.
    static constexpr const char* kLastLose = "Last_Lose";
    static constexpr float kHintSeconds = 5.0f;        // scaled time the hint stays before it shrinks
    static constexpr float kHintShrinkSeconds = 0.5f;

    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::Text> txt_timePlay;
    engine::Ref<engine::Text> txt_coinEarned;  // collected "/" total
    engine::Ref<engine::Text> txt_starLimit;   // the level's three-star time, under the clock
    engine::Ref<engine::GameObject> obj_GameMenu;
    engine::Ref<engine::GameObject> obj_UIgame;
    engine::Ref<engine::Transform> transCoinIcon;  // where picked coins fly to
    engine::Ref<engine::GameObject> objTut;
    engine::Ref<engine::Text> txt_keys;  // the hint's line naming the keys, as they are bound

    void Open() override;
    void Update() override;
    void BackKey() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    // Opens the pause menu while driving, or continues from it.
    void TogglePause();
    // "Keys: W / Up gas · S / Down reverse · A / Left | D / Right steer · Tab / C camera · Escape / P pause"
    static std::string KeysHint(const Bindings& b);

    void Btn_openGameMenu();
    void Btn_continue();
    void Btn_openSetting();
    void Btn_reloadLevel();
    void Btn_goHome();

    // The level is being driven (not ended) and the pause menu is not showing.
    bool IsPlaying() const;
    bool IsPaused() const { return obj_GameMenu && obj_GameMenu->activeSelf(); }

private:
    void ShowHint();
    void EndHint(int shownAt);

    int hintShows_ = 0;  // which showing of the hint a pending hint end belongs to
    int coinsShown_ = -1;  // the coin counter as drawn (arrived, in level); -1: not yet
    int coinsTotalShown_ = -1;
    int stepsShown_ = 0;  // the run clock as drawn
    int toggledAt_ = -1;  // frame of the last toggle of the pause menu
    engine::Tween hintShrink_;
};

engine::GameObject* BuildGameplay(engine::Transform* parent);

}  // namespace starlap
