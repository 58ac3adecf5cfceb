/*
 * Registers a builder for each of the three scenes under its Constant name, then the screen
 * templates. The home and gameplay builders call BuildStage first and then add plain coloured
 * boxes through Block.
 */
#include "game/core/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constant.h"
#include "game/core/LoadingScene.h"
#include "game/core/SceneStage.h"
#include "game/ui/ScreenTemplates.h"

namespace starlap {

namespace {

// Each call makes its own material, so recolouring one block leaves the others unchanged.
engine::GameObject& Block(const char* name, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
    auto* go = engine::GameObject::Create(name);
    auto& r = go->AddComponent<engine::MeshRenderer>();
    r.mesh = engine::MeshPrimitives::Box(size);
    r.sharedMaterials.push_back(std::make_shared<engine::Material>(name, color));
    go->transform().SetPosition(at);
    return *go;
}

// The garage floor the showroom is built on.
void BuildHome() {
    BuildStage({0.0f, 3.2f, 9.0f}, {0.0f, 0.8f, 0.0f}, {0.55f, 0.68f, 0.5f, 1.0f});
    // The y of each block is half its height (0.15 for 0.3), so a box centred on its position
    // stands on y = 0.
    Block("Platform", {7.0f, 0.3f, 7.0f}, {0.0f, 0.15f, 0.0f}, {0.85f, 0.86f, 0.9f, 1.0f});
    Block("BackWall", {18.0f, 6.0f, 0.4f}, {0.0f, 3.0f, -6.0f}, {0.95f, 0.75f, 0.35f, 1.0f});
}

// The track a level is laid on.
void BuildGamePlay() {
    BuildStage({0.0f, 6.0f, 12.0f}, {0.0f, 0.0f, -10.0f}, {0.45f, 0.7f, 0.42f, 1.0f});
    // Centred on z -50, the 120-long road runs from z 10 to z -110.
    Block("Road", {8.0f, 0.1f, 120.0f}, {0.0f, 0.05f, -50.0f}, {0.25f, 0.27f, 0.32f, 1.0f});
}

}  // namespace

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene(Constant::SCENE_LOADING, BuildLoadingScene);
    rt.RegisterScene(Constant::SCENE_HOME, BuildHome);
    rt.RegisterScene(Constant::SCENE_GAMEPLAY, BuildGamePlay);
    RegisterScreenTemplates(rt);
}

std::string FirstSceneName() { return Constant::SCENE_LOADING; }

}  // namespace starlap
