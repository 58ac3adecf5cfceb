#include "game/ui/CanvasNoInternet.h"

#include "engine/platform/Platform.h"
#include "game/audio/SoundManager.h"
#include "game/core/Yielders.h"
#include "game/ui/UiBuild.h"

#include <cmath>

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
    // A signal fan with a cross through it: three arcs of dots over a base dot.
    auto& icon = ui::MakeRect("Icon", p, ui::At({0.5f, 0.76f}, {220, 160})).transform();
    for (int ring = 1; ring <= 3; ++ring) {
        const float r = 40.0f * static_cast<float>(ring);
        for (int k = -2; k <= 2; ++k) {
            const float a = glm::radians(90.0f + 22.0f * static_cast<float>(k));
            ui::MakeImage("Arc", icon, ui::At({0.5f, 0.1f}, {20, 20}, {r * std::cos(a), r * std::sin(a)}), col::kGhost, "circle")
                .raycastTarget = false;
        }
    }
    ui::MakeImage("Base", icon, ui::At({0.5f, 0.1f}, {28, 28}), col::kSoft, "circle").raycastTarget = false;
    ui::MakeText("Cross", icon, ui::At({0.5f, 0.5f}, {200, 200}, {0, 10}), "✕", 150, col::kStop);
    ui::MakeText("Title", p, ui::At({0.5f, 0.5f}, {1000, 110}), "NO CONNECTION", 88, col::kWhite);
    ui::MakeText("Body", p, ui::At({0.5f, 0.365f}, {1000, 60}), "Connect to Wi-Fi or mobile data, then continue.", 40, col::kSoft);
    auto& cont = ui::MakeButton("BtnContinue", p, ui::At({0.5f, 0.15f}, {480, 124}), "CONTINUE", ui::style::Primary());
    ui::OnClick(cont, gate, &CanvasNoInternet::BtnContinue);
    gate.objPanel = &panel;
    return canvas;
}

void CanvasNoInternet::Start() { StartCoroutine(Check()); }

// Never hides the panel: only Continue does, once the network is back.
engine::Routine CanvasNoInternet::Check() {
    for (;;) {
        if (!Online() && objPanel) objPanel->SetActive(true);
        co_await Yielders::Get(kCheckSeconds);
    }
}

void CanvasNoInternet::BtnContinue() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (Online() && objPanel) objPanel->SetActive(false);
}

}  // namespace starlap
