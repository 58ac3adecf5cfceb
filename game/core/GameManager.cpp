/*
 * Publishes the manager through `ins`, keeps its object across scene changes, applies the
 * engine-wide touch, frame-rate and sleep settings, and starts the state at MainMenu.
 */
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace starlap {

void GameManager::Awake() {
    ins = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    engine::Input::SetMultiTouchEnabled(true);
    engine::Time::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    gameState = GameState::MainMenu;
}

}  // namespace starlap
