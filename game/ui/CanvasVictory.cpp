#include "game/ui/CanvasVictory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameHelper.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/CanvasGameplay.h"
#include "game/ui/LevelScreens.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace col = ui::color;

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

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
            const float start = 0.15f + 0.3f * static_cast<float>(i);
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
    auto& column = ui::MakeRect(std::string(name) + "Column", row, ui::At({x, 0.5f}, {340, 190})).transform();
    ui::MakeText("Caption", column, ui::Band({0, 0.68f}, {1, 1}), caption, 34, col::kSoft);
    return ui::MakeText(name, column, ui::Band({0, 0.22f}, {1, 0.72f}), "", 68, color);
}

}  // namespace

engine::GameObject* BuildVictory(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasVictory>(UIID::UICVictory, parent, ui::Layer::Screen);
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1120, 960}, {ui::kBesideMrec, 0}), col::kPanel, "rounded").transform();

    ui::MakeText("Title", p, ui::At({0.5f, 0.925f}, {1000, 110}), "FINISHED!", 96, col::kAccent);
    screen.txt_level = &ui::MakeText("txt_level", p, ui::At({0.5f, 0.85f}, {600, 60}), "", 48, col::kSoft);

    auto& stars = ui::MakeRect("Stars", p, ui::At({0.5f, 0.7f}, {720, 220})).transform();
    const glm::vec2 at[] = {{0.2f, 0.4f}, {0.5f, 0.56f}, {0.8f, 0.4f}};
    const float size[] = {170, 220, 170};
    for (int i = 0; i < 3; ++i) {
        ui::MakeText(kStarNames[i], stars, ui::At(at[i], {size[i] * 1.2f, size[i] * 1.2f}), std::string(kStars[1]), size[i],
                     col::kGhost);
    }
    auto& animator = stars.gameObject().AddComponent<engine::Animator>();
    animator.SetController(StarStates());
    screen.starAnimator = &animator;
    screen.txt_nextStar = &ui::MakeText("txt_nextStar", p, ui::At({0.5f, 0.565f}, {900, 60}), "", 42, col::kSky);

    auto& row = ui::MakeRect("Stats", p, ui::At({0.5f, 0.41f}, {1080, 200})).transform();
    screen.txt_runTime = &Stat(row, "txt_runTime", 0.18f, "TIME", col::kWhite);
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
    ui::OnClick(next, screen, &CanvasVictory::Btn_Next);
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

void CanvasVictory::Open() {
    AdsManager::ins->ShowBannerInBottom();
    AdsManager::ins->ShowMrec();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    PlayerData& p = *DataManager::ins->playerData;
    FirebaseManager::LogEvent("Play_Level_Win_" + GameHelper::GetLevelString(p.level + 1));
    CreditGold();  // gold of an earlier finish whose screen was never closed (a level loaded over it)
    SoundManager::PlayEfxSound(SoundManager::ins->win);
    UICanvas::Open();
    txt_level->SetText(LevelLabel(p.level));
    const IngameManager* run = IngameManager::ins.Get();
    const float timeRun = run ? run->timeRun : 0.0f;
    const int coinCount = run ? run->coinCount : 0;
    txt_runTime->SetText(IngameManager::RunTimeText(timeRun));
    CheckStar();

    // Best time and progress (CheckStar above judged a first completion on the same old maxLevel).
    const bool firstCompletion = p.level >= p.maxLevel;
    const auto slot = static_cast<std::size_t>(std::max(p.level, 0));
    const bool hasBest = !firstCompletion && slot < p.yourTime.size();
    if (firstCompletion) {
        p.yourTime.push_back(timeRun);
        p.maxLevel += 1;
    } else if (hasBest && timeRun < p.yourTime[slot]) {
        p.yourTime[slot] = timeRun;  // a tie keeps the old time
    }
    txt_bestTime->SetText("BEST " + IngameManager::RunTimeText(hasBest ? p.yourTime[slot] : timeRun));

    earnGold += coinCount * VictoryGold::kPerCoin;
    txt_goldEarned->SetText(std::to_string(earnGold));
    if (!canvasGameplay && UIManager::ins->IsOpened(UIID::UICGamePlay)) {
        canvasGameplay = UIManager::ins->GetUI<CanvasGameplay>(UIID::UICGamePlay);
    }
    txt_countCoin->SetText(canvasGameplay && canvasGameplay->txt_coinEarned ? canvasGameplay->txt_coinEarned->text() : std::to_string(coinCount));
    btn_x3->SetActive(true);
}

// Runs before the progress is raised: a first completion is judged on the old maxLevel.
void CanvasVictory::CheckStar() {
    PlayerData& p = *DataManager::ins->playerData;
    const float t = IngameManager::ins ? IngameManager::ins->timeRun : 0.0f;
    const LevelData* d = LevelRecord(p.level);
    if (!d) engine::Log::Error("No level record for level {}; the run counts as one star", p.level + 1);
    const int stars = d ? StarsFor(t, *d) : 1;
    const bool firstCompletion = p.level >= p.maxLevel;
    starAnimator->Play(std::to_string(stars) + "Star");
    switch (stars) {
        case 3: earnGold += firstCompletion ? VictoryGold::kFirstThreeStars : VictoryGold::kReplayThreeStars; break;
        case 2: earnGold += VictoryGold::kTwoStars; break;
        default: earnGold += VictoryGold::kOneStar; break;
    }
    const auto slot = static_cast<std::size_t>(std::max(p.level, 0));
    if (firstCompletion) {
        p.levelStars.push_back(stars);
    } else if (slot < p.levelStars.size()) {
        p.levelStars[slot] = stars;
    }
    txt_nextStar->SetText(stars == 3 ? std::string("Top rating!") : (d ? ToNextStarText(t, *d) : std::string()));
}

void CanvasVictory::CreditGold() {
    DataManager::ins->playerData->gold += earnGold;
    earnGold = 0;  // credited once, whichever way the screen is left
}

void CanvasVictory::Close() {
    UICanvas::Close();
    CreditGold();
}

// Ending the game on this screen must not lose the run's gold. The record was already written
// by the data manager's own quit notice, so it is written once more with the gold in it.
void CanvasVictory::OnApplicationQuit() {
    if (earnGold == 0) return;
    CreditGold();
    DataManager::ins->SaveData();
}

void CanvasVictory::Btn_x3Coin() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    engine::Ref<CanvasVictory> self = this;
    AdsManager::ins->ShowRewardedAd(
        "reward_winx3",
        [self] {
            CanvasVictory* s = self.Get();
            if (!s || !s->gameObject().activeInHierarchy()) return;  // already left: the gold is in the record
            s->earnGold *= VictoryGold::kRewardFactor;
            s->txt_goldEarned->SetText(std::to_string(s->earnGold));
            s->btn_x3->SetActive(false);
        },
        nullptr);
}

void CanvasVictory::Btn_Next() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    PlayerData& p = *DataManager::ins->playerData;
    const int levels = LevelCount();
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

void CanvasVictory::Btn_replay() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
    Close();
}

}  // namespace starlap
