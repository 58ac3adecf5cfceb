/*
 * Builds the screen for a lost level and runs its three ways out. Open requests the ads, logs the
 * loss and sets the lost flag before the base class shows the screen. Replay and home share Leave
 * and differ only in the scene they load, while settings swaps one screen for another. The level
 * is read from the player record and never written here.
 */
#include "game/ui/CanvasFail.h"

#include "engine/core/PrefsStore.h"
#include "engine/ui/UiFocus.h"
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

engine::GameObject* BuildFail(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasFail>(UIID::UICFail, parent, ui::Layer::Screen);
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    // Shifted sideways by kBesideMrec to leave room for the MREC that Open asks for.
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1040, 780}, {ui::kBesideMrec, 0}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", p, ui::At({0.5f, 0.86f}, {960, 140}), "CRASHED!", 120, col::kStop);
    screen.txt_level = &ui::MakeText("txt_level", p, ui::At({0.5f, 0.735f}, {600, 60}), "", 48, col::kSoft);
    ui::MakeText("Tip", p, ui::At({0.5f, 0.62f}, {960, 60}), "Mind the hazards and the edges. Try again!", 38, col::kWhite);

    auto& replay = ui::MakeButton("Btn_replay", p, ui::At({0.5f, 0.41f}, {620, 140}), "REPLAY", ui::style::Primary());
    replay.gameObject().AddComponent<engine::FocusFirst>();
    ui::OnClick(replay, screen, &CanvasFail::Btn_replay);
    auto& home = ui::MakeButton("Btn_backToHome", p, ui::At({0.28f, 0.15f}, {400, 124}), "HOME", ui::style::Secondary());
    ui::OnClick(home, screen, &CanvasFail::Btn_backToHome);
    auto& settings = ui::MakeButton("Btn_OpenSetting", p, ui::At({0.72f, 0.15f}, {400, 124}), "SETTINGS", ui::style::Secondary());
    ui::OnClick(settings, screen, &CanvasFail::Btn_OpenSetting);
    return &canvas;
}

void CanvasFail::Open() {
    AdsManager::ins->ShowBannerInBottom();
    AdsManager::ins->ShowMrec();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    const int level = DataManager::ins->playerData->level;
    // The record counts levels from 0 and the event from 1, so index 4 is logged as level 5.
    // LevelLabel below takes the index itself.
    FirebaseManager::LogEvent("Play_Level_Fail_" + GameHelper::GetLevelString(level + 1));
    engine::Prefs::SetInt(CanvasGameplay::kLastLose, 1);
    UICanvas::Open();
    txt_level->SetText(LevelLabel(level));
}

// The same level again: the record's level is left as it is.
void CanvasFail::Btn_replay() { Leave(Constant::SCENE_GAMEPLAY); }

void CanvasFail::Btn_backToHome() { Leave(Constant::SCENE_HOME); }

void CanvasFail::BackKey() {
    // Ignores the key while this screen is hidden, for example when the settings have taken its
    // place; otherwise it would leave the level from behind another screen.
    if (gameObject().activeSelf()) Btn_backToHome();
}

void CanvasFail::Leave(const char* scene) {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    // The run is abandoned before the fade to the next scene is requested. The check lets the
    // screen be left when there is no IngameManager.
    if (IngameManager::ins) IngameManager::ins->Abandon();
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    UIManager::ins->FadeAndLoad(scene);
    // Comes last, once the scene change has been requested, so the screen does not close before a
    // way on is under way.
    Close();
}

// The settings screen takes this one's place; its close brings this screen back. Without a
// settings screen this one stays, so the player is never left without a way on.
void CanvasFail::Btn_OpenSetting() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (OpenSettingsScreen()) Close();
}

}  // namespace starlap
