/*
 * Assembles the playable scene in one call: it reads the camera, key steering and rumble settings
 * from a JSON file, then creates the sun, a camera with three rigs, the manager, the cars, the
 * effects and the control layouts. The settings travel in one struct from the reader to the
 * builder, which copies them into components. The camera and the manager are created inactive and
 * switched on last, so their references and settings are in place by then. Exactly one rig is
 * enabled, which depends on the reader replacing an unknown rig name.
 */
#include "game/boot/GamePlayScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "game/core/DataReader.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CarBot.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/EffectTemplates.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/GhostCar.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/PadRumble.h"
#include "game/gameplay/ReplayTape.h"
#include "game/gameplay/RunWatch.h"
#include "game/ui/CanvasNoInternet.h"
#include "game/ui/ControlLayouts.h"
#include "game/ui/RunRestart.h"

namespace starlap {

namespace {

constexpr const char* kSceneFile = "config/gameplay.json";

// Settings that BuildGamePlayScene copies into components. The values given here are the ones used
// for whatever the file leaves out.
struct CameraSetup {
    std::string use = "chase";
    float lookSpeed = 6.0f, followSpeed = 5.0f;
    float fieldOfView = 68.0f;
    glm::vec3 virtualOffset{0.0f, 2.8f, 7.0f}, virtualLookAt{0.0f, 1.0f, -2.0f};
    KeySteerTuning keySteering;
    RumbleTuning rumble;
};

// Shared by the crash and landing pulses. p is changed in place, so a value the file omits leaves
// the one already there.
void ReadPulse(DataReader r, RumbleTuning::Pulse& p) {
    r.Optional("low", p.low, "a strength from 0 to 1");
    r.Optional("high", p.high, "a strength from 0 to 1");
    r.Optional("seconds", p.seconds, "seconds");
}

// A broken file keeps the defaults above for what it got wrong, and says what.
CameraSetup ReadCameraSetup() {
    CameraSetup c;
    DataReader r = DataReader::Open(kSceneFile);
    // The first test is whether a value was read at all; the name is checked only then. Falling
    // back to chase matters because the scene enables a rig by comparing this name: "orbit" would
    // match none and leave all three rigs off.
    if (r.Optional("camera", c.use, "chase, follow or virtual") && c.use != "chase" && c.use != "follow" && c.use != "virtual") {
        r.Fail("camera", "expected chase, follow or virtual, found \"" + c.use + "\"");
        c.use = "chase";
    }
    DataReader f = r.Child("follow");
    f.Optional("lookSpeed", c.lookSpeed, "a rate per second");
    f.Optional("followSpeed", c.followSpeed, "a rate per second");
    r.Child("chase").Optional("fieldOfView", c.fieldOfView, "degrees");
    DataReader v = r.Child("virtual");
    v.Optional("offset", c.virtualOffset, "[x, y, z] behind the car");
    v.Optional("lookAtOffset", c.virtualLookAt, "[x, y, z]");
    DataReader k = r.Child("keySteering");
    k.Optional("secondsToFullLock", c.keySteering.secondsToFullLock, "seconds above 0");
    k.Optional("secondsToCentre", c.keySteering.secondsToCentre, "seconds above 0");
    k.Optional("snapOnReverse", c.keySteering.snapOnReverse, "true or false");
    // Not read from the file: worked out so that full lock multiplied by the steering gain comes
    // to 1. A gain of 2 would give 0.5, for example.
    c.keySteering.fullLock = 1.0f / CarEndTuning::kSteerInputGain;
    DataReader pad = r.Child("padRumble");
    ReadPulse(pad.Child("crash"), c.rumble.crash);
    ReadPulse(pad.Child("landing"), c.rumble.landing);
    pad.Optional("landingFrom", c.rumble.landingFrom, "m/s downward");
    pad.Optional("landingFull", c.rumble.landingFull, "m/s downward");
    pad.Optional("airborneFor", c.rumble.airborneFor, "seconds");
    pad.Optional("weakest", c.rumble.weakest, "a share from 0 to 1");
    for (const auto& p : r.problems()) engine::Log::Warning("gameplay: {}", p);
    return c;
}

}  // namespace

void BuildGamePlayScene() {
    const CameraSetup setup = ReadCameraSetup();

    auto* sun = engine::GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({-55.0f, 30.0f, 0.0f});
    auto& light = sun->AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.55f;

    auto* cam = engine::GameObject::Create("Main Camera", nullptr, false);
    cam->tag = "MainCamera";
    auto& camera = cam->AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = 600.0f;
    auto& follow = cam->AddComponent<CameraFollow>();
    follow.lookSpeed = setup.lookSpeed;
    follow.followSpeed = setup.followSpeed;
    // This and the two SetEnabled calls below compare the same name, so one rig drives the camera
    // while the others stay on the object, switched off.
    follow.SetEnabled(setup.use == "follow");
    auto& chase = cam->AddComponent<cameraController>();
    chase.fieldOfView = setup.fieldOfView;
    chase.SetEnabled(setup.use == "chase");
    auto& vcam = cam->AddComponent<engine::FollowCamera>();
    vcam.offset = setup.virtualOffset;
    vcam.lookAtOffset = setup.virtualLookAt;
    vcam.SetEnabled(setup.use == "virtual");

    auto* cars = engine::GameObject::Create("Cars");
    auto* managerObject = engine::GameObject::Create("IngameManager", nullptr, false);
    auto& gm = managerObject->AddComponent<IngameManager>();
    gm.mainCamera = &camera;
    gm.cameraFollow = &follow;
    gm.virtualFollowCamera = &vcam;
    for (int i = 0; i < CarCatalog::kCarCount; ++i) {
        engine::GameObject* car = BuildCarModel(i, &cars->transform(), true);
        // A car that could not be built still gets a null entry, which keeps each controller's
        // position in the list equal to its catalogue number i.
        gm.carControllers.emplace_back(car ? car->GetComponent<CarController>() : nullptr);
    }
    // The explosion, fireworks, coin sparkles and finish stars come from the scene's pools,
    // made here before the level is built; obj_explosion marks where the last crash was.
    BuildPoolController();
    gm.obj_explosion = engine::GameObject::Create("obj_explosion");

    if (auto* input = BuildControlLayouts(gm, nullptr).GetComponent<ControlInput>()) input->keySteering = setup.keySteering;
    BuildNoInternetGate();
    if (GameplayLaunch::bot) managerObject->AddComponent<CarBot>();
    if (GameplayLaunch::onRunEnd) managerObject->AddComponent<RunWatch>();
    managerObject->AddComponent<ReplayTape>();
    managerObject->AddComponent<PadRumble>().tuning = setup.rumble;
    managerObject->AddComponent<GhostCar>();
    managerObject->AddComponent<RunRestart>();
    managerObject->SetActive(true);
    cam->SetActive(true);
}

}  // namespace starlap
