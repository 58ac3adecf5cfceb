#include "game/boot/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "game/boot/GamePlayScene.h"
#include "game/boot/LoadingScene.h"
#include "game/boot/ScreenTemplates.h"
#include "game/core/Constant.h"
#include "game/core/SceneStage.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/garage/Showroom.h"
#include "game/ui/CanvasNoInternet.h"

#include <array>
#include <cmath>
#include <map>

namespace starlap {

namespace {

// The yard's shapes never move: they share one material per colour and hang under one root, so
// they are drawn as a few static batches (on a software rasteriser each draw call costs as much
// as a sizeable batch of triangles).
struct Yard {
    engine::Transform* root = nullptr;
    std::map<std::array<float, 5>, std::shared_ptr<engine::Material>> paints;

    std::shared_ptr<engine::Material> Paint(const glm::vec4& color, bool unlit = false) {
        auto& m = paints[{color.r, color.g, color.b, color.a, unlit ? 1.0f : 0.0f}];
        if (!m) {
            m = std::make_shared<engine::Material>("Yard Paint", color);
            m->unlit = unlit;
        }
        return m;
    }
    engine::GameObject& Shape(const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at, glm::vec4 color,
                              engine::Transform* parent = nullptr, bool unlit = false) {
        auto* go = engine::GameObject::Create(name, parent ? parent : root);
        auto& r = go->AddComponent<engine::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials.push_back(Paint(color, unlit));
        go->transform().localPosition = at;
        return *go;
    }
    engine::GameObject& Block(const char* name, glm::vec3 size, glm::vec3 at, glm::vec4 color, engine::Transform* parent = nullptr,
                              bool unlit = false) {
        return Shape(name, engine::MeshPrimitives::Box(size), at, color, parent, unlit);
    }
    // Paint on a face (windows, slats, the sign, lines on the ground): its shadow would be lost
    // in the face's own, and casting it costs the shadow map a draw.
    static engine::GameObject& Flat(engine::GameObject& go) {
        go.GetComponent<engine::MeshRenderer>()->castShadows = false;
        return go;
    }
    void Tree(glm::vec3 at, float size) {
        auto* tree = engine::GameObject::Create("Tree", root);
        tree->transform().localPosition = at;
        Shape("Trunk", engine::MeshPrimitives::Cylinder(0.18f * size, 1.4f * size, 8), {0, 0.7f * size, 0},
              {0.45f, 0.3f, 0.18f, 1}, &tree->transform());
        Shape("Crown", engine::MeshPrimitives::Sphere(0.9f * size, 8, 6), {0, 1.9f * size, 0}, {0.2f, 0.62f, 0.3f, 1},
              &tree->transform());
    }
};

// The colours of the yard.
namespace yard {
constexpr glm::vec4 kWall{1.0f, 0.93f, 0.8f, 1.0f};        // warm render
constexpr glm::vec4 kBrick{0.72f, 0.33f, 0.24f, 1.0f};
constexpr glm::vec4 kRoof{0.36f, 0.38f, 0.44f, 1.0f};
constexpr glm::vec4 kTrim{0.18f, 0.19f, 0.22f, 1.0f};
constexpr glm::vec4 kShutterA{0.78f, 0.8f, 0.84f, 1.0f};
constexpr glm::vec4 kShutterB{0.66f, 0.68f, 0.73f, 1.0f};
constexpr glm::vec4 kGlass{0.2f, 0.32f, 0.48f, 1.0f};
constexpr glm::vec4 kFrame{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 kSign{0.2f, 0.4f, 0.85f, 1.0f};
constexpr glm::vec4 kOrange{0.98f, 0.55f, 0.12f, 1.0f};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.93f, 1.0f};
constexpr glm::vec4 kBlack{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kTyre{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 kConcrete{0.74f, 0.74f, 0.72f, 1.0f};
constexpr glm::vec4 kLine{0.98f, 0.82f, 0.12f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.18f, 0.15f, 1.0f};
constexpr glm::vec4 kBlue{0.2f, 0.45f, 0.92f, 1.0f};
constexpr glm::vec4 kSteel{0.6f, 0.62f, 0.66f, 1.0f};
}  // namespace yard

// A window in the garage's front: a white frame, glass, and a bar across.
void Window(Yard& y, engine::Transform& front, float x, float at, float w, float h) {
    Yard::Flat(y.Block("Window Frame", {w + 0.24f, h + 0.24f, 0.1f}, {x, at, 0.05f}, yard::kFrame, &front));
    Yard::Flat(y.Block("Window Glass", {w, h, 0.1f}, {x, at, 0.09f}, yard::kGlass, &front));
    Yard::Flat(y.Block("Window Bar", {w, 0.08f, 0.06f}, {x, at, 0.16f}, yard::kFrame, &front));
}

// The garage the cars come out of: a long building with a roll-up door of slats, windows, a
// chequered sign over the door, lamps at its corners, and the workshop's clutter beside it.
void Garage(Yard& y) {
    constexpr float kFrontZ = -7.0f, kWidth = 18.0f, kHeight = 5.0f, kDepth = 7.0f;
    auto* garage = engine::GameObject::Create("Garage", y.root);
    garage->transform().localPosition = {0.0f, 0.0f, kFrontZ};
    auto& g = garage->transform();
    y.Block("Garage Building", {kWidth, kHeight, kDepth}, {0.0f, kHeight * 0.5f, -kDepth * 0.5f}, yard::kWall, &g);
    y.Block("Garage Plinth", {kWidth + 0.1f, 0.6f, kDepth + 0.1f}, {0.0f, 0.3f, -kDepth * 0.5f}, yard::kBrick, &g);
    y.Block("Garage Roof", {kWidth + 1.2f, 0.35f, kDepth + 1.4f}, {0.0f, kHeight + 0.17f, -kDepth * 0.5f + 0.2f}, yard::kRoof, &g);
    y.Block("Garage Gutter", {kWidth + 1.2f, 0.2f, 0.25f}, {0.0f, kHeight + 0.05f, 0.95f}, yard::kTrim, &g);
    for (float x : {-kWidth * 0.5f, kWidth * 0.5f}) y.Block("Garage Corner", {0.5f, kHeight, 0.5f}, {x, kHeight * 0.5f, 0.05f}, yard::kBrick, &g);

    // The roll-up door, half open on the dark workshop inside.
    constexpr float kDoorW = 6.4f, kDoorH = 3.3f, kOpen = 1.0f;
    Yard::Flat(y.Block("Door Frame", {kDoorW + 0.6f, kDoorH + 0.3f, 0.12f}, {0.0f, (kDoorH + 0.3f) * 0.5f, 0.06f}, yard::kTrim, &g));
    Yard::Flat(y.Block("Workshop", {kDoorW, kOpen, 0.14f}, {0.0f, kOpen * 0.5f, 0.08f}, yard::kBlack, &g));
    const int slats = 14;
    const float slat = (kDoorH - kOpen) / static_cast<float>(slats);
    for (int i = 0; i < slats; ++i) {
        Yard::Flat(y.Block("Door Slat", {kDoorW, slat * 0.92f, 0.1f}, {0.0f, kOpen + slat * (static_cast<float>(i) + 0.5f), 0.14f},
              i % 2 ? yard::kShutterA : yard::kShutterB, &g));
    }
    Yard::Flat(y.Block("Door Handle Bar", {kDoorW, 0.12f, 0.14f}, {0.0f, kOpen + 0.06f, 0.2f}, yard::kOrange, &g));

    // The sign over the door: a blue board with a chequered band and an orange stripe.
    Yard::Flat(y.Block("Sign Board", {8.0f, 0.9f, 0.16f}, {0.0f, 4.05f, 0.1f}, yard::kSign, &g));
    for (int c = 0; c < 32; ++c) {
        for (int row = 0; row < 2; ++row) {
            Yard::Flat(y.Block("Sign Check", {0.25f, 0.25f, 0.06f}, {-3.875f + 0.25f * static_cast<float>(c), 4.2f - 0.25f * static_cast<float>(row), 0.2f},
                  (c + row) % 2 ? yard::kWhite : yard::kBlack, &g));
        }
    }
    Yard::Flat(y.Block("Sign Stripe", {8.0f, 0.12f, 0.18f}, {0.0f, 3.66f, 0.12f}, yard::kOrange, &g));
    for (float x : {-6.2f, -4.4f, 4.4f, 6.2f}) Window(y, g, x, 2.3f, 1.3f, 1.2f);

    // Lamps on the corners, lit.
    for (float x : {-kWidth * 0.5f + 0.6f, kWidth * 0.5f - 0.6f}) {
        y.Block("Lamp Arm", {0.1f, 0.1f, 0.6f}, {x, 3.5f, 0.3f}, yard::kTrim, &g);
        y.Block("Lamp", {0.4f, 0.2f, 0.3f}, {x, 3.4f, 0.6f}, {1.0f, 0.95f, 0.75f, 1.0f}, &g, true);
    }

    // The workshop's clutter: tyres stacked by the door, oil drums, a tool chest, a ladder.
    auto tyre = engine::MeshPrimitives::Cylinder(0.42f, 0.26f, 16);
    for (int stack = 0; stack < 2; ++stack) {
        for (int k = 0; k < 4 - stack; ++k) {
            y.Shape("Tyre", tyre, {-4.3f + 0.95f * static_cast<float>(stack), 0.13f + 0.27f * static_cast<float>(k), 1.0f}, yard::kTyre, &g);
        }
    }
    auto drum = engine::MeshPrimitives::Cylinder(0.32f, 0.9f, 14);
    y.Shape("Oil Drum", drum, {4.2f, 0.45f, 0.7f}, yard::kRed, &g);
    y.Shape("Oil Drum", drum, {4.9f, 0.45f, 0.9f}, yard::kBlue, &g);
    y.Shape("Oil Drum", drum, {4.55f, 0.45f, 1.45f}, yard::kRed, &g);
    y.Block("Tool Chest", {1.2f, 1.1f, 0.6f}, {7.6f, 0.55f, 0.5f}, yard::kRed, &g);
    for (int d = 0; d < 3; ++d) y.Block("Tool Drawer", {1.0f, 0.04f, 0.04f}, {7.6f, 0.3f + 0.3f * static_cast<float>(d), 0.82f}, yard::kSteel, &g);
    for (float x : {-7.6f, -7.0f}) y.Block("Ladder Rail", {0.07f, 3.2f, 0.07f}, {x, 1.6f, 0.35f}, yard::kSteel, &g);
    for (int r = 0; r < 7; ++r) y.Block("Ladder Rung", {0.6f, 0.05f, 0.05f}, {-7.3f, 0.35f + 0.42f * static_cast<float>(r), 0.35f}, yard::kSteel, &g);
}

// The yard's ground: a concrete apron before the garage with painted bays, the driveway out,
// and a low fence round the sides with flags on it.
void YardGround(Yard& y) {
    Yard::Flat(y.Block("Apron", {15.0f, 0.04f, 9.0f}, {0.0f, 0.02f, -2.5f}, yard::kConcrete));
    for (float x : {-7.2f, -4.6f, 4.6f, 7.2f}) Yard::Flat(y.Block("Bay Line", {0.14f, 0.05f, 4.5f}, {x, 0.03f, -4.6f}, yard::kLine));
    Yard::Flat(y.Block("Driveway", {6.0f, 0.05f, 30.0f}, {0.0f, 0.02f, 16.0f}, {0.32f, 0.34f, 0.4f, 1.0f}));
    for (float z = 4.0f; z < 30.0f; z += 4.0f) Yard::Flat(y.Block("Driveway Dash", {0.16f, 0.06f, 1.6f}, {0.0f, 0.03f, z}, yard::kWhite));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 14.0f;
        y.Block("Fence Rail", {0.1f, 0.1f, 26.0f}, {x, 0.9f, 4.0f}, yard::kWhite);
        y.Block("Fence Rail", {0.1f, 0.1f, 26.0f}, {x, 0.5f, 4.0f}, yard::kWhite);
        for (float z = -9.0f; z <= 17.0f; z += 2.0f) y.Block("Fence Post", {0.16f, 1.1f, 0.16f}, {x, 0.55f, z}, yard::kWhite);
        for (float z : {-3.0f, 9.0f}) {
            y.Block("Flag Pole", {0.08f, 4.0f, 0.08f}, {x, 2.0f, z}, yard::kSteel);
            y.Block("Flag", {0.05f, 0.7f, 1.1f}, {x, 3.6f, z + 0.6f}, side < 0 ? yard::kOrange : yard::kBlue);
        }
    }
}

// The garage yard with the showroom on it: the turntable before the garage, on its apron, with
// trees round the yard.
void BuildHome() {
    const Stage stage = BuildStage({0.0f, 3.2f, 9.0f}, {0.0f, 0.8f, 0.0f}, {0.55f, 0.78f, 0.45f, 1.0f});
    Yard y;
    y.root = &engine::GameObject::Create("Yard")->transform();
    y.Shape("Platform", engine::MeshPrimitives::Cylinder(3.6f, 0.3f, 32), {0.0f, 0.15f, 0.0f}, {0.46f, 0.5f, 0.58f, 1.0f});
    y.Shape("PlatformRim", engine::MeshPrimitives::Cylinder(3.8f, 0.2f, 32), {0.0f, 0.1f, 0.0f}, {0.95f, 0.5f, 0.15f, 1.0f});
    Garage(y);
    YardGround(y);
    for (float x : {-11.0f, -8.5f, 9.0f, 12.0f}) y.Tree({x, 0.0f, -4.0f + (x > 0 ? 1.5f : 0.0f)}, x < -9.0f || x > 10.0f ? 1.3f : 1.0f);
    for (float x : {-18.0f, -16.5f, 16.5f, 18.5f}) y.Tree({x, 0.0f, -12.0f + std::abs(x) * 0.2f}, 1.6f);
    engine::StaticBatching::Combine(y.root->gameObject());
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
