#include "game/ui/CanvasLevels.h"

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFocus.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/GameHelper.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/IngameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ReplayTape.h"
#include "game/ui/CanvasNoInternet.h"
#include "game/ui/LevelScreens.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace starlap {

namespace col = ui::color;

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

// The map: buttons along a gently winding road, one every kSpacing units.
struct MapLook {
    static constexpr float kSpacing = 300.0f;
    static constexpr float kEndPadding = 260.0f;   // road before the first and after the last button
    static constexpr float kHeight = 470.0f;
    static constexpr float kWave = 55.0f;           // how far the road winds up and down
    static constexpr float kLift = 30.0f;           // the road sits above the middle: the stars hang below
    static constexpr float kWaveStep = 0.95f;       // radians of the wave per level
    static constexpr float kButton = 200.0f;
    static constexpr float kRing = 252.0f;
    static constexpr int kDotsBetween = 3;
    static constexpr float kWheelStep = 150.0f;     // canvas units per wheel notch
};

constexpr glm::vec4 kLocked{0.30f, 0.34f, 0.45f, 1.0f};
constexpr glm::vec4 kLockMetal{0.78f, 0.82f, 0.90f, 1.0f};
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kSea{0.09f, 0.16f, 0.30f, 1.0f};

glm::vec2 ButtonCentre(int i) {
    return {MapLook::kEndPadding + MapLook::kSpacing * static_cast<float>(i),
            MapLook::kLift + MapLook::kWave * std::sin(MapLook::kWaveStep * static_cast<float>(i))};
}

engine::Image& Deco(const char* name, engine::Transform& parent, const ui::Place& place, const glm::vec4& color,
                    const char* sprite) {
    auto& img = ui::MakeImage(name, parent, place, color, sprite);
    img.raycastTarget = false;  // presses go to the button or the strip
    return img;
}

// A padlock drawn from plain shapes: a shackle ring over a rounded body.
void Padlock(engine::Transform& parent) {
    Deco("Shackle", parent, ui::At({0.5f, 0.5f}, {82, 82}, {0, 22}), kLockMetal, "circle");
    Deco("ShackleHole", parent, ui::At({0.5f, 0.5f}, {50, 50}, {0, 22}), kLocked, "circle");
    Deco("Body", parent, ui::At({0.5f, 0.5f}, {104, 78}, {0, -22}), kLockMetal, "rounded");
    Deco("Keyhole", parent, ui::At({0.5f, 0.5f}, {18, 30}, {0, -22}), kLocked, "rounded");
}

// Star j of a button, in a shallow arc under it.
ui::Place StarPlace(int j) {
    return ui::At({0.5f, 0.5f}, {70, 70}, {static_cast<float>(j - 1) * 62.0f, j == 1 ? -160.0f : -152.0f});
}

