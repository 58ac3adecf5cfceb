#include "game/boot/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/boot/GamePlayScene.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/ScreenTemplates.h"
#include "game/core/Constant.h"
#include "game/core/SceneStage.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/garage/Showroom.h"
#include "game/ui/CanvasNoInternet.h"

namespace starlap {

namespace {

engine::GameObject& Shape(const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at, glm::vec4 color,
                          engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    auto& r = go->AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials.push_back(std::make_shared<engine::Material>(name, color));
    go->transform().localPosition = at;
    return *go;
}

engine::GameObject& Block(const char* name, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
    return Shape(name, engine::MeshPrimitives::Box(size), at, color);
}

void Tree(glm::vec3 at, float size) {
    auto* tree = engine::GameObject::Create("Tree");
    tree->transform().SetPosition(at);
    Shape("Trunk", engine::MeshPrimitives::Cylinder(0.18f * size, 1.4f * size, 8), {0, 0.7f * size, 0},
          {0.45f, 0.3f, 0.18f, 1}, &tree->transform());
    Shape("Crown", engine::MeshPrimitives::Sphere(0.9f * size, 8, 6), {0, 1.9f * size, 0}, {0.2f, 0.62f, 0.3f, 1},
          &tree->transform());
}

// The garage yard with the showroom on it: a turntable, the garage wall and a few trees.
void BuildHome() {
    const Stage stage = BuildStage({0.0f, 3.2f, 9.0f}, {0.0f, 0.8f, 0.0f}, {0.55f, 0.78f, 0.45f, 1.0f});
    Shape("Platform", engine::MeshPrimitives::Cylinder(3.6f, 0.3f, 32), {0.0f, 0.15f, 0.0f}, {0.46f, 0.5f, 0.58f, 1.0f});
    Shape("PlatformRim", engine::MeshPrimitives::Cylinder(3.8f, 0.2f, 32), {0.0f, 0.1f, 0.0f}, {0.95f, 0.5f, 0.15f, 1.0f});
    Block("GarageWall", {16.0f, 5.0f, 0.4f}, {0.0f, 2.5f, -7.0f}, {0.93f, 0.93f, 0.96f, 1.0f});
    Block("GarageStripe", {16.0f, 0.6f, 0.45f}, {0.0f, 4.2f, -7.0f}, {0.2f, 0.4f, 0.85f, 1.0f});
    Block("Driveway", {6.0f, 0.05f, 30.0f}, {0.0f, 0.02f, 16.0f}, {0.32f, 0.34f, 0.4f, 1.0f});
    for (float x : {-11.0f, -8.5f, 9.0f, 12.0f}) Tree({x, 0.0f, -4.0f + (x > 0 ? 1.5f : 0.0f)}, x < -9.0f || x > 10.0f ? 1.3f : 1.0f);
    BuildShowroom(stage);
    BuildNoInternetGate();
}

}  // namespace

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene(Constant::SCENE_LOADING, BuildLoadingScene);
    rt.RegisterScene(Constant::SCENE_HOME, BuildHome);
    rt.RegisterScene(Constant::SCENE_GAMEPLAY, BuildGamePlayScene);
    RegisterEffectTemplates(rt);
    RegisterScreenTemplates(rt);
}

std::string FirstSceneName() { return Constant::SCENE_LOADING; }

}  // namespace starlap
