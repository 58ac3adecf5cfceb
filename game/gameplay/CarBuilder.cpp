// BuildCarModel: a car's scene object from its entry in the car table.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constant.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>

namespace starlap {

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// The sounds a car carries itself: the engine loop and the hazard lights after the finish.
constexpr const char* kEngineClip = "sounds/engine_loop";
constexpr const char* kHazardClip = "sounds/hazard_lights";
constexpr float kEngineVolume = 0.55f;
constexpr float kHazardVolume = 0.6f;
// Mass in kilograms of each loose tyre's own body. The visible wheels are plain meshes and have no
// mass.
constexpr float kTyreMass = 20.0f;
constexpr int kWheelSegments = 14;

// Each call makes a new material, so parts that should share one must be handed the same pointer,
// as the wheels and lamps below are.
MaterialPtr Mat(const char* name, glm::vec4 color, float gloss, bool unlit = false) {
    auto m = std::make_shared<engine::Material>(name, color);
    m->SetFloat("_Glossiness", gloss);
    m->unlit = unlit;
    return m;
}

// The garage's paint of this car, shared so the paint shop shows on it; a private one when
// the run-wide manager is not there (tools, tests of a bare scene).
MaterialPtr PaintOf(int carType) {
    // Only the upper bound is tested: BuildCarModel has already found the type in the catalogue,
    // which turns negative types away, so the cast below cannot wrap.
    if (GameManager::ins && carType < static_cast<int>(GameManager::ins->_carMaterials.size())) {
        return GameManager::ins->_carMaterials[static_cast<std::size_t>(carType)];
    }
    auto m = Mat("Paint", {0.86f, 0.16f, 0.14f, 1.0f}, 0.6f);
    // The main colour is pointed at the car paint property and the same red is stored under that
    // name, so both ways of asking for the colour agree.
    m->mainColorProperty = Constant::_Car_Color;
    m->SetColor(Constant::_Car_Color, {0.86f, 0.16f, 0.14f, 1.0f});
    return m;
}

// The meaning of `size` depends on the mesh: a cylinder takes x as radius and y as height, a
// sphere takes only x, and the other two use all three. Any name not matched here becomes a box,
// so a new shape needs a branch here as well as a name in the catalogue's list.
std::shared_ptr<engine::Mesh> PartMesh(const CarPart& p) {
    if (p.mesh == "wedge") return engine::MeshPrimitives::Wedge(p.size);
    if (p.mesh == "cylinder") return engine::MeshPrimitives::Cylinder(p.size.x, p.size.y, kWheelSegments);
    if (p.mesh == "sphere") return engine::MeshPrimitives::Sphere(p.size.x, 12, 8);
    return engine::MeshPrimitives::Box(p.size);
}

// Adds `src` to the last sub-mesh of `dst`, so every part of one material is one draw.
void AppendInto(engine::Mesh& dst, const engine::Mesh& src, const glm::mat4& m) {
    // Indices in `src` count from its own first vertex, so they are shifted by what `dst` already
    // holds: with 24 vertices there, index 3 becomes 27. It must be read before the loop below
    // adds vertices.
    const auto base = static_cast<std::uint32_t>(dst.vertices.size());
    // The inverse transpose keeps normals at right angles to their surfaces even if a pose scales
    // unevenly; for the pure rotations Pose makes it equals the rotation itself. Cutting down to
    // 3x3 drops the translation, which must not move a direction.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (engine::Vertex v : src.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(n * v.normal);
        dst.vertices.push_back(v);
    }
    for (auto i : src.indices) dst.indices.push_back(base + i);
    // Only the last sub-mesh grows, so its indices must lie in one unbroken run: all parts of one
    // slot go in before the next sub-mesh is opened. `dst` needs at least one sub-mesh beforehand.
    dst.subMeshes.back().indexCount += static_cast<std::uint32_t>(src.indices.size());
}

