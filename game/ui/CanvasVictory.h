// The screen that ends a finished level (UICVictory), two seconds after the finish line. The run
// was scored at the line (`RunScore`: stars, best time, progress and its gold, already in the
// record and saved); this screen shows it, and a rewarded ad can triple the run's gold once,
// credited the moment the ad rewards. Beside the panel, the run's split times against the run it
// was measured against. Next starts the first level not yet completed (or goes home once every
// level is done); the other button goes home.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/gameplay/RunScore.h"
#include "game/ui/UICanvas.h"

namespace starlap {

class IngameManager;
class SplitList;

class CanvasVictory : public UICanvas {
public:
    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::Text> txt_runTime;
    engine::Ref<engine::Animator> starAnimator;  // states "1Star", "2Star", "3Star"
    engine::Ref<engine::Text> txt_goldEarned;
    engine::Ref<engine::Text> txt_countCoin;
    engine::Ref<engine::Text> txt_bestTime;  // the level's best time after this run
    engine::Ref<engine::Text> txt_nextStar;  // how far the run was from the next star
    engine::Ref<engine::GameObject> btn_x3;  // hidden once the gold has been tripled
    engine::Ref<SplitList> splitList;        // the run's splits against its rival, beside the panel

    void Open() override;
    // Escape or pad B: HOME, the way back out of the level (NEXT goes on to the next one).
    void BackKey() override;

    void Btn_x3Coin();
    void Btn_Next();
    void Btn_replay();

    // The run's gold as shown: what the finish credited, tripled once the ad has rewarded.
    int shownGold() const { return earnGold; }

private:
    void CheckStar();
    void Leave();
    void TripleGold();

    int earnGold = 0;
    RunAward award_;       // the run this screen shows, as it was scored at the finish line
    bool tripled_ = false;
    engine::Ref<IngameManager> shownRun_;  // the run last shown
    int shows_ = 0;        // which run a pending reward belongs to
};

engine::GameObject* BuildVictory(engine::Transform* parent);

}  // namespace starlap
