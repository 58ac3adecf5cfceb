// The screen that ends a finished level (UICVictory). On opening it scores the run with one to
// three stars against the level's two time limits, records stars, best time and progress in the
// player record and works out the run's gold (a star bonus plus 50 per coin), which a rewarded ad
// can triple once. The gold reaches the record when the screen closes, or at quit if the game is
// ended on this screen. Next starts the first level not yet completed (or goes home once every
// level is done); the other button goes home.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

namespace starlap {

class CanvasGameplay;

// The gold of a finished run, before any tripling.
struct VictoryGold {
    static constexpr int kPerCoin = 50;
    static constexpr int kFirstThreeStars = 500;
    static constexpr int kReplayThreeStars = 200;
    static constexpr int kTwoStars = 100;
    static constexpr int kOneStar = 50;
    static constexpr int kRewardFactor = 3;
};

class CanvasVictory : public UICanvas {
public:
    engine::Ref<CanvasGameplay> canvasGameplay;  // its coin counter is copied; found at Open if unset
    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::Text> txt_runTime;
    engine::Ref<engine::Animator> starAnimator;  // states "1Star", "2Star", "3Star"
    engine::Ref<engine::Text> txt_goldEarned;
    engine::Ref<engine::Text> txt_countCoin;
    engine::Ref<engine::Text> txt_bestTime;  // the level's best time after this run
    engine::Ref<engine::Text> txt_nextStar;  // how far the run was from the next star
    engine::Ref<engine::GameObject> btn_x3;  // hidden once the gold has been tripled

    void Open() override;
    void Close() override;
    void OnApplicationQuit() override;

    void Btn_x3Coin();
    void Btn_Next();
    void Btn_replay();

    int pendingGold() const { return earnGold; }

private:
    void CheckStar();
    void CreditGold();

    int earnGold = 0;
};

engine::GameObject* BuildVictory(engine::Transform* parent);

}  // namespace starlap