// Turns about the part's own origin first and moves it afterwards. With position (0, 1, 0) and 90
// degrees about y, the vertex (1, 0, 0) turns to (0, 0, -1) and lands at (0, 1, -1).
glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDeg) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    return m * glm::mat4_cast(glm::quat(glm::radians(eulerDeg)));
}

// One mesh with a sub-mesh per material slot, in the car's slot order.
std::shared_ptr<engine::Mesh> BodyMesh(const CarSpec& spec) {
    auto mesh = std::make_shared<engine::Mesh>("Car Body " + spec.name);
    for (const std::string& slot : spec.slots) {
        // A slot that no part uses still gets its empty sub-mesh, so sub-mesh numbers stay equal
        // to slot numbers. Without it, a car with no trim would draw its chrome with the trim
        // material.
        mesh->subMeshes.push_back({static_cast<std::uint32_t>(mesh->indices.size()), 0});
        for (const CarPart& p : spec.parts) {
            if (p.material == slot) AppendInto(*mesh, *PartMesh(p), Pose(p.position, p.rotation));
        }
    }
    // The arrays were filled directly, so the mesh is told once, after the last part.
    mesh->MarkChanged();
    return mesh;
}

engine::GameObject* Solid(const char* name, std::shared_ptr<engine::Mesh> mesh, MaterialPtr mat, glm::vec3 at,
                          engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = at;
    auto& r = go->AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {std::move(mat)};
    return go;
}

// A visible wheel: the posed holder, with the tyre and hub turned so the axle lies along x.
engine::Transform* WheelModel(const char* name, const CarSpec& spec, glm::vec3 at, engine::Transform* parent,
                              const MaterialPtr& tyre, const MaterialPtr& hub) {
    // The holder carries the wheel's pose and its children carry the 90 degree turn.
    // CarController::PlaceWheelModels overwrites the holder's rotation, and the turn would be lost
    // if it were kept there.
    auto* holder = engine::GameObject::Create(name, parent);
    holder->transform().localPosition = at;
    const float r = spec.wheels.radius, w = spec.wheels.width;
    Solid("Tyre", engine::MeshPrimitives::Cylinder(r, w, kWheelSegments), tyre, {}, &holder->transform())
        ->transform()
        .SetLocalEulerAngles({0, 0, 90});
    // The hub is 0.02 m wider than the tyre, so it stands out 0.01 m on each side instead of
    // sharing a face with it. A radius of 0.35 gives a hub of about 0.19.
    Solid("Hub", engine::MeshPrimitives::Cylinder(r * 0.55f, w + 0.02f, 8), hub, {}, &holder->transform())
        ->transform()
        .SetLocalEulerAngles({0, 0, 90});
    return &holder->transform();
}

// Adds a new source on every call, so a car with physics has two on the same object, told apart by
// the controller's `audio_engine` and `hazard_sound`.
engine::AudioSource& Sound(engine::GameObject& car, const char* clip, float volume, bool playOnAwake) {
    auto& s = car.AddComponent<engine::AudioSource>();
    s.SetClip(engine::AudioClip::Load(clip));
    s.SetLoop(true);
    s.SetVolume(volume);
    s.playOnAwake = playOnAwake;
    return s;
}

