/*
 * Builds the "Demo" scene in code, from lighting to UI, out of meshes and materials made on the
 * spot plus one loaded car body. RegisterDemoScene hands the runtime a builder that runs the Build
 * functions in order: static track and trees go under one root and are batched, then fireworks,
 * car, camera and UI follow. The camera needs the finished car, and the UI needs its paint
 * material, which the car parts and the repaint button share. After that, small components move
 * the car, coins and timer ring in their Update.
 */
#include "engine/render/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjMeshLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

namespace engine {

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// Drives the car straight down the road at a steady speed, turning the wheels, and starts over
// at the end of the track piece.
class DemoCarDriver : public Component {
public:
    float speed = 5.0f;
    // World z at which the lap ends. The car starts at z = 0 and heads towards -Z, so 70 units at
    // speed 5 make a lap of 14 seconds.
    float wrapAt = -70.0f;
    std::vector<Ref<Transform>> wheels;
    Ref<FollowCamera> camera;

    void Update() override {
        const float dt = Time::deltaTime();
        transform().Translate(transform().forward() * speed * dt);
        // Distance over radius gives the roll angle in radians, so 0.35 has to match the wheel
        // radius in BuildCar. At speed 5 the wheels turn about 14.3 radians a second.
        spin_ += speed * dt / 0.35f;
        for (auto& w : wheels) {
            // The right-hand rotation applies first: a quarter turn about Z lays the upright
            // cylinder along the axle, then the roll turns it about X. Swapping the two would make
            // the wheels tumble. The minus sign moves the top of the wheel towards -Z, the way the
            // car drives.
            if (w) w->localRotation = glm::angleAxis(-spin_, glm::vec3(1, 0, 0)) * glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
        }
        if (transform().position().z < wrapAt) {
            transform().SetPosition({transform().position().x, 0.0f, 0.0f});
            // Without the snap the damped camera would sweep back along the whole track after the
            // car jumps to the start.
            if (camera) camera->SnapToTarget();
        }
    }

private:
    float spin_ = 0.0f;
};

class DemoSpinner : public Component {
public:
    // At 120 degrees a second one full turn takes 3 seconds, whatever the frame rate.
    float degreesPerSecond = 120.0f;
    void Update() override { transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}); }
};

// Runs a countdown-style ring round and round.
class DemoRingTimer : public Component {
public:
    float period = 3.0f;
    void Update() override {
        // The fill climbs from 0 towards 1 and drops back each period: at time 7.5 with period 3,
        // fmod leaves 1.5 and the ring is half full. It has to sit on the same object as the Image
        // it fills.
        if (auto* img = GetComponent<Image>()) img->SetFillAmount(std::fmod(Time::time(), period) / period);
    }
};

// Each call makes a new material, so parts that should change together must be given the same
// pointer rather than a second call with equal values.
MaterialPtr Mat(const char* name, glm::vec3 c, float gloss = 0.1f) {
    auto m = std::make_shared<Material>(name, glm::vec4(c, 1.0f));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Makes a one-material object and returns it so the caller can scale or adjust it. The mesh is
// held by shared pointer, so many objects can use one; a null parent leaves the object outside the
// batched scenery.
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, MaterialPtr mat, glm::vec3 pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = pos;
    auto& r = go->AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {std::move(mat)};
    return go;
}

// A tiny repeatable generator, so the scenery is the same on every run.
float Hash01(int i) {
    // Unsigned arithmetic wraps, which the mixing relies on. The added constant matters for index
    // 0, which would otherwise stay 0 through every later step.
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + 0x9E3779B9u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // Keeps the low 24 bits, which a float holds exactly, and divides by their largest value, so
    // the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(x & 0xFFFFFF) / 16777215.0f;
}

void BuildLight() {
    auto& rs = RenderSettings::Current();
    // Starts from default settings, so nothing set earlier carries over into this scene.
    rs = RenderSettings{};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({-50.0f, -35.0f, 0.0f});
    auto& light = sun->AddComponent<Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.55f;
}