Btn_selectLevel& LevelButton(CanvasLevels& screen, engine::Transform& strip, int i) {
    const std::string name = "Level" + GameHelper::GetLevelString(i + 1);
    const glm::vec2 c = ButtonCentre(i);
    ui::Place at{{0, 0.5f}, {0, 0.5f}, c, {MapLook::kRing, MapLook::kRing}, {0.5f, 0.5f}};
    auto& hit = ui::MakeImage(name, strip, at, kClear, "circle");
    auto& t = hit.transform();
    auto& b = hit.gameObject().AddComponent<Btn_selectLevel>();
    auto& button = hit.gameObject().AddComponent<engine::Button>();
    button.tintTransition = false;
    engine::Ref<CanvasLevels> self = &screen;
    button.onClick.AddListener([self, i] {
        if (CanvasLevels* s = self.Get()) s->Btn_SelectLevel(i);
    });

    const glm::vec2 plate{MapLook::kButton, MapLook::kButton};
    auto& ring = Deco("obj_selecting", t, ui::At({0.5f, 0.5f}, {MapLook::kRing, MapLook::kRing}), col::kWhite, "circle");
    b.obj_selecting = &ring.gameObject();

    auto& played = Deco("obj_played", t, ui::At({0.5f, 0.5f}, plate), col::kSky, "circle");
    for (int j = 0; j < 3; ++j) {  // the three slots; earned stars are drawn over them
        ui::MakeText("Slot" + std::to_string(j + 1), played.transform(), StarPlace(j), std::string(kStars[1]), 62, col::kGhost);
    }
    b.obj_played = &played.gameObject();

    auto& next = Deco("obj_currentMax", t, ui::At({0.5f, 0.5f}, plate), col::kAccent, "circle");
    ui::MakeText("Next", next.transform(), ui::At({0.5f, 0.5f}, {260, 60}, {0, 150}), "NEXT", 44, col::kAccent);
    b.obj_currentMax = &next.gameObject();

    auto& locked = Deco("obj_notPlay", t, ui::At({0.5f, 0.5f}, plate), kLocked, "circle");
    Padlock(locked.transform());
    b.obj_notPlay = &locked.gameObject();

    b.txt_level = &ui::MakeText("txt_level", t, ui::At({0.5f, 0.5f}, plate), std::to_string(i + 1), 92, col::kNight);

    auto& tick = Deco("obj_canPlay", t, ui::At({0.5f, 0.5f}, {70, 70}, {72, 72}), col::kGo, "circle");
    ui::MakeText("Tick", tick.transform(), ui::Fill(), "✓", 48, col::kWhite);
    b.obj_canPlay = &tick.gameObject();

    for (int j = 0; j < 3; ++j) {
        auto& star = ui::MakeText("Star" + std::to_string(j + 1), t, StarPlace(j), std::string(kStars[1]), 62, col::kAccent);
        b.stars[static_cast<std::size_t>(j)] = &star.gameObject();
    }
    // A new template shows a locked level until the screen opens and marks it.
    for (auto* o : {b.obj_selecting.Get(), b.obj_played.Get(), b.obj_currentMax.Get(), b.obj_canPlay.Get()}) o->SetActive(false);
    for (auto& s : b.stars) s->SetActive(false);
    b.txt_level->gameObject().SetActive(false);
    return b;
}

// Dots on the road between two buttons.
void Road(engine::Transform& strip, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const glm::vec2 a = ButtonCentre(i), b = ButtonCentre(i + 1);
        for (int k = 1; k <= MapLook::kDotsBetween; ++k) {
            const float f = static_cast<float>(k) / (MapLook::kDotsBetween + 1);
            ui::Place at{{0, 0.5f}, {0, 0.5f}, a + (b - a) * f, {22, 22}, {0.5f, 0.5f}};
            Deco("Dot", strip, at, col::kGhost, "circle");
        }
    }
}

// A caption over a value, one column of the details panel.
engine::Text& Detail(engine::Transform& panel, const char* name, float x, float width, const char* caption,
                     const glm::vec4& color, engine::GameObject** column = nullptr) {
    auto& c = ui::MakeRect(std::string(name) + "Column", panel, ui::At({x, 0.5f}, {width, 200}));
    if (column) *column = &c;
    ui::MakeText("Caption", c.transform(), ui::Band({0, 0.62f}, {1, 0.95f}), caption, 34, col::kSoft);
    return ui::MakeText(name, c.transform(), ui::Band({0, 0.1f}, {1, 0.62f}), "", 52, color);
}

// "play": the details panel settles in as a new level is chosen.
engine::AnimatorController DetailStates() {
    engine::AnimatorController c;
    engine::AnimState pop;
    pop.name = "Pop";
    pop.tracks.push_back({"Details", engine::AnimProperty::Scale, glm::vec4(0.96f), glm::vec4(1.0f), 0.0f, 0.22f, engine::Ease::OutQuad});
    c.states.push_back(std::move(pop));
    c.transitions.push_back({CanvasLevels::kPlayTrigger, "", "Pop"});
    return c;
}

}  // namespace

