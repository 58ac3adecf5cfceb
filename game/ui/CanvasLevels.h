// The home scene's level map (UICLevels): one button per level of the level table in a strip
// that scrolls sideways (drag, mouse wheel, or Left / Right stepping the selection), each marked
// completed with its stars, next to play, or locked. It opens on the next new level, scrolled to
// it, and shows the selected level's details: its three-star time (the HUD's), its coins, the
// gold a first three-star finish pays before them, how many of the cars make three stars there
// with a clean drive, and the player's own best time once the level has been completed. Play (or
// Return) starts the selected level; the back button returns to the main menu. A completed level
// can also have its kept best run or its reference run watched (WatchRuns, under the details).
//
// Once every level is completed there is no next new level: the map then opens on the last one.
// Back from watching a run it opens on the level watched.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/LevelData.h"
#include "game/ui/Btn_selectLevel.h"
#include "game/ui/UICanvas.h"
#include "game/ui/WatchRuns.h"

#include <string>
#include <memory>
#include <optional>
#include <vector>

namespace starlap {

class CanvasLevels : public UICanvas {
public:
    static constexpr const char* kPlayTrigger = "play";  // set on the animator at each accepted selection

    // A test switch: every opening replaces the progress with "every level open, nothing
    // completed". Never set in a shipped build.
    bool isTest = false;
    std::vector<engine::Ref<Btn_selectLevel>> btn_SelectLevels;  // button i is level index i
    engine::Ref<engine::Text> txt_bestTime;
    engine::Ref<engine::Text> txt_yourTime;
    engine::Ref<engine::Text> txt_coin;
    engine::Ref<engine::Text> txt_bonus;
    engine::Ref<engine::Text> txt_success;
    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::GameObject> obj_yourTime;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RectTransform> contentRt;  // the strip of buttons
    engine::Ref<engine::ScrollRect> scrollRect;    // the viewport it scrolls in
    engine::Ref<WatchRuns> watchRuns;              // the WATCH buttons under the details
    std::optional<int> openOn;                     // the next opening selects this level (back from watching)

    void Open() override;
    void Close() override;
    void BackKey() override;
    void Update() override;
    bool KeepsKey(engine::KeyCode key) const override;

    void Btn_SelectLevel(int index);
    void Btn_LoadLevel();
    // Starts the selected level with `run` (of `source`) played in it, for the player to watch.
    void StartWatching(std::shared_ptr<const Replay> run, RunSource source);

    // The details' bonus and success as the map shows them: "+800" (what RunScore pays a first
    // three-star finish), "3 of 5" (the record's success share of the cars, counted).
    static std::string BonusText(const LevelData& record);
    static std::string SuccessText(const LevelData& record);

    // The last level index the player may select: the next new level, or the last level once
    // every level is completed; -1 without levels.
    static int LastPlayable(int maxLevel, int levelCount);

private:
    void Load();
    void ScrollTo(engine::RectTransform& target);
    void ShowMarkers();
    void ShowDetails();
    void Step(int by);
    bool Selectable(int index) const;
};

engine::GameObject* BuildLevels(engine::Transform* parent);

}  // namespace starlap