void BuildTrack(Transform* root) {
    auto box = MeshPrimitives::Box();
    Solid("Ground", MeshPrimitives::Plane(400.0f, 400.0f), Mat("Grass", {0.47f, 0.74f, 0.35f}), {0.0f, 0.0f, -80.0f}, root)
        ->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* road = Solid("Road", box, Mat("Asphalt", {0.30f, 0.32f, 0.36f}), {0.0f, 0.04f, -80.0f}, root);
    // The shared box is scaled to size here. Centred at z = -80 and 200 long, the road runs from z
    // = 20 to -180, well past the point where the car wraps.
    road->transform().localScale = {8.0f, 0.08f, 200.0f};
    road->GetComponent<MeshRenderer>()->castShadows = false;
    auto white = Mat("Paint White", {0.96f, 0.96f, 0.94f});
    auto red = Mat("Kerb Red", {0.90f, 0.18f, 0.16f});
    for (int i = 0; i < 20; ++i) {
        // Dashes start every 6 units from z = 8 to -106 and are 2.6 long. Their centre at 0.085
        // with height 0.01 puts the underside at 0.08, level with the road surface, so the paint
        // is not buried in it.
        GameObject* dash = Solid("Dash", box, white, {0.0f, 0.085f, 8.0f - static_cast<float>(i) * 6.0f}, root);
        dash->transform().localScale = {0.22f, 0.01f, 2.6f};
    }
    for (int i = 0; i < 50; ++i) {
        for (float side : {-4.25f, 4.25f}) {
            // Pieces 2 long at steps of 2 join without gaps, and the parity of i alternates red
            // and white with both sides in step. At x = 4.25 and 0.5 wide, the inner edge meets
            // the road edge at 4.
            GameObject* kerb = Solid("Kerb", box, (i % 2) ? white : red, {side, 0.08f, 10.0f - static_cast<float>(i) * 2.0f}, root);
            kerb->transform().localScale = {0.5f, 0.16f, 2.0f};
        }
    }
    Solid("Ramp", MeshPrimitives::Wedge({5.0f, 1.6f, 8.0f}), Mat("Ramp", {0.98f, 0.62f, 0.16f}), {11.0f, 0.8f, -28.0f}, root);
    // The finish gate.
    auto post = MeshPrimitives::Cylinder(0.3f, 5.0f, 12);
    auto pole = Mat("Gate", {0.20f, 0.45f, 0.92f}, 0.4f);
    Solid("Gate Left", post, pole, {-4.8f, 2.5f, -60.0f}, root);
    Solid("Gate Right", post, pole, {4.8f, 2.5f, -60.0f}, root);
    // The banner is 10.2 wide, reaching 5.1 each side, which is the outer face of posts centred at
    // 4.8 with radius 0.3. Moving or thickening the posts means changing this width too.
    Solid("Gate Banner", box, Mat("Banner", {0.98f, 0.98f, 0.98f}), {0.0f, 5.2f, -60.0f}, root)->transform().localScale = {10.2f, 1.2f, 0.3f};
}

