/*
 * Builds the screen shown after a won level and runs it from opening to the next scene.
 * BuildVictory creates the widgets, stores references to them in the CanvasVictory component and
 * binds the buttons. Open then copies the current run's award into `award_`, which the star
 * display and the gold tripling read later, so it has to run before either of them. A rewarded ad
 * may call back at a later time, and a per-run counter ties its reward to the run it was asked
 * for. Both ways out abandon the run before they request the next scene and close the screen.
 */
#include "game/ui/CanvasVictory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameHelper.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/LevelScreens.h"
#include "game/ui/SplitTimes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace col = ui::color;

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

// These names are used twice, for the star texts BuildVictory creates and for the animation tracks
// that target them, so the two stay in step only through this array.
constexpr const char* kStarNames[] = {"Star1", "Star2", "Star3"};

// "1Star" .. "3Star": the earned stars pop in one after another in the accent colour; the others
// stay as faint outlines.
engine::AnimatorController StarStates() {
    engine::AnimatorController c;
    for (int n = 1; n <= 3; ++n) {
        engine::AnimState s;
        s.name = std::to_string(n) + "Star";
        s.length = 1.2f;
        for (int i = 0; i < 3; ++i) {
            const bool earned = i < n;
            // The stars start at 0.15, 0.45 and 0.75 s; the last one's 0.35 s scaling ends at 1.10
            // s, inside the 1.2 s state. A longer stagger needs a longer state.
            const float start = 0.15f + 0.3f * static_cast<float>(i);
            // A star that is not earned still gets tracks, from ghost to ghost and from scale 1 to
            // 1 with no duration, so each state sets all three stars and does not depend on what
            // an earlier state left behind.
            engine::AnimTrack color{kStarNames[i], engine::AnimProperty::Color, col::kGhost, earned ? col::kAccent : col::kGhost,
                                    earned ? start : 0.0f, earned ? 0.15f : 0.0f, engine::Ease::Linear};
            engine::AnimTrack scale{kStarNames[i], engine::AnimProperty::Scale, glm::vec4(earned ? 0.2f : 1.0f), glm::vec4(1.0f),
                                    earned ? start : 0.0f, earned ? 0.35f : 0.0f, engine::Ease::OutQuad};
            s.tracks.push_back(color);
            s.tracks.push_back(scale);
        }
        c.states.push_back(std::move(s));
    }
    return c;
}

// A caption over a big value, one column of the stats row.
engine::Text& Stat(engine::Transform& row, const char* name, float x, const char* caption, const glm::vec4& color) {
    // The "Column" suffix matters: BuildVictory finds the run time's column by this name to add
    // the best time to it.
    auto& column = ui::MakeRect(std::string(name) + "Column", row, ui::At({x, 0.5f}, {340, 190})).transform();
    ui::MakeText("Caption", column, ui::Band({0, 0.68f}, {1, 1}), caption, 34, col::kSoft);
    return ui::MakeText(name, column, ui::Band({0, 0.22f}, {1, 0.72f}), "", 58, color);
}

}  // namespace

