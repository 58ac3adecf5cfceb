/*
 * Builds a quit button with its confirming question and handles the three presses. One QuitGame
 * component on the button's object serves all three buttons and holds the question, which is built
 * once, hidden, and then only switched on and off. Nothing quits before the second press.
 */
#include "game/ui/QuitGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiFocus.h"
#include "game/audio/SoundManager.h"

namespace starlap {

namespace col = ui::color;

QuitGame& BuildQuitButton(engine::Transform& parent, const ui::Place& place, engine::Transform& screenRoot) {
    auto& button = ui::MakeButton("btn_quit", parent, place, "QUIT", ui::style::Secondary());
    auto& quit = button.gameObject().AddComponent<QuitGame>();
    ui::OnClick(button, quit, &QuitGame::Btn_Quit);

    // Parented to the screen's root and not to the button's parent, so the dimming fills the whole
    // screen even when the button sits in a small panel.
    auto& confirm = ui::MakeRect("obj_quitConfirm", screenRoot, ui::Fill());
    ui::MakeImage("Dim", confirm.transform(), ui::Fill(), col::kDim);  // nothing under it takes a press
    auto& p = ui::MakeImage("Panel", confirm.transform(), ui::At({0.5f, 0.5f}, {820, 420}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", p, ui::At({0.5f, 0.72f}, {760, 110}), "QUIT STARLAP?", 76, col::kAccent);
    ui::MakeText("Note", p, ui::At({0.5f, 0.5f}, {760, 60}), "Everything you have earned is saved.", 32, col::kSoft);
    auto& yes = ui::MakeButton("btn_confirmQuit", p, ui::At({0.27f, 0.2f}, {330, 110}), "QUIT", ui::style::Secondary());
    ui::OnClick(yes, quit, &QuitGame::Btn_ConfirmQuit);
    auto& stay = ui::MakeButton("btn_stay", p, ui::At({0.73f, 0.2f}, {330, 110}), "STAY", ui::style::Primary());
    ui::OnClick(stay, quit, &QuitGame::Btn_Stay);
    // Return pressed right after the question appears therefore lands on STAY, not on QUIT.
    stay.gameObject().AddComponent<engine::FocusFirst>();
    confirm.SetActive(false);
    quit.obj_confirm = &confirm;
    return quit;
}

void QuitGame::Btn_Quit() {
    if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (obj_confirm) obj_confirm->SetActive(true);
}

void QuitGame::Btn_Stay() {
    if (SoundManager::ins) SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (obj_confirm) obj_confirm->SetActive(false);
}

void QuitGame::Btn_ConfirmQuit() {
    engine::Log::Info("the player quits the game");
    // The question comes down before the quit is requested, so it is not left up while the request
    // is carried out.
    if (obj_confirm) obj_confirm->SetActive(false);
    engine::Runtime::Current().RequestQuit();
}

}  // namespace starlap