void BuildScenery(Transform* root) {
    auto trunk = MeshPrimitives::Cylinder(0.22f, 1.6f, 8);
    auto crown = MeshPrimitives::Sphere(1.3f, 8, 6);
    auto bark = Mat("Bark", {0.45f, 0.30f, 0.18f});
    auto leaves = Mat("Leaves", {0.20f, 0.58f, 0.27f});
    for (int i = 0; i < 36; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        // Trees stand 8 to 30 units from the centre line, clear of the road, at z from 15 down to
        // -155. The offsets 100 and 200 give position and size separate hash inputs, so they do
        // not vary together.
        const glm::vec3 at(side * (8.0f + 22.0f * Hash01(i)), 0.0f, 15.0f - 170.0f * Hash01(i + 100));
        // Tests against the ramp centre (11, -28) from BuildTrack, with a margin around its 5 by 8
        // footprint. A skipped index leaves the other trees where they were, because each position
        // depends only on its own index.
        if (std::abs(at.x - 11.0f) < 4.0f && std::abs(at.z + 28.0f) < 6.0f) continue;  // keep the ramp clear
        GameObject* tree = GameObject::Create("Tree", root);
        tree->transform().localPosition = at;
        tree->transform().localScale = glm::vec3(0.8f + 0.6f * Hash01(i + 200));
        Solid("Trunk", trunk, bark, {0.0f, 0.8f, 0.0f}, &tree->transform());
        Solid("Crown", crown, leaves, {0.0f, 2.5f, 0.0f}, &tree->transform())->transform().localScale = {1.0f, 1.15f, 1.0f};
    }
    auto coin = MeshPrimitives::Cylinder(0.45f, 0.12f, 18);
    auto gold = Mat("Coin", {1.0f, 0.80f, 0.15f}, 0.7f);
    gold->SetColor("_EmissionColor", {0.25f, 0.17f, 0.0f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        // Coins get no parent, which keeps them out of the scenery that is batched as unmoving.
        // The holder spins about Y while the child keeps the 90 degree tilt that stands the disc
        // on edge, so the two rotations stay apart.
        GameObject* holder = GameObject::Create("Coin");
        holder->transform().localPosition = {(i % 2) ? 1.6f : -1.6f, 1.0f, -12.0f - static_cast<float>(i) * 5.0f};
        holder->AddComponent<DemoSpinner>();
        Solid("Coin Mesh", coin, gold, {0.0f, 0.0f, 0.0f}, &holder->transform())->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
}

void BuildFireworks() {
    const std::array<glm::vec4, 2> colors = {glm::vec4(1.0f, 0.45f, 0.1f, 1.0f), glm::vec4(0.55f, 0.2f, 0.95f, 1.0f)};
    const std::array<glm::vec4, 2> alts = {glm::vec4(1.0f, 0.85f, 0.1f, 1.0f), glm::vec4(0.95f, 0.25f, 0.55f, 1.0f)};
    for (int i = 0; i < 2; ++i) {
        // Created inactive and switched on at the end of the loop body, so the particle system
        // starts with all its settings in place.
        GameObject* fx = GameObject::Create(i ? "Firework Right" : "Firework Left", nullptr, false);
        fx->transform().localPosition = {i ? 7.5f : -7.5f, 7.5f, -24.0f - 6.0f * static_cast<float>(i)};
        auto& ps = fx->AddComponent<ParticleSystem>();
        ps.duration = 1.8f;
        ps.loop = true;
        ps.rateOverTime = 0.0f;
        // With the steady rate at zero, every particle comes from this burst. The longest
        // lifetime, 1.6, is shorter than the 1.8 duration, so one burst has faded before the
        // effect loops.
        ps.bursts = {{0.0f, 140, 1, 0.1f}};
        ps.shape = ParticleSystem::Shape::Sphere;
        ps.shapeRadius = 0.2f;
        ps.startSpeed = {5.0f, 8.5f};
        ps.startLifetime = {1.0f, 1.6f};
        ps.startSize = {0.55f, 0.85f};
        ps.startColor = colors[static_cast<std::size_t>(i)];
        ps.startColorAlt = alts[static_cast<std::size_t>(i)];
        ps.blend = BlendMode::Transparent;  // additive light washes out to white against a day sky
        ps.gravityModifier = 0.25f;
        ps.drag = 1.2f;
        ps.sizeOverLifetime = {1.0f, 0.3f};
        ps.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 0.9f}}, {1.0f, {1.0f, 0.8f, 0.7f, 0.0f}}};
        // Fixed seeds 7 and 8 make the two fireworks differ from each other but repeat from run to
        // run.
        ps.randomSeed = 7u + static_cast<std::uint32_t>(i);
        fx->SetActive(true);
    }
}