void AddPhysics(const CarSpec& spec, engine::GameObject& car, CarController& cc, const std::array<glm::vec3, 4>& mounts) {
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.SetMass(spec.mass);
    cc.rb = &rb;
    auto* hull = engine::GameObject::Create("Hull", &car.transform());
    hull->transform().localPosition = spec.hullCenter;
    hull->AddComponent<engine::BoxCollider>().SetSize(spec.hullSize);
    // Front left, front right, back left, back right: the same order as `mounts`, and the one in
    // which `cols` is handed to the controller below. Changing one means changing all three.
    const char* names[4] = {"WheelCol FL", "WheelCol FR", "WheelCol BL", "WheelCol BR"};
    std::array<engine::WheelCollider*, 4> cols{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* w = engine::GameObject::Create(names[i], &car.transform());
        // Only x and z come from `mounts`. Their y is the height of the wheel centre at rest,
        // while the collider belongs at the upper end of the suspension.
        w->transform().localPosition = {mounts[i].x, spec.wheels.mountHeight, mounts[i].z};
        auto& wc = w->AddComponent<engine::WheelCollider>();
        wc.radius = spec.wheels.radius;
        wc.suspensionDistance = spec.wheels.suspensionDistance;
        wc.suspensionSpring = {spec.wheels.spring, spec.wheels.damper, spec.wheels.targetPosition};
        wc.wheelDampingRate = spec.wheels.rollResistance;
        wc.forwardFriction.grip = spec.wheels.grip;
        // A sliding tyre keeps 80% of its grip: 1.0 becomes 0.8, here and sideways.
        wc.forwardFriction.slideGrip = spec.wheels.grip * 0.8f;
        wc.sidewaysFriction.grip = spec.wheels.sideGrip;
        wc.sidewaysFriction.slideGrip = spec.wheels.sideGrip * 0.8f;
        cols[i] = &wc;
    }
    cc.front_leftCol = cols[0];
    cc.front_rightCol = cols[1];
    cc.back_leftCol = cols[2];
    cc.back_rightCol = cols[3];
    cc.audio_engine = &Sound(car, kEngineClip, kEngineVolume, true);
    auto& hazard = Sound(car, kHazardClip, kHazardVolume, true);
    // Kept off until CarController::ReachFinish enables it, a short delay after the finish.
    hazard.SetEnabled(false);
    cc.hazard_sound = &hazard;
}

// Four spare tyres at the wheels, hidden and with their bodies and colliders off until a crash
// throws them, when they take the visible wheels' place. Off, not riding along as kinematic
// bodies: four more movers in the physics world, each moved, bounded and paired every step for
// shapes that touch nothing, took about a sixth of the time of a headless level.
void AddLooseTyres(const CarSpec& spec, engine::GameObject& car, CarController& cc, const std::array<glm::vec3, 4>& at,
                   const MaterialPtr& tyre, const MaterialPtr& hub) {
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Transform* t = WheelModel("Loose Tyre", spec, at[i], &car.transform(), tyre, hub);
        auto& go = t->gameObject();
        auto& col = go.AddComponent<engine::SphereCollider>();
        col.SetRadius(spec.wheels.radius);
        col.SetEnabled(false);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetMass(kTyreMass);
        body.SetEnabled(false);
        // Only the tyre and hub meshes are hidden. The holder stays active, so ReleaseTyres can
        // switch on its body and collider and then show the children.
        for (int c = 0; c < t->childCount(); ++c) t->GetChild(c)->gameObject().SetActive(false);
        // Both lists grow together, because ReleaseTyres takes the collider and body of one tyre
        // by the same index.
        cc.tireColliders.emplace_back(&col);
        cc.tirerbs.emplace_back(&body);
    }
}

}  // namespace

