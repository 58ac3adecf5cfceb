#include "game/core/GameScenes.h"

#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"

namespace starlap {

namespace {
void BuildLoading() {
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
}
}  // namespace

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene("Loading", BuildLoading);
    rt.RegisterScene("Home", [] {});
    rt.RegisterScene("GamePlay", [] {});
}

std::string FirstSceneName() { return "Loading"; }

}  // namespace starlap