engine::GameObject* BuildVictory(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasVictory>(UIID::UICVictory, parent, ui::Layer::Screen);
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    // Shifted sideways by kBesideMrec, because Open shows an MREC ad together with this panel.
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1120, 960}, {ui::kBesideMrec, 0}), col::kPanel, "rounded").transform();

    ui::MakeText("Title", p, ui::At({0.5f, 0.925f}, {1000, 110}), "FINISHED!", 96, col::kAccent);
    screen.txt_level = &ui::MakeText("txt_level", p, ui::At({0.5f, 0.85f}, {600, 60}), "", 48, col::kSoft);

    auto& stars = ui::MakeRect("Stars", p, ui::At({0.5f, 0.7f}, {720, 220})).transform();
    // Positions and sizes go by star index, left to right; the middle star sits higher and is
    // larger, 220 against 170. Each box is 1.2 times its font size, so 204 or 264 units square.
    const glm::vec2 at[] = {{0.2f, 0.4f}, {0.5f, 0.56f}, {0.8f, 0.4f}};
    const float size[] = {170, 220, 170};
    for (int i = 0; i < 3; ++i) {
        ui::MakeText(kStarNames[i], stars, ui::At(at[i], {size[i] * 1.2f, size[i] * 1.2f}), std::string(kStars[1]), size[i],
                     col::kGhost);
    }
    // The animator sits on the parent of the star texts, and its tracks name those children.
    auto& animator = stars.gameObject().AddComponent<engine::Animator>();
    animator.SetController(StarStates());
    screen.starAnimator = &animator;
    screen.txt_nextStar = &ui::MakeText("txt_nextStar", p, ui::At({0.5f, 0.565f}, {900, 60}), "", 42, col::kSky);

    auto& row = ui::MakeRect("Stats", p, ui::At({0.5f, 0.41f}, {1080, 200})).transform();
    screen.txt_runTime = &Stat(row, "txt_runTime", 0.18f, "TIME", col::kWhite);
    // The best time goes under the run time in the same column. The result of Find is dereferenced
    // directly, so this line must come after the Stat call that makes the column, and the name
    // must match.
    screen.txt_bestTime = &ui::MakeText("txt_bestTime", *row.Find("txt_runTimeColumn"), ui::Band({0, 0}, {1, 0.24f}), "",
                                        32, col::kSky);
    screen.txt_countCoin = &Stat(row, "txt_countCoin", 0.5f, "COINS", col::kWhite);
    screen.txt_goldEarned = &Stat(row, "txt_goldEarned", 0.82f, "GOLD", col::kAccent);

    auto& x3 = ui::MakeButton("Btn_x3Coin", p, ui::At({0.5f, 0.235f}, {600, 112}), "x3 GOLD  ▶ AD",
                              {col::kGo, col::kNight, 52.0f});
    ui::OnClick(x3, screen, &CanvasVictory::Btn_x3Coin);
    screen.btn_x3 = &x3.gameObject();

    auto& home = ui::MakeButton("Btn_replay", p, ui::At({0.28f, 0.085f}, {420, 124}), "HOME", ui::style::Secondary());
    ui::OnClick(home, screen, &CanvasVictory::Btn_replay);
    auto& next = ui::MakeButton("Btn_Next", p, ui::At({0.72f, 0.085f}, {420, 124}), "NEXT  ▶", ui::style::Primary());
    next.gameObject().AddComponent<engine::FocusFirst>();
    ui::OnClick(next, screen, &CanvasVictory::Btn_Next);
    screen.splitList = &BuildSplitList(p);
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

void CanvasVictory::Open() {
    AdsManager::ins->ShowBannerInBottom();
    AdsManager::ins->ShowMrec();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    const PlayerData& p = *DataManager::ins->playerData;
    // `p.level` counts from zero, so index 4 is reported as level 5.
    FirebaseManager::LogEvent("Play_Level_Win_" + GameHelper::GetLevelString(p.level + 1));
    SoundManager::PlayEfxSound(SoundManager::ins->win);
    UICanvas::Open();
    IngameManager* run = IngameManager::ins.Get();
    if (run != shownRun_.Get()) {  // a new run; the same one shown again keeps its tripling
        shownRun_ = run;
        tripled_ = false;
        ++shows_;
    }
    const bool finished = run && run->outcome() == IngameManager::Outcome::Finished;
    // A run that did not finish gets a default award instead of its own, while its clock and coins
    // are still shown below.
    award_ = finished ? run->award() : RunAward{};
    const RunClock clock = run ? run->clock() : RunClock{};
    txt_level->SetText(LevelLabel(p.level));
    txt_runTime->SetText(IngameManager::RunTimeText(clock.Seconds()));
    // Reads `award_`, so it has to follow the assignment above.
    CheckStar();
    txt_bestTime->SetText("BEST " + IngameManager::RunTimeText(award_.bestTime));
    earnGold = award_.gold;
    txt_goldEarned->SetText(std::to_string(earnGold));
    const int coins = run ? run->coinCount : 0;
    // Collected over available, such as "7/20"; without a run it reads "0/0".
    txt_countCoin->SetText(std::to_string(coins) + "/" + std::to_string(run ? run->coinsInLevel() : 0));
    btn_x3->SetActive(finished && award_.gold > 0);  // a played run earns nothing to triple
    if (splitList) splitList->Show(finished ? run : nullptr);
}

