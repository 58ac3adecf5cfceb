#include "game/ui/CanvasNoInternet.h"

#include "engine/platform/Platform.h"
#include "engine/ui/UiFocus.h"
#include "game/audio/SoundManager.h"
#include "game/core/GamePause.h"
#include "game/core/Yielders.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/UiBuild.h"


namespace starlap {

namespace col = ui::color;

namespace {

bool Online() { return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable; }

}  // namespace

engine::GameObject& BuildNoInternetGate() {
    auto& canvas = ui::MakeCanvas("CanvasNoInternet", nullptr, ui::Layer::Gate);
    auto& gate = canvas.AddComponent<CanvasNoInternet>();
    auto& panel = ui::MakeRect("objPanel", canvas.transform(), ui::Fill(), false);
    ui::MakeImage("Dim", panel.transform(), ui::Fill(), glm::vec4(0.0f, 0.0f, 0.0f, 0.72f));  // takes every press below
    auto& p = ui::MakeImage("Panel", panel.transform(), ui::At({0.5f, 0.5f}, {1100, 620}), col::kPanel, "rounded").transform();
    auto& icon = ui::MakeImage("Icon", p, ui::At({0.5f, 0.76f}, {150, 150}), col::kStop, "circle");
    icon.raycastTarget = false;
    ui::MakeText("Cross", icon.transform(), ui::Fill(), "✕", 96, col::kWhite);
    ui::MakeText("Title", p, ui::At({0.5f, 0.5f}, {1000, 110}), "NO CONNECTION", 88, col::kWhite);
    ui::MakeText("Body", p, ui::At({0.5f, 0.365f}, {1000, 60}), "Connect to Wi-Fi or mobile data, then continue.", 36, col::kSoft);
    auto& cont = ui::MakeButton("BtnContinue", p, ui::At({0.5f, 0.15f}, {480, 124}), "CONTINUE", ui::style::Primary());
    cont.gameObject().AddComponent<engine::FocusFirst>();
    ui::OnClick(cont, gate, &CanvasNoInternet::BtnContinue);
    gate.objPanel = &panel;
    return canvas;
}

void CanvasNoInternet::Start() {
    current_ = this;
    StartCoroutine(Check());
}

bool CanvasNoInternet::Covering() {
    const CanvasNoInternet* gate = current_.Get();
    return gate && gate->objPanel && gate->objPanel->activeInHierarchy();
}

// Never hides the panel: only Continue does, once the network is back.
engine::Routine CanvasNoInternet::Check() {
    for (;;) {
        if (!Online()) Show(true);
        co_await Yielders::Get(kCheckSeconds);
    }
}

void CanvasNoInternet::BtnContinue() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (Online()) Show(false);
}

void CanvasNoInternet::Show(bool shown) {
    if (objPanel) objPanel->SetActive(shown);
    LateUpdate();
}

// Over a level the panel holds the run as the pause menu does: the player cannot drive under it.
// The hold follows what is on screen, every frame (late updates run while the game is held).
void CanvasNoInternet::LateUpdate() {
    const bool covering = objPanel && objPanel->activeInHierarchy() && IngameManager::ins;
    if (covering == holding_) return;
    holding_ = covering;
    covering ? GamePause::Hold(PauseHolder::Gate) : GamePause::Release(PauseHolder::Gate);
}

void CanvasNoInternet::OnDestroy() {
    if (holding_) GamePause::Release(PauseHolder::Gate);
}

}  // namespace starlap