engine::GameObject* BuildLevels(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasLevels>(UIID::UICLevels, parent, ui::Layer::Screen);
    auto& root = canvas.transform();
    ui::MakeImage("Background", root, ui::Fill(), col::kNight);
    Deco("Sea", root, ui::Band({0, 0.37f}, {1, 0.82f}), kSea, "rounded");

    ui::MakeText("Title", root, ui::Corner({0.5f, 1}, {900, 120}, {0, 24}), "LEVELS", 100, col::kAccent);
    ui::MakeText("Hint", root, ui::Corner({0.5f, 1}, {1200, 50}, {0, 140}), "Drag or scroll the map  ·  ◀ ▶ choose  ·  Enter plays",
                 32, col::kSoft);
    auto& back = ui::MakeButton("Btn_Close", root, ui::Corner({0, 1}, {200, 110}, {40, 34}), "◀", ui::style::Secondary());
    ui::OnClick(back, screen, &CanvasLevels::Close);

    // The map: a viewport the strip scrolls in. The strip hangs from the viewport's centre, so
    // ScrollTo puts the chosen button in the middle.
    const int count = LevelCount();
    auto& view = ui::MakeImage("Map", root, ui::Band({0, 0.36f}, {1, 0.82f}), kClear);  // takes drags between buttons
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.scrollSensitivity = MapLook::kWheelStep;
    const float width = 2.0f * MapLook::kEndPadding + MapLook::kSpacing * static_cast<float>(std::max(count - 1, 0));
    auto& strip = ui::MakeRect("Content", view.transform(), ui::Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, MapLook::kHeight}, {0, 0.5f}});
    auto& stripRect = engine::RectTransform::Of(strip);
    scroll.SetContent(&stripRect);
    screen.scrollRect = &scroll;
    screen.contentRt = &stripRect;
    Road(strip.transform(), count);
    for (int i = 0; i < count; ++i) screen.btn_SelectLevels.emplace_back(&LevelButton(screen, strip.transform(), i));

    // The details of the selected level, clear of the bottom banner.
    auto& d = ui::MakeImage("Details", root, ui::At({0.5f, 0.235f}, {1760, 270}), col::kPanel, "rounded").transform();
    screen.txt_level = &ui::MakeText("txt_level", d, ui::At({0.075f, 0.5f}, {230, 120}), "", 64, col::kAccent);
    screen.txt_bestTime = &Detail(d, "txt_bestTime", 0.2301f, 300, "★★★ TIME", col::kWhite);
    screen.txt_coin = &Detail(d, "txt_coin", 0.3625f, 150, "COINS", col::kWhite);
    screen.txt_bonus = &Detail(d, "txt_bonus", 0.4636f, 190, "BONUS", col::kAccent);
    screen.txt_success = &Detail(d, "txt_success", 0.5818f, 210, "CARS ★★★", col::kWhite);
    engine::GameObject* yours = nullptr;
    screen.txt_yourTime = &Detail(d, "txt_yourTime", 0.7312f, 300, "YOUR BEST", col::kGo, &yours);
    screen.obj_yourTime = yours;
    auto& play = ui::MakeButton("Btn_LoadLevel", d, ui::At({0.895f, 0.5f}, {260, 170}), "PLAY ▶", {col::kGo, col::kNight, 56.0f});
    play.gameObject().AddComponent<engine::FocusFirst>();
    ui::OnClick(play, screen, &CanvasLevels::Btn_LoadLevel);
    screen.watchRuns = &BuildWatchRuns(screen, d);

    auto& animator = canvas.AddComponent<engine::Animator>();
    animator.SetController(DetailStates());
    screen._animator = &animator;
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