void CanvasVictory::CheckStar() {
    const PlayerData& p = *DataManager::ins->playerData;
    // The name built here has to match a state made by StarStates, which exist for 1 to 3 stars.
    starAnimator->Play(std::to_string(award_.stars) + "Star");
    const LevelData* d = LevelRecord(p.level);
    const RunClock clock = IngameManager::ins ? IngameManager::ins->clock() : RunClock{};
    // Three stars leave nothing to aim for; below that the hint needs the level's record, and
    // without one the line stays empty.
    txt_nextStar->SetText(award_.stars == 3 ? std::string("Top rating!") : (d ? RunScore::ToNextStarText(clock, *d) : std::string()));
}

// The extra of the x3 reward reaches the record at once, however the screen is left afterwards;
// a second reward for the same run (an ad closed twice, a second press) adds nothing.
void CanvasVictory::TripleGold() {
    if (tripled_) return;
    // Set before anything is credited, so a repeated call stops at the check above.
    tripled_ = true;
    // Only the extra is credited, since the finish line already put the base gold in the record.
    RunScore::Credit(*DataManager::ins->playerData, RunScore::RewardExtra(award_));
    // Worked out from the award rather than from `earnGold`, so the factor is applied to the base
    // amount once.
    earnGold = award_.gold * RunGold::kRewardFactor;
    txt_goldEarned->SetText(std::to_string(earnGold));
    btn_x3->SetActive(false);
}

void CanvasVictory::Btn_x3Coin() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    engine::Ref<CanvasVictory> self = this;
    // The number is captured when the button is pressed. If the ad was asked for at show 1 and its
    // reward arrives after another run has raised `shows_` to 2, the reward is dropped rather than
    // tripling the wrong run.
    const int show = shows_;
    AdsManager::ins->ShowRewardedAd(
        "reward_winx3",
        [self, show] {
            // The callback holds a Ref instead of using `this`, because the screen may be gone by
            // the time the ad ends.
            CanvasVictory* s = self.Get();
            if (s && s->shows_ == show) s->TripleGold();
        },
        nullptr);
}

// Leaving ends the run for good: nothing of it can happen behind the next scene.
void CanvasVictory::Leave() {
    if (IngameManager::ins) IngameManager::ins->Abandon();
}

void CanvasVictory::Btn_Next() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    Leave();
    PlayerData& p = *DataManager::ins->playerData;
    const int levels = LevelCount();
    // `maxLevel` is the index of the first level not yet completed. With 10 levels and maxLevel 4,
    // NEXT loads index 4 even after a replay of level index 1; with maxLevel 10 the record is set
    // to index 9 and the player goes home. An empty level list gives index 0 rather than -1.
    if (p.maxLevel < levels) {
        p.level = p.maxLevel;
        UIManager::ins->FadeAndLoad(Constant::SCENE_GAMEPLAY);
    } else {
        // Every level is done: there is no next one to load. The record keeps pointing at the last.
        p.level = std::max(levels - 1, 0);
        UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
    }
    Close();
}

void CanvasVictory::BackKey() {
    // A back press that reaches the screen while its object is inactive is ignored, so it cannot
    // start another scene change.
    if (gameObject().activeSelf()) Btn_replay();
}

// Despite its name this goes home, and unlike Btn_Next it leaves `p.level` as it is.
void CanvasVictory::Btn_replay() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    Leave();
    UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
    Close();
}

}  // namespace starlap
