/*
 * Builds the boot scene from JSON settings: the game, data, sound, interface and ad managers, the
 * fade and the loading screen. The game settings are read once and handed to the game manager and
 * ad builders; the sound settings are read separately, and their clips load later in a coroutine.
 * Most builders follow one order: create an object inactive, add components, fill their fields,
 * then switch it on, so a component starts with its data in place. A settings file that ReadConfig
 * cannot read yields an empty object, and the builders then fall back to defaults.
 */
#include "game/boot/LoadingScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AOAManager.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSDK.h"
#include "game/ads/MaxManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/audio/SoundManager.h"
#include "game/boot/GameBoot.h"
#include "game/boot/LoadingScreen.h"
#include "game/core/DataManager.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameManager.h"
#include "game/core/GamePause.h"
#include "game/core/QualitySetting.h"
#include "game/core/uiFade.h"
#include "game/ui/AdOverlay.h"
#include "game/ui/FocusKeys.h"
#include "game/ui/RunScreens.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <string>
#include <utility>
#include <vector>

namespace starlap {

namespace {

using engine::GameObject;
using engine::Json;
namespace col = ui::color;

// Data files are the scene's setup: a broken one is logged and the scene carries on without it.
Json ReadConfig(const std::string& path) {
    // Two failures end the same way: a read that throws and text that does not parse are each
    // logged, and both reach the empty object below.
    try {
        if (auto j = engine::json::Parse(engine::Paths::ReadAsset(path))) return *j;
        engine::Log::Error("{} is not valid JSON", path);
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
    return Json::object();
}

// Accepts exactly four numbers. [1, 0, 0] has three, so the fallback is returned, not a colour
// with a guessed alpha.
glm::vec4 ReadColor(const Json& j, glm::vec4 fallback) {
    std::vector<float> c;
    if (!engine::json::ReadValue(j, c) || c.size() != 4) return fallback;
    return {c[0], c[1], c[2], c[3]};
}

void BuildGameManager(const Json& game) {
    auto* go = GameObject::Create("GameManager", nullptr, false);
    auto& gm = go->AddComponent<GameManager>();
    go->AddComponent<GameBoot>();
    go->AddComponent<GamePause>();
    if (auto it = game.find("carColors"); it != game.end() && it->is_array()) {
        // A malformed colour becomes white instead of being dropped, so the entries after it keep
        // their index.
        for (const auto& c : *it) gm.carColors.push_back(ReadColor(c, glm::vec4(1.0f)));
    }
    if (auto it = game.find("carMaterials"); it != game.end() && it->is_array()) {
        for (const auto& m : *it) {
            std::string name = "Paint";
            engine::json::Read(m, "name", name);
            auto mat = std::make_shared<engine::Material>(name, ReadColor(m.value("color", Json()), glm::vec4(1.0f)));
            // Makes _Car_Color the material's main colour and stores the same colour under it, so
            // the two agree from the start.
            mat->mainColorProperty = "_Car_Color";
            mat->SetColor("_Car_Color", ReadColor(m.value("color", Json()), glm::vec4(1.0f)));
            gm._carMaterials.push_back(std::move(mat));
        }
    }
    std::string error;
    gm.levelDatas = LevelData::ParseTable(engine::Paths::ReadAsset("config/levels.json"), error);
    if (!error.empty()) engine::Log::Error("config/levels.json: {}", error);
    // This only logs: with eleven colours and five materials the error appears, and the scene is
    // still built with what there is.
    if (gm.carColors.size() < 12 || gm._carMaterials.size() < 5) {
        engine::Log::Error("config/game.json needs twelve car colours and five paint materials");
    }
    go->SetActive(true);
}

// The slots get their clips from the second frame on, once the loading screen's first picture
// is out: nothing plays before the player record is loaded, and opening a dozen sound files and
// starting their decoders beside the first frame held that picture up by about 5 ms on two cores.
engine::Routine LoadClipsAfterFirstPicture(std::vector<std::pair<SoundInfor*, std::string>> clips) {
    auto firstPictureOut = [] { return engine::Time::frameCount() >= 2; };
    co_await engine::WaitUntil{firstPictureOut};
    // The slots point into the SoundManager, so it has to outlive the wait; the coroutine is
    // started on that same component.
    for (const auto& [slot, clip] : clips) slot->Clip = engine::AudioClip::Load(clip);
}

void BuildSoundManager() {
    auto* go = GameObject::Create("SoundManager", nullptr, false);
    auto& sm = go->AddComponent<SoundManager>();
    const Json sounds = ReadConfig("config/sounds.json");
    std::vector<std::pair<SoundInfor*, std::string>> clips;
    const std::pair<const char*, SoundInfor*> slots[] = {
        {"bgMusic", &sm.bgMusic},       {"bgMenu", &sm.bgMenu},       {"UIInvalid", &sm.UIInvalid},
        {"UIClick", &sm.UIClick},       {"win", &sm.win},             {"fail", &sm.fail},
        {"cashIn", &sm.cashIn},         {"cashOut", &sm.cashOut},     {"carExplosion", &sm.carExplosion},
        {"carRumple", &sm.carRumple},   {"enemyLoop", &sm.enemyLoop}, {"hazardSound", &sm.hazardSound},
        {"impact", &sm.impact},
    };
    // A sound missing from the file keeps its slot as it was. Clip and volume are independent: a
    // volume is taken at once even when no clip is named, while clip paths are only collected here
    // for later loading.
    for (auto [name, slot] : slots) {
        auto it = sounds.find(name);
        if (it == sounds.end()) continue;
        std::string clip;
        if (engine::json::Read(*it, "clip", clip)) clips.emplace_back(slot, std::move(clip));
        engine::json::Read(*it, "volume", slot->Volume);
    }
    go->SetActive(true);
    // The list is moved into the coroutine, which needs it after this function has returned.
    sm.StartCoroutine(LoadClipsAfterFirstPicture(std::move(clips)));
}

// The canvas parent and the loading overlay are made as children and handed to the manager before
// it is switched on. The overlay is hidden first, so it does not show at boot.
void BuildUIManager() {
    auto* go = GameObject::Create("UIManager", nullptr, false);
    auto& um = go->AddComponent<UIManager>();
    go->AddComponent<RunScreens>();
    go->AddComponent<FocusKeys>();
    auto* parent = GameObject::Create("CanvasParent", &go->transform());
    um.CanvasParentTF = &parent->transform();
    // The second loading overlay, shown while a scene change is pending.
    auto& overlay = ui::MakeCanvas("Loading2", &go->transform(), ui::Layer::Loading);
    ui::MakeImage("Dim", overlay.transform(), ui::Fill(), col::kNight);
    ui::MakeText("txt_loading", overlay.transform(), ui::At({0.5f, 0.2f}, {900, 90}), "Loading...", 56, col::kWhite);
    overlay.SetActive(false);
    um.obj_loading2 = &overlay;
    go->SetActive(true);
}

void BuildFade() {
    auto& canvas = ui::MakeCanvas("uiFade", nullptr, ui::Layer::Fade);
    // Switched off while the group and the fade are attached, so that the fade has its canvasGroup
    // before it starts.
    canvas.SetActive(false);
    auto& group = canvas.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.blocksRaycasts = false;  // the fade switches it on while it runs
    ui::MakeImage("Black", canvas.transform(), ui::Fill(), col::kBlack);
    auto& fade = canvas.AddComponent<uiFade>();
    fade.canvasGroup = &group;
    canvas.AddComponent<DontDestroy>();
    canvas.SetActive(true);
}

void BuildLoadingScreen(int segments) {
    auto& canvas = ui::MakeCanvas("LoadingScreen", nullptr, ui::Layer::Boot);
    // Kept off until the end: LoadingScreen's Start walks the segment list, which has to be
    // complete by then.
    canvas.SetActive(false);
    canvas.AddComponent<DontDestroy>();
    auto& screen = canvas.AddComponent<LoadingScreen>();
    auto& t = canvas.transform();
    // The sky is the backdrop, so the renderer starts the frame from its colour (a plain fill)
    // and shades only the road band over it: the first picture comes out sooner.
    ui::MakeImage("Sky", t, ui::Fill(), glm::vec4(0.16f, 0.28f, 0.55f, 1));
    ui::MakeImage("Road", t, ui::Band({0, 0}, {1, 0.45f}), glm::vec4(0.1f, 0.12f, 0.2f, 1));
    ui::MakeText("Title", t, ui::At({0.5f, 0.68f}, {1400, 220}), "STARLAP", 180, col::kAccent);
    ui::MakeText("Subtitle", t, ui::At({0.5f, 0.55f}, {1400, 80}), "drive · collect · shine", 48, col::kWhite);
    auto& frame = ui::MakeImage("BarFrame", t, ui::At({0.5f, 0.3f}, {1040, 64}), glm::vec4(1, 1, 1, 0.15f), "rounded");
    auto& fill = ui::MakeImage("imgProgress", frame.transform(), ui::Fill(), glm::vec4(1, 1, 1, 0.08f), "rounded");
    fill.fillMethod = engine::FillMethod::Horizontal;
    // Starts empty; LoadingScreen::SetPercent moves this amount, apart from the segments, which
    // Loading shows one by one.
    fill.SetFillAmount(0.0f);
    screen.imgProgress = &fill;
    // The segments share 1000 units. Five of them get 200 each, centred at -400, -200, 0, 200 and
    // 400, and are drawn 188 wide to leave a gap of 12. The max avoids dividing by zero; a count
    // of zero or less creates no segments, so loading finishes at once.
    const float width = 1000.0f / static_cast<float>(std::max(segments, 1));
    for (int i = 0; i < segments; ++i) {
        float x = -500.0f + width * (static_cast<float>(i) + 0.5f);
        auto& seg = ui::MakeImage("Segment" + std::to_string(i), frame.transform(), ui::At({0.5f, 0.5f}, {width - 12, 40}, {x, 0}),
                                  col::kAccent, "rounded");
        // Hidden until Loading reveals it; the list order is the order of appearance.
        seg.gameObject().SetActive(false);
        screen.lstObjProgress.emplace_back(&seg.gameObject());
    }
    auto& caption = ui::MakeText("txtLoading", t, ui::At({0.5f, 0.22f}, {600, 70}), "Loading.", 44, col::kWhite);
    caption.gameObject().AddComponent<LoadText>().txtLoading = &caption;
    canvas.SetActive(true);
}

// Without an adsPolicy section the reads find nothing and the components keep their own defaults.
// AdsManager and AdsSDK are both filled before they are switched on.
void BuildAds(const Json& game) {
    const Json policy = game.value("adsPolicy", Json::object());
    auto* adsGo = GameObject::Create("AdsManager", nullptr, false);
    auto& ads = adsGo->AddComponent<AdsManager>();
    engine::json::Read(policy, "isIOS", ads.isIOS);
    engine::json::Read(policy, "isCDPR_CCPA", ads.isCDPR_CCPA);
    auto& blocker = ui::MakeCanvas("panelBlockControl", &adsGo->transform(), ui::Layer::AdBlocker);
    // The image has no opacity, so when the canvas is shown it covers the screen without being
    // seen.
    ui::MakeImage("Blocker", blocker.transform(), ui::Fill(), glm::vec4(0, 0, 0, 0.0f));
    blocker.SetActive(false);
    ads.panelBlockControl = &blocker;
    adsGo->SetActive(true);

    auto* sdkGo = GameObject::Create("AdsSDK", nullptr, false);
    auto& sdk = sdkGo->AddComponent<AdsSDK>();
    engine::json::Read(policy, "isTest", sdk.isTest);
    engine::json::Read(policy, "canShowAds", sdk.canShowAds);
    engine::json::Read(policy, "isMkt", sdk.isMkt);
    engine::json::Read(policy, "AdsResume", sdk.AdsResume);
    sdkGo->SetActive(true);

    GameObject::Create("MaxManager")->AddComponent<MaxManager>();
    GameObject::Create("AOAManager")->AddComponent<AOAManager>();
    GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    AdOverlay::Build();
}

}  // namespace

void BuildLoadingScene() {
    const Json game = ReadConfig("config/game.json");
    int segments = 5;
    engine::json::Read(game, "loadingSegments", segments);
    BuildGameManager(game);
    BuildLoadingScreen(segments);
    BuildFade();
    auto* data = GameObject::Create("DataManager");
    data->AddComponent<DataManager>();
    data->AddComponent<QualitySetting>();
    data->AddComponent<SaveNotice>();
    BuildSoundManager();
    BuildUIManager();
    BuildAds(game);
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
}

}  // namespace starlap
