#include "game/ui/CanvasGameplay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/Bindings.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameHelper.h"
#include "game/core/GamePause.h"
#include "game/core/Timer.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/ReplayTape.h"
#include "game/ui/GhostWidgets.h"
#include "game/ui/LevelScreens.h"
#include "game/ui/SplitTimes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

namespace starlap {

namespace col = ui::color;
using engine::TextAlign;

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

// A dark rounded plate that keeps a readout legible over any part of the level.
engine::Transform& Plate(const char* name, engine::Transform& parent, const ui::Place& place) {
    auto& img = ui::MakeImage(name, parent, place, col::kShade, "rounded");
    img.raycastTarget = false;  // readouts never take the presses meant for the controls below
    return img.transform();
}

void BuildInPlay(CanvasGameplay& hud, engine::Transform& root) {
    auto& play = ui::MakeRect("obj_UIgame", root, ui::Fill());
    hud.obj_UIgame = &play;
    auto& t = play.transform();

    auto& level = Plate("LevelPlate", t, ui::Corner({0, 1}, {330, 110}, {40, 36}));
    hud.txt_level = &ui::MakeText("txt_level", level, ui::Fill(), "", 60, col::kWhite);

    auto& clock = Plate("ClockPlate", t, ui::Corner({0.5f, 1}, {560, 176}, {0, 30}));
    hud.txt_timePlay = &ui::MakeText("txt_timePlay", clock, ui::Band({0, 0.4f}, {1, 1}), "00:00.000", 84, col::kWhite);
    hud.txt_starLimit = &ui::MakeText("txt_starLimit", clock, ui::Band({0, 0.02f}, {1, 0.42f}), "", 42, col::kAccent);
    BuildSplitReadout(clock);
    BuildGhostLine(level);

    auto& coins = Plate("CoinPlate", t, ui::Corner({1, 1}, {330, 110}, {200, 36}));
    auto& icon = ui::MakeImage("CoinIcon", coins, ui::Corner({0, 0.5f}, {80, 80}, {18, 0}), col::kAccent, "circle");
    icon.raycastTarget = false;
    ui::MakeImage("Inner", icon.transform(), ui::At({0.5f, 0.5f}, {48, 48}), glm::vec4(0.85f, 0.55f, 0.08f, 1), "circle")
        .raycastTarget = false;
    hud.transCoinIcon = &icon.transform();
    hud.txt_coinEarned = &ui::MakeText("txt_coinEarned", coins, ui::Band({0.33f, 0}, {1, 1}), "0/0", 60, col::kWhite);

    auto& pause = ui::MakeImage("Btn_openGameMenu", t, ui::Corner({1, 1}, {124, 124}, {40, 30}), col::kShade, "circle");
    ui::MakeText("Label", pause.transform(), ui::Fill(), "II", 60, col::kWhite);
    ui::OnClick(pause.gameObject().AddComponent<engine::Button>(), hud, &CanvasGameplay::Btn_openGameMenu);

    auto& tut = ui::MakeImage("objTut", t, ui::At({0.5f, 0.64f}, {1180, 250}), col::kPanel, "rounded");
    tut.raycastTarget = false;
    auto& tt = tut.transform();
    // Each hint line keeps to its band: a line too long for the panel is drawn smaller.
    for (engine::Text* line :
         {&ui::MakeText("Line1", tt, ui::Band({0.03f, 0.62f}, {0.97f, 0.95f}), "Hold GAS to drive, BRAKE or REV to slow down", 46,
                        col::kWhite),
          &ui::MakeText("Line2", tt, ui::Band({0.03f, 0.33f}, {0.97f, 0.64f}), "Steer to the finish and beat the ★★★ time!", 46,
                        col::kAccent),
          &ui::MakeText("Line3", tt, ui::Band({0.03f, 0.05f}, {0.97f, 0.33f}), "", 34, col::kSoft)}) {
        line->wrap = true;
    }
    hud.txt_keys = tt.Find("Line3")->gameObject().GetComponent<engine::Text>();
    tut.gameObject().SetActive(false);
    hud.objTut = &tut.gameObject();
}

void BuildPauseMenu(CanvasGameplay& hud, engine::Transform& root) {
    auto& menu = ui::MakeRect("obj_GameMenu", root, ui::Fill());
    hud.obj_GameMenu = &menu;
    ui::MakeImage("Dim", menu.transform(), ui::Fill(), col::kDim);  // takes every press off the level
    auto& panel = ui::MakeImage("Panel", menu.transform(), ui::At({0.5f, 0.5f}, {760, 860}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", panel, ui::Corner({0.5f, 1}, {700, 140}, {0, 30}), "PAUSED", 100, col::kAccent);
    struct Row {
        const char* name;
        const char* label;
        void (CanvasGameplay::*handler)();
        bool primary;
    };
    const Row rows[] = {
        {"Btn_continue", "CONTINUE", &CanvasGameplay::Btn_continue, true},
        {"Btn_reloadLevel", "REPLAY", &CanvasGameplay::Btn_reloadLevel, false},
        {"Btn_openSetting", "SETTINGS", &CanvasGameplay::Btn_openSetting, false},
        {"Btn_goHome", "HOME", &CanvasGameplay::Btn_goHome, false},
    };
    float y = 0.62f;
    for (const Row& r : rows) {
        auto& button = ui::MakeButton(r.name, panel, ui::At({0.5f, y}, {560, 130}), r.label,
                                      r.primary ? ui::style::Primary() : ui::style::Secondary());
        ui::OnClick(button, hud, r.handler);
        if (r.primary) button.gameObject().AddComponent<engine::FocusFirst>();
        y -= 0.165f;
    }
    menu.SetActive(false);
}

}  // namespace

engine::GameObject* BuildGameplay(engine::Transform* parent) {
    auto [canvas, hud] = ui::MakeScreen<CanvasGameplay>(UIID::UICGamePlay, parent, ui::Layer::Hud);
    BuildInPlay(hud, canvas.transform());
    BuildPauseMenu(hud, canvas.transform());
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

void CanvasGameplay::Open() {
    AdsManager::ins->ShowBannerInBottom();
    const PlayerData& p = *DataManager::ins->playerData;
    const bool watching = ReplayLaunch::watching != RunSource::None;
    if (!watching) FirebaseManager::LogEvent("Play_Level_" + GameHelper::GetLevelString(p.level + 1));  // a watched run is no play
    UICanvas::Open();
    txt_level->SetText(LevelLabel(p.level));
    txt_timePlay->SetText(IngameManager::RunTimeText(0.0f));
    const LevelData* record = LevelRecord(p.level);
    txt_starLimit->SetText(record && record->time3Star > 0.0f ? std::string(kStars[3]) + " " + IngameManager::RunTimeText(record->time3Star)
                                                              : std::string());
    obj_UIgame->SetActive(true);
    obj_GameMenu->SetActive(false);
    coinsShown_ = coinsTotalShown_ = -1;
    txt_keys->SetText(KeysHint(Bindings::Current()));
    stepsShown_ = 0;
    if (!watching && engine::Prefs::GetInt(kLastLose, 1) == 1) {
        ShowHint();
    } else {
        ++hintShows_;  // a hint end still pending from an earlier showing must not act now
        hintShrink_.Kill();
        objTut->SetActive(false);
    }
}

// The clock while it runs, and the coin counter whenever a coin has arrived or the level is built.
void CanvasGameplay::Update() {
    const IngameManager* m = IngameManager::ins.Get();
    if (!m) return;
    if (Bindings::Current().Down(Action::Pause) && UIManager::ins->BackTopUI() == this && UIManager::ins->KeysReachScreens()) {
        TogglePause();
    }
    // The last reading is the step the run ended on, the same time the result shows.
    if (m->clock().steps != stepsShown_) {
        stepsShown_ = m->clock().steps;
        txt_timePlay->SetText(IngameManager::RunTimeText(m->timeRun));
    }
    if (m->coinsArrived() != coinsShown_ || m->coinsInLevel() != coinsTotalShown_) {
        coinsShown_ = m->coinsArrived();
        coinsTotalShown_ = m->coinsInLevel();
        txt_coinEarned->SetText(std::to_string(coinsShown_) + "/" + std::to_string(coinsTotalShown_));
    }
}

// A fresh showing at full size: the last showing may have shrunk it to nothing, and a hint end
// scheduled by an earlier showing (a replay before its 5 s were up) is left without effect.
void CanvasGameplay::ShowHint() {
    const int shownAt = ++hintShows_;
    hintShrink_.Kill();
    objTut->transform().localScale = glm::vec3(1.0f);
    objTut->SetActive(true);
    Timer::Schedule(*this, kHintSeconds, [this, shownAt] { EndHint(shownAt); });
}

void CanvasGameplay::EndHint(int shownAt) {
    if (shownAt != hintShows_) return;
    engine::Prefs::SetInt(kLastLose, 0);
    engine::Ref<engine::GameObject> tut = objTut;
    hintShrink_ = engine::Tweens::Scale(objTut->transform(), 0.0f, kHintShrinkSeconds).OnComplete([tut] {
        if (tut) tut->SetActive(false);
    });
}

std::string CanvasGameplay::KeysHint(const Bindings& b) {
    return "Keys: " + b.KeysText(Action::Accelerate) + " gas · " + b.KeysText(Action::Reverse) + " reverse · " +
           b.KeysText(Action::SteerLeft) + " | " + b.KeysText(Action::SteerRight) + " steer · " + b.KeysText(Action::Camera) +
           " camera · " + b.KeysText(Action::Pause) + " pause · " + b.KeysText(Action::Restart) + " restart";
}

bool CanvasGameplay::IsPlaying() const {
    const IngameManager* m = IngameManager::ins.Get();
    return m && !m->finish && gameObject().activeInHierarchy() && !IsPaused();
}

// The pause key (Escape or pad Start unless rebound) and the back key both toggle the menu;
// when one key is both, the second asking in the same frame is the same press. A watched run has
// no menu: the key leaves it for the map it was chosen on (the "Home" scene opens it).
void CanvasGameplay::TogglePause() {
    const int frame = engine::Time::frameCount();
    if (frame == toggledAt_) return;
    toggledAt_ = frame;
    if (ReplayLaunch::watching != RunSource::None && gameObject().activeInHierarchy() && !IsPaused()) {
        if (IngameManager::ins) IngameManager::ins->Abandon();
        UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
        return;
    }
    if (IsPlaying()) {
        Btn_openGameMenu();
    } else if (IsPaused() && gameObject().activeInHierarchy()) {
        Btn_continue();
    }
}

void CanvasGameplay::BackKey() { TogglePause(); }

void CanvasGameplay::OnApplicationPause(bool paused) {
    if (paused && IsPlaying()) Btn_openGameMenu();
}

void CanvasGameplay::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && IsPlaying()) Btn_openGameMenu();
}

void CanvasGameplay::Btn_openGameMenu() {
    // Once the run has ended nothing is left to pause (the result screen is on its way).
    if (IngameManager* run = IngameManager::ins.Get(); run && run->finish) return;
    obj_UIgame->SetActive(false);
    obj_GameMenu->SetActive(true);
    GamePause::Hold(PauseHolder::Menu);  // the level hides its controls and silences the car
}

// The interstitial is asked for first: one that shows takes the pause over from the menu, and the
// level runs again only once it has closed.
void CanvasGameplay::Btn_continue() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    obj_GameMenu->SetActive(false);
    obj_UIgame->SetActive(true);
    GamePause::Release(PauseHolder::Menu);
}

void CanvasGameplay::Btn_openSetting() { OpenSettingsScreen(); }

void CanvasGameplay::Btn_reloadLevel() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    if (IngameManager::ins) IngameManager::ins->Abandon();
    GamePause::Release(PauseHolder::Menu);  // the wait before the load runs on game time
    UIManager::ins->FadeAndLoad(Constant::SCENE_GAMEPLAY);
}

void CanvasGameplay::Btn_goHome() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    if (IngameManager::ins) IngameManager::ins->Abandon();
    GamePause::Release(PauseHolder::Menu);
    UIManager::ins->FadeAndLoad(Constant::SCENE_HOME);
    Close();
}

}  // namespace starlap