namespace {

PlayerData& Player() { return *DataManager::ins->playerData; }

void Show(engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

std::string CanvasLevels::BonusText(const LevelData& record) { return "+" + std::to_string(RunScore::FirstThreeStarBonus(&record)); }

std::string CanvasLevels::SuccessText(const LevelData& record) {
    const int cars = CarCatalog::kCarCount;
    const int made = static_cast<int>(std::lround(std::clamp(record.success, 0, 100) * cars / 100.0));
    return std::to_string(made) + " of " + std::to_string(cars);
}

int CanvasLevels::LastPlayable(int maxLevel, int levelCount) { return std::min(std::max(maxLevel, 0), levelCount - 1); }

bool CanvasLevels::Selectable(int index) const {
    return index >= 0 && index <= LastPlayable(Player().maxLevel, static_cast<int>(btn_SelectLevels.size()));
}

void CanvasLevels::Open() {
    AdsManager::ins->ShowBannerInBottom();
    UICanvas::Open();
    PlayerData& p = Player();
    const int count = static_cast<int>(btn_SelectLevels.size());
    if (isTest) {
        p.maxLevel = p.level = std::max(count - 1, 0);
        p.levelStars.assign(static_cast<std::size_t>(count), 0);
        p.yourTime.assign(static_cast<std::size_t>(count), 0.0f);
    } else {
        // The next new level; once every level is completed, the last one. Back from watching a
        // run, the level watched.
        p.level = std::max(LastPlayable(p.maxLevel, count), 0);
        if (openOn && Selectable(*openOn)) p.level = *openOn;
    }
    openOn.reset();
    ShowMarkers();
    Btn_SelectLevel(p.level);
    if (p.level < count) ScrollTo(engine::RectTransform::Of(btn_SelectLevels[static_cast<std::size_t>(p.level)]->gameObject()));
}

void CanvasLevels::ShowMarkers() {
    const PlayerData& p = Player();
    for (std::size_t n = 0; n < btn_SelectLevels.size(); ++n) {
        Btn_selectLevel& b = *btn_SelectLevels[n];
        const int i = static_cast<int>(n);
        const bool completed = i < p.maxLevel;
        const int stars = completed && n < p.levelStars.size() ? p.levelStars[n] : 0;
        Show(b.obj_selecting, i == p.level);
        Show(b.obj_currentMax, i == p.maxLevel);
        Show(b.obj_canPlay, completed);
        Show(b.obj_played, completed);
        for (int j = 0; j < 3; ++j) Show(b.stars[static_cast<std::size_t>(j)], j < stars);
        Show(b.obj_notPlay, i > p.maxLevel);
        b.txt_level->gameObject().SetActive(i <= p.maxLevel);
        b.txt_level->SetText(std::to_string(i + 1));
    }
}

void CanvasLevels::Btn_SelectLevel(int index) {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    if (!Selectable(index)) return;  // locked, or past the last level
    _animator->SetTrigger(kPlayTrigger);
    PlayerData& p = Player();
    p.level = index;
    for (std::size_t i = 0; i < btn_SelectLevels.size(); ++i) Show(btn_SelectLevels[i]->obj_selecting, static_cast<int>(i) == p.level);
    ShowDetails();
}

void CanvasLevels::ShowDetails() {
    const PlayerData& p = Player();
    txt_level->SetText(LevelLabel(p.level));
    if (const LevelData* d = LevelRecord(p.level)) {
        txt_bestTime->SetText(IngameManager::RunTimeText(d->bestTime));
        txt_coin->SetText(std::to_string(d->coin));
        txt_bonus->SetText(BonusText(*d));
        txt_success->SetText(SuccessText(*d));
    }
    // The player's own time, as every other time in the game reads (75.5 s is 01:15.500).
    const auto slot = static_cast<std::size_t>(p.level);
    const bool driven = p.level < p.maxLevel && slot < p.yourTime.size();
    obj_yourTime->SetActive(driven);
    if (driven) txt_yourTime->SetText(IngameManager::RunTimeText(p.yourTime[slot]));
    if (watchRuns) watchRuns->ShowFor(p.level, p.level < p.maxLevel);
}

// The strip moves so that `target` sits at the viewport's centre (the strip hangs from it); the
// scroll view keeps the strip's ends inside the viewport.
void CanvasLevels::ScrollTo(engine::RectTransform& target) {
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform& view = scrollRect->viewport();
    glm::vec2 x1{0.0f}, x2{0.0f};
    if (!view.InverseTransformPoint(contentRt->position(), x1) || !view.InverseTransformPoint(target.position(), x2)) return;
    contentRt->anchoredPosition.x = x1.x - x2.x;
}

void CanvasLevels::Step(int by) {
    const int next = Player().level + by;
    if (!Selectable(next)) return;
    Btn_SelectLevel(next);
    ScrollTo(engine::RectTransform::Of(btn_SelectLevels[static_cast<std::size_t>(next)]->gameObject()));
}

// Left and Right step through the levels: the map keeps them. Return plays while the focus is on
// PLAY (where it starts) or not shown; with the focus moved (Up, Down) to another button, Return
// presses that one.
bool CanvasLevels::KeepsKey(engine::KeyCode key) const {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::LeftArrow: case KeyCode::RightArrow: case KeyCode::PadLeft: case KeyCode::PadRight:
        case KeyCode::PadStickLeft: case KeyCode::PadStickRight:
            return true;
        case KeyCode::Return: case KeyCode::Space: case KeyCode::PadA: {
            const engine::GameObject* f = engine::UiFocus::Focused();
            return !engine::UiFocus::ringShown() || !f || !f->activeInHierarchy() || f->GetComponent<engine::FocusFirst>();
        }
        default: return false;
    }
}

void CanvasLevels::Update() {
    using engine::Input;
    using engine::KeyCode;
    using Keys = std::array<KeyCode, 3>;
    static constexpr Keys kLeft = {KeyCode::LeftArrow, KeyCode::PadLeft, KeyCode::PadStickLeft};
    static constexpr Keys kRight = {KeyCode::RightArrow, KeyCode::PadRight, KeyCode::PadStickRight};
    static constexpr Keys kPlay = {KeyCode::Return, KeyCode::Space, KeyCode::PadA};
    auto any = [](const Keys& keys) { return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); }); };
    // The press is the map's: a screen it opens (or the scene it starts) does not take it too.
    auto use = [](const Keys& keys) {
        for (KeyCode k : keys) Input::UseKeyDown(k);
    };
    const bool left = any(kLeft);
    const bool right = any(kRight);
    const bool load = any(kPlay) && KeepsKey(KeyCode::Return);
    if (!left && !right && !load) return;
    // Keys act while the map is the top screen, uncovered, and no scene change is pending.
    if (UIManager::ins->BackTopUI() != this) return;
    if (!UIManager::ins->KeysReachScreens()) return;
    if (left) {
        Step(-1);
        use(kLeft);
    }
    if (right) {
        Step(1);
        use(kRight);
    }
    if (load) {
        Btn_LoadLevel();
        use(kPlay);
    }
}

void CanvasLevels::Close() {
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    UIManager::ins->OpenUI(UIID::UICMainMenu);
    UICanvas::Close();
}

// The back key (Escape) is held, not pressed: once closed the map is off the back list, so it
// closes once.
void CanvasLevels::BackKey() {
    if (gameObject().activeSelf()) Close();
}

// Starts the selected level behind the loading overlay; the main menu is not reopened.
void CanvasLevels::Btn_LoadLevel() {
    if (!Selectable(Player().level)) return;
    ReplayLaunch::EndWatch();
    Load();
}

void CanvasLevels::StartWatching(std::shared_ptr<const Replay> run, RunSource source) {
    if (!run || !Selectable(Player().level)) return;
    ReplayLaunch::Watch(std::move(run), source);
    Load();
}

void CanvasLevels::Load() {
    SoundManager::PlayEfxSound(SoundManager::ins->UIClick);
    UIManager::ins->FadeAndLoad(Constant::SCENE_GAMEPLAY);
    SoundManager::StopMusicBg();
    UICanvas::Close();
}

}  // namespace starlap