GameObject* BuildCar() {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Player";
    // One shared paint material: the paint shop changes "_Car_Color" and every part follows.
    auto paint = Mat("Car Paint", {0.86f, 0.16f, 0.14f}, 0.6f);
    // Points the material's main colour at "_Car_Color", the same property the repaint button
    // writes.
    paint->mainColorProperty = "_Car_Color";
    paint->SetColor("_Car_Color", {0.86f, 0.16f, 0.14f, 1.0f});
    auto glass = Mat("Car Glass", {0.16f, 0.24f, 0.33f}, 0.9f);
    GameObject* body = GameObject::Create("Body", &car->transform());
    auto& r = body->AddComponent<MeshRenderer>();
    r.mesh = ObjMeshLoader::Load("meshes/car_body.obj");
    // Paint must stay in slot 0 and the object must stay named "Body": the scene builder finds the
    // button's material through both.
    r.sharedMaterials = {paint, glass};
    Solid("Spoiler", MeshPrimitives::Box({1.6f, 0.08f, 0.35f}), paint, {0.0f, 1.08f, 1.92f}, &car->transform());
    auto wheelMesh = MeshPrimitives::Cylinder(0.35f, 0.28f, 14);
    auto tyre = Mat("Tyre", {0.12f, 0.12f, 0.13f});
    auto& driver = car->AddComponent<DemoCarDriver>();
    for (float x : {-0.86f, 0.86f}) {
        for (float z : {-1.3f, 1.3f}) {
            // The centre height equals the wheel radius, so the tyres touch the car's own ground
            // level. The driver divides by the same 0.35.
            GameObject* w = Solid("Wheel", wheelMesh, tyre, {x, 0.35f, z}, &car->transform());
            driver.wheels.emplace_back(&w->transform());
        }
    }
    auto lamp = Mat("Head Lamp", {1.0f, 0.97f, 0.8f});
    lamp->unlit = true;
    auto brake = Mat("Brake Lamp", {0.95f, 0.1f, 0.1f});
    brake->unlit = true;
    auto lampMesh = MeshPrimitives::Box({0.38f, 0.14f, 0.06f});
    for (float x : {-0.6f, 0.6f}) {
        // The car faces -Z, so head lamps go at negative z and brake lamps at positive z.
        Solid("Head Lamp", lampMesh, lamp, {x, 0.6f, -2.07f}, &car->transform());
        Solid("Brake Lamp", lampMesh, brake, {x, 0.66f, 2.07f}, &car->transform());
    }
    return car;
}

void BuildCamera(GameObject* car) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>().fieldOfView = 55.0f;
    auto& follow = cam->AddComponent<FollowCamera>();
    follow.follow = &car->transform();
    follow.lookAt = &car->transform();
    follow.offset = {0.0f, 2.8f, 7.0f};
    // Step adds this in world axes, so the -2 aims ahead of the car only because it always drives
    // towards -Z.
    follow.lookAtOffset = {0.0f, 1.0f, -2.0f};
    // Gives the driver the camera to snap on each wrap. The driver component is used unchecked, so
    // BuildCar has to have added it.
    car->GetComponent<DemoCarDriver>()->camera = &follow;
}

GameObject* UiRect(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    auto& r = RectTransform::Of(*go);
    // Both anchors share one point, so the position is an offset from that point of the parent:
    // anchor {0, 1} with {250, -90} means 250 right of and 90 below the top-left corner.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return go;
}

Image& UiImage(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const char* sprite, glm::vec4 color) {
    auto& img = UiRect(name, parent, anchor, pos, size)->AddComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    return img;
}

Text& UiLabel(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const char* text, float fontSize,
              TextAlign align = TextAlign::MiddleCenter) {
    auto& t = UiRect(name, parent, anchor, pos, size)->AddComponent<Text>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = glm::vec4(1.0f);
    return t;
}