engine::GameObject* BuildCarModel(int carType, engine::Transform* parent, bool withPhysics) {
    const CarSpec* spec = CarCatalog::Find(carType);
    if (!spec) {
        engine::Log::Error("cars: no car of type {} in {}", carType, CarCatalog::kFile);
        return nullptr;
    }
    // Created inactive, so the controller's fields are filled in before the caller switches the
    // car on.
    auto* car = engine::GameObject::Create("Car" + std::to_string(carType), parent, false);
    car->tag = "Player";
    auto& cc = car->AddComponent<CarController>();
    cc.carType = carType;
    cc._motorForce = spec->motorForce;
    cc._steerAngle = spec->steerAngle;
    cc.dragAmount = spec->dragAmount;
    cc.centerOfMass = spec->centerOfMass;

    // The keys are the material names the catalogue accepts. Looking up a slot that is not listed
    // would insert a null material, so a new slot needs an entry here too.
    std::map<std::string, MaterialPtr> mats = {
        {"paint", PaintOf(carType)},
        {"glass", Mat("Car Glass", {0.16f, 0.22f, 0.3f, 1.0f}, 0.9f)},
        {"trim", Mat("Car Trim", {0.14f, 0.14f, 0.16f, 1.0f}, 0.2f)},
        {"chrome", Mat("Car Chrome", {0.8f, 0.82f, 0.86f, 1.0f}, 0.8f)},
    };
    auto* body = engine::GameObject::Create("Body", &car->transform());
    auto& render = body->AddComponent<engine::MeshRenderer>();
    render.mesh = BodyMesh(*spec);
    // Same slot order as BodyMesh, which is what pairs each sub-mesh with its material.
    for (const auto& slot : spec->slots) render.sharedMaterials.push_back(mats[slot]);
    cc._render = &render;
    cc.indexMatCar = spec->paintSlot();

    const auto& w = spec->wheels;
    const float x = w.track * 0.5f;
    // Height of the wheel centre at rest: the mount height less the part of the travel still
    // extended. With the default values it is 0.55 - (1 - 0.5) * 0.3 = 0.40 m; a target of 1 would
    // leave the wheel at the mount itself.
    const float restY = w.mountHeight - (1.0f - w.targetPosition) * w.suspensionDistance;
    const std::array<glm::vec3, 4> mounts = {glm::vec3(-x, restY, w.front), glm::vec3(x, restY, w.front),
                                             glm::vec3(-x, restY, w.back), glm::vec3(x, restY, w.back)};
    auto tyre = Mat("Tyre", {0.1f, 0.1f, 0.11f, 1.0f}, 0.1f);
    auto hub = Mat("Hub", {0.75f, 0.76f, 0.8f, 1.0f}, 0.6f);
    cc.frontLeft = WheelModel("Wheel FL", *spec, mounts[0], &car->transform(), tyre, hub);
    cc.frontRight = WheelModel("Wheel FR", *spec, mounts[1], &car->transform(), tyre, hub);
    cc.backLeft = WheelModel("Wheel BL", *spec, mounts[2], &car->transform(), tyre, hub);
    cc.backRight = WheelModel("Wheel BR", *spec, mounts[3], &car->transform(), tyre, hub);

    auto lampMesh = engine::MeshPrimitives::Box({0.34f, 0.14f, 0.05f});
    auto head = Mat("Head Lamp", {1.0f, 0.97f, 0.82f, 1.0f}, 0.0f, true);
    for (const auto& p : spec->headLights) Solid("Head Lamp", lampMesh, head, p, &car->transform());
    // The brake lamps hang under one inactive parent, so ReachFinish lights them all with a single
    // SetActive.
    auto* brakes = engine::GameObject::Create("obj_denPhanh", &car->transform(), false);
    auto brake = Mat("Brake Lamp", {1.0f, 0.12f, 0.1f, 1.0f}, 0.0f, true);
    for (const auto& p : spec->brakeLights) Solid("Brake Lamp", lampMesh, brake, p, &brakes->transform());
    cc.obj_denPhanh = brakes;
    // Dim tail lamps under the brake lights, so the back does not look empty before the finish.
    auto tail = Mat("Tail Lamp", {0.45f, 0.06f, 0.06f, 1.0f}, 0.2f);
    // Set 0.01 m further forward (-z) than the brake lamps, which have the same box, so the lit
    // lamps cover these instead of sharing their rear face.
    for (const auto& p : spec->brakeLights) Solid("Tail Lamp", lampMesh, tail, p - glm::vec3(0, 0, 0.01f), &car->transform());

    engine::GameObject::Create("focus", &car->transform())->transform().localPosition = spec->focus;

    // Without physics the controller's `rb`, wheel colliders and sounds stay null.
    // CarController::FixedUpdate returns early on a null `rb`, so a display car does not drive.
    if (withPhysics) {
        AddPhysics(*spec, *car, cc, mounts);
        AddLooseTyres(*spec, *car, cc, mounts, tyre, hub);
    }
    return car;
}

}  // namespace starlap