void BuildUi(const MaterialPtr& paint) {
    GameObject* canvas = GameObject::Create("Demo Canvas");
    canvas->AddComponent<Canvas>();
    auto& scaler = canvas->AddComponent<CanvasScaler>();
    // Every position and size below is in units of this 1920 by 1080 layout; the 0.5 match weighs
    // width and height equally when the screen has another shape.
    scaler.referenceResolution = {1920.0f, 1080.0f};
    scaler.matchWidthOrHeight = 0.5f;

    Image& panel = UiImage("Level Panel", canvas, {0, 1}, {250, -90}, {420, 130}, "rounded", {0.05f, 0.08f, 0.15f, 0.6f});
    UiLabel("Level Name", &panel.gameObject(), {0.5f, 0.5f}, {-80, 0}, {200, 110}, "关卡", 72);
    UiLabel("Level Number", &panel.gameObject(), {0.5f, 0.5f}, {110, 0}, {160, 110}, "12", 72);

    Image& coin = UiImage("Coin Icon", canvas, {1, 1}, {-250, -90}, {84, 84}, "circle", {1.0f, 0.8f, 0.15f, 1.0f});
    UiLabel("Coin Count", &coin.gameObject(), {0.5f, 0.5f}, {130, 0}, {140, 84}, "x 3", 56, TextAlign::MiddleLeft);

    UiImage("Timer Back", canvas, {1, 0.5f}, {-150, 0}, {170, 170}, "circle", {0.05f, 0.08f, 0.15f, 0.45f});
    Image& ring = UiImage("Timer Ring", canvas, {1, 0.5f}, {-150, 0}, {150, 150}, "circle", {0.3f, 0.9f, 0.45f, 1.0f});
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.fillClockwise = true;
    ring.SetFillAmount(0.0f);
    // Takes over the fill from the first Update on, replacing the zero set above.
    ring.gameObject().AddComponent<DemoRingTimer>();

    UiImage("Speed Back", canvas, {0, 0}, {290, 90}, {460, 44}, "rounded", {0.05f, 0.08f, 0.15f, 0.6f});
    Image& bar = UiImage("Speed Fill", canvas, {0, 0}, {290, 90}, {440, 28}, "rounded", {1.0f, 0.55f, 0.15f, 1.0f});
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.62f);

    Image& button = UiImage("Paint Button", canvas, {1, 0}, {-230, 110}, {360, 130}, "rounded", {0.18f, 0.72f, 0.38f, 1.0f});
    auto& b = button.gameObject().AddComponent<Button>();
    UiLabel("Paint Label", &button.gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 110}, "PAINT 换色", 54);
    // Entry 0 repeats the car's starting paint, so the first click gives entry 1, blue, and the
    // fourth comes back to red.
    const std::array<glm::vec4, 4> colors = {glm::vec4(0.86f, 0.16f, 0.14f, 1), glm::vec4(0.15f, 0.45f, 0.95f, 1),
                                             glm::vec4(0.98f, 0.78f, 0.1f, 1), glm::vec4(0.95f, 0.95f, 0.95f, 1)};
    // The counter is on the heap because it must outlive this function, and because a lambda that
    // is not mutable cannot change a plain captured value.
    auto next = std::make_shared<std::size_t>(0);
    b.onClick.AddListener([paint, colors, next] {
        *next = (*next + 1) % colors.size();
        paint->SetColor("_Car_Color", colors[*next]);
    });
}

}  // namespace

void RegisterDemoScene(Runtime& rt) {
    rt.RegisterScene("Demo", [] {
        BuildLight();
        // Everything that never moves is drawn in a few batches; coins, fireworks and the car stay apart.
        GameObject* scenery = GameObject::Create("Scenery");
        BuildTrack(&scenery->transform());
        BuildScenery(&scenery->transform());
        // Must follow both builders, since it combines what is under the root when it runs.
        // Anything that moves has to stay outside that root.
        StaticBatching::Combine(*scenery);
        BuildFireworks();
        GameObject* car = BuildCar();
        BuildCamera(car);
        // Slot 0 of "Body" is the shared paint, so the button recolours body and spoiler together.
        BuildUi(car->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterials[0]);
    });
}

}  // namespace engine
