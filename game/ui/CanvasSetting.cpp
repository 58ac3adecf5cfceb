/*
 * Builds the settings panel and then runs it. The build functions lay out the widgets once and
 * leave references to them in the CanvasSetting fields, which the methods in the second half work
 * on. The player's choices live in the shared player record and the window mode in the engine's
 * screen, so the buttons and texts are repainted from those after a change. Open() fills in what
 * the builders leave blank, and Update() follows what can change without a press here. The player
 * leaves through CloseButton(), which picks the screen that comes next, or through the two buttons
 * that open a further screen.
 */
#include "game/ui/CanvasSetting.h"

#include "engine/core/Gamepads.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/core/QualitySetting.h"
#include "game/core/TiltCalibration.h"
#include "game/gameplay/IngameManager.h"
#include "game/ui/ControlLayouts.h"
#include "game/ui/QuitGame.h"
#include "game/ui/GhostWidgets.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace starlap {

namespace col = ui::color;

// Scheme 0 gives "A" and scheme 2 gives "C"; a number outside the list gives an empty string
// instead of a stray character.
std::string ControlSchemeLetter(int scheme) {
    return scheme >= 0 && scheme < kControlSchemeCount ? std::string(1, static_cast<char>('A' + scheme)) : std::string();
}

// Any value other than 0 and 1, negative ones included, reads as HIGH. ShowQuality() folds the
// note's index the same way, so name and note stay in step.
std::string_view QualityName(int quality) {
    if (quality == 0) return "LOW";
    if (quality == 1) return "MEDIUM";
    return "HIGH";
}

// [SECTION] layout -----------------------------------------------------------------------------

namespace {

constexpr float kPictureScale = 0.38f;  // a 1920x1080 layout shown 730x410
// Shared by the builder and Open(), which puts this text back after a calibration has replaced it
// with its result.
constexpr const char* kCalibrate = "CALIBRATE TILT";
// The row under the scheme's picture: KEYS & PAD alone, or beside CALIBRATE TILT.
const ui::Place kKeysAlone = ui::At({0.72f, 0.05f}, {560, 80});
// The pair is centred on the picture: 0.601 and 0.839 average 0.72. On the 1640 wide panel the
// centres lie about 390 apart, so two buttons of 370 leave a gap of about 20 and together span the
// 760 of the scheme's panel.
const ui::Place kKeysBeside = ui::At({0.601f, 0.05f}, {370, 80});
const ui::Place kCalibrateBeside = ui::At({0.839f, 0.05f}, {370, 80});
// Indexed by quality level, in the order of QualityName(): low, medium, high.
constexpr const char* kQualityNotes[] = {
    "No shadows, lighter effects: the smoothest",
    "Sharp shadows near the car",
    "Larger, finer shadows further out",
};

}  // namespace

// A scheme's layout as it shows on a level's screen: a framed 16:9 picture of sky and road with
// the layout's controls on it, centred where `place` says (its size comes from `scale`).
void ControlScreenPicture(int scheme, engine::Transform& parent, ui::Place place, float scale) {
    // Any size the caller passed is overwritten. The extra 16 is the frame's border, 8 on each
    // side, which the sky is inset by; at scale 0.38 the frame is about 746 by 426 around a
    // picture of 730 by 410. The controls are then parented to the sky, not the frame, so they are
    // placed against the exact scaled screen.
    place.size = {1920.0f * scale + 16.0f, 1080.0f * scale + 16.0f};
    auto& frame = ui::MakeImage("Screen", parent, place, col::kPanelEdge);
    auto& sky = ui::MakeImage("Sky", frame.transform(), ui::Band({0, 0}, {1, 1}, 8), glm::vec4(0.45f, 0.70f, 0.95f, 1.0f));
    ui::MakeImage("Ground", sky.transform(), ui::Band({0, 0}, {1, 0.5f}), glm::vec4(0.27f, 0.29f, 0.36f, 1.0f));
    BuildControlPicture(scheme, sky.transform(), scale);
}

namespace {

engine::Text& Label(engine::Transform& parent, const char* name, const ui::Place& place, const char* text) {
    return ui::MakeText(name, parent, place, text, 44, col::kSoft, engine::TextAlign::MiddleLeft);
}

void BuildVolume(CanvasSetting& s, engine::Transform& p) {
    Label(p, "MusicLabel", ui::At({0.235f, 0.82f}, {620, 60}), "MUSIC");
    auto& track = ui::MakeImage("slider_volume", p, ui::At({0.2f, 0.745f}, {520, 44}), col::kShade, "rounded");
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    auto& fill = ui::MakeImage("Fill", track.transform(), ui::Fill(), col::kAccent, "rounded");
    // The slider component sits on the track, so the fill and the handle let presses through to
    // it.
    fill.raycastTarget = false;
    auto& handle = ui::MakeImage("Handle", track.transform(), ui::At({0.5f, 0.5f}, {84, 84}), col::kWhite, "circle");
    handle.raycastTarget = false;
    slider.fillRect = &engine::RectTransform::Of(fill.gameObject());
    slider.handleRect = &engine::RectTransform::Of(handle.gameObject());
    // Set without notifying, so building the screen never writes the player's record; the stored
    // volume arrives in Open().
    slider.SetValueWithoutNotify(1.0f);  // a new record's volume
    // The listeners capture this reference and test it at each call, so one that fires after the
    // screen is gone does nothing.
    engine::Ref<CanvasSetting> self = &s;
    slider.onValueChanged.AddListener([self](float) {
        if (CanvasSetting* o = self.Get()) o->OnVolumeChanged();
    });
    s.slider_volume = &slider;
    // Clear of the handle, which reaches half its width past the track's end at 100 %.
    s.txt_volume = &ui::MakeText("txt_volume", p, ui::At({0.45f, 0.745f}, {170, 60}), "100%", 46, col::kWhite);
}

void BuildQuality(CanvasSetting& s, engine::Transform& p) {
    Label(p, "QualityLabel", ui::At({0.235f, 0.655f}, {620, 60}), "GRAPHICS");
    auto& down = ui::MakeButton("Btn_qualityDown", p, ui::At({0.085f, 0.571f}, {120, 100}), "◀", ui::style::Secondary());
    engine::Ref<CanvasSetting> self = &s;
    down.onClick.AddListener([self] {
        if (CanvasSetting* o = self.Get()) o->Btn_sellectQuality(true);
    });
    auto& plate = ui::MakeImage("QualityPlate", p, ui::At({0.225f, 0.571f}, {300, 100}), col::kShade, "rounded");
    // Left empty here, like the note below: ShowQuality() writes both on every opening.
    s.txt_quality = &ui::MakeText("txt_quality", plate.transform(), ui::Fill(), "", 54, col::kAccent);
    auto& up = ui::MakeButton("Btn_qualityUp", p, ui::At({0.365f, 0.571f}, {120, 100}), "▶", ui::style::Secondary());
    up.onClick.AddListener([self] {
        if (CanvasSetting* o = self.Get()) o->Btn_sellectQuality(false);
    });
    s.txt_qualityNote = &ui::MakeText("txt_qualityNote", p, ui::At({0.235f, 0.492f}, {640, 44}), "", 32, col::kSoft,
                                      engine::TextAlign::MiddleLeft);
}

void BuildDisplay(CanvasSetting& s, engine::Transform& p) {
    Label(p, "DisplayLabel", ui::At({0.235f, 0.435f}, {620, 56}), "DISPLAY");
    engine::Ref<CanvasSetting> self = &s;
    for (auto [name, label, x, width, on] : {std::tuple{"Btn_windowed", "WINDOW", 0.13f, 290.0f, false},
                                             std::tuple{"Btn_fullscreen", "FULLSCREEN", 0.33f, 330.0f, true}}) {
        auto& b = ui::MakeButton(name, p, ui::At({x, 0.354f}, {width, 90}), label, {s.sprNotChoose.color, col::kWhite, 40.0f});
        // A structured binding cannot be captured by a lambda before C++20, so the flag is copied
        // into a plain constant first.
        const bool fullscreen = on;
        b.onClick.AddListener([self, fullscreen] {
            if (CanvasSetting* o = self.Get()) o->Btn_fullscreen(fullscreen);
        });
        (on ? s.imgBtnFullscreen : s.imgBtnWindowed) = b.gameObject().GetComponent<engine::Image>();
    }
}

void BuildSchemes(CanvasSetting& s, engine::Transform& p) {
    ui::MakeText("ControlsLabel", p, ui::At({0.72f, 0.80f}, {760, 60}), "CONTROLS", 44, col::kSoft);
    // One handler per scheme, in scheme order. The loop indexes this table by scheme number, so
    // raising kControlSchemeCount above four needs another entry here.
    void (CanvasSetting::*handlers[])() = {&CanvasSetting::btn_Control_A, &CanvasSetting::btn_Control_B,
                                           &CanvasSetting::btn_Control_C, &CanvasSetting::btn_Control_D};
    for (int i = 0; i < kControlSchemeCount; ++i) {
        const std::string letter = ControlSchemeLetter(i);
        auto& b = ui::MakeButton("btn_Control_" + letter, p, ui::At({0.565f + 0.105f * static_cast<float>(i), 0.705f}, {140, 110}),
                                 letter, {s.sprNotChoose.color, col::kWhite, 60.0f});
        ui::OnClick(b, s, handlers[i]);
        // Each pass adds one entry here and one to objControl, so the position in both lists is
        // the scheme number; ChooseControl() depends on that.
        s.imgBtnControl.emplace_back(b.gameObject().GetComponent<engine::Image>());

        // All the scheme panels share one spot and start hidden; ChooseControl() shows the one
        // that belongs to the choice.
        auto& panel = ui::MakeRect("objControl" + letter, p, ui::At({0.72f, 0.37f}, {760, 520}), false);
        ControlScreenPicture(i, panel.transform(), ui::At({0.5f, 0.56f}, {0, 0}), kPictureScale);
        ui::MakeText("Caption", panel.transform(), ui::At({0.5f, 0.05f}, {760, 54}), std::string(kControlSchemeNames[i]), 36,
                     col::kWhite);
        s.objControl.emplace_back(&panel);
    }
    // Takes the pictures' place when the stored scheme is not one of the lettered ones.
    auto& tilt = ui::MakeRect("obj_tilt", p, ui::At({0.72f, 0.40f}, {760, 300}), false);
    ui::MakeText("Line1", tilt.transform(), ui::Band({0, 0.5f}, {1, 1}), "Steering by tilting the device", 44, col::kWhite);
    ui::MakeText("Line2", tilt.transform(), ui::Band({0, 0}, {1, 0.5f}), "Pick A-D for on-screen controls", 36, col::kSoft);
    s.obj_tilt = &tilt;
}

// Under the scheme's picture: the keys and the pad are the other way to drive, and a pad with a
// motion sensor can be zeroed for tilt steering. The two share the row while the pad is there.
void BuildPadRow(CanvasSetting& s, engine::Transform& p) {
    auto& keys = ui::MakeButton("Btn_openKeyBindings", p, kKeysAlone, "KEYS & PAD ▶", ui::style::Secondary());
    // Relies on the button having a child named "Label" that carries the text.
    keys.transform().Find("Label")->gameObject().GetComponent<engine::Text>()->fontSize = 40;
    ui::OnClick(keys, s, &CanvasSetting::Btn_openKeyBindings);
    s.btn_openKeyBindings = &keys.gameObject();
    auto& calibrate = ui::MakeButton("btn_calibrateTilt", p, kCalibrateBeside, kCalibrate, ui::style::Secondary());
    s.txt_calibrateTilt = calibrate.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    s.txt_calibrateTilt->fontSize = 36;
    s.txt_calibrateTilt->wrap = true;  // "STRAIGHT AHEAD NOW" takes two lines
    ui::OnClick(calibrate, s, &CanvasSetting::Btn_calibrateTilt);
    // Hidden while KEYS & PAD stands at its lone place. The two must start out matching, because
    // ShowCalibration() moves that button only when this one's visibility changes.
    calibrate.gameObject().SetActive(false);
    s.btn_calibrateTilt = &calibrate.gameObject();
}

}  // namespace

engine::GameObject* BuildSetting(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasSetting>(UIID::UICSetting, parent, ui::Layer::Screen);
    // Both looks must be set before BuildDisplay() and BuildSchemes() run, since those take their
    // buttons' starting colour from sprNotChoose.
    screen.sprChoose = {"rounded", col::kGo};
    screen.sprNotChoose = {"rounded", col::kPanelEdge};
    ui::MakeImage("Dim", canvas.transform(), ui::Fill(), col::kDim);
    auto& p = ui::MakeImage("Panel", canvas.transform(), ui::At({0.5f, 0.5f}, {1640, 960}), col::kPanel, "rounded").transform();
    ui::MakeText("Title", p, ui::Corner({0.5f, 1}, {900, 120}, {0, 26}), "SETTINGS", 92, col::kAccent);
    auto& close = ui::MakeButton("CloseButton", p, ui::Corner({1, 1}, {110, 110}, {30, 30}), "✕", ui::style::Secondary());
    ui::OnClick(close, screen, &CanvasSetting::CloseButton);

    BuildVolume(screen, p);
    BuildQuality(screen, p);
    BuildDisplay(screen, p);
    BuildSchemes(screen, p);
    auto& more = ui::MakeButton("Btn_openControllers", p, ui::At({0.235f, 0.13f}, {620, 110}), "TRY EACH SCHEME ▶",
                                ui::style::Primary());
    more.transform().Find("Label")->gameObject().GetComponent<engine::Text>()->fontSize = 44;
    ui::OnClick(more, screen, &CanvasSetting::Btn_openControllers);
    BuildPadRow(screen, p);
    // Kept so that BackKey() can tell whether the quit confirmation is up.
    screen.quit = &BuildQuitButton(p, ui::Corner({0, 1}, {220, 100}, {36, 32}), canvas.transform());
    BuildGhostToggle(p, ui::At({0.235f, 0.255f}, {620, 84}));
    return &canvas;
}

// [SECTION] behaviour --------------------------------------------------------------------------

namespace {

// Hands out the live record, not a copy: assigning through it changes the player's settings at
// once. The data manager and its record must exist before this screen is opened.
PlayerData& Player() { return *DataManager::ins->playerData; }

void Click() { SoundManager::PlayEfxSound(SoundManager::ins->UIClick); }

}  // namespace

// The settings show no ad: the MREC of the fail screen below goes too, or it would cover the
// music slider and the graphics arrows. Closing reopens the fail screen, which shows it again.
void CanvasSetting::Open() {
    AdsManager::ins->HideBanner();
    AdsManager::ins->HideMrec();
    UICanvas::Open();
    // Stores the same number again, but also paints the buttons and picture to match it.
    ChooseControl(Player().steeringControll);
    // Moves the slider only when the stored volume differs; only a move ramps the music.
    slider_volume->SetValue(Player().volume);
    // Written here too, because a slider that does not move calls no listener and would leave the
    // old text. Rounding matters: 0.456 shows as 46%, where a plain cast would give 45%.
    txt_volume->SetText(std::to_string(static_cast<int>(std::lround(slider_volume->value() * 100.0f))) + "%");
    ShowQuality();
    ShowDisplay();
    // The last visit may have left a calibration result on the button.
    txt_calibrateTilt->SetText(kCalibrate);
    ShowCalibration();
}

// The display may be switched by F11, and a pad plugged in or out, while the screen is open.
void CanvasSetting::Update() {
    // shownFullscreen_ is the mode last painted, so the two buttons are repainted only when the
    // real mode has moved away from it.
    if (engine::Screen::fullscreen() != shownFullscreen_) ShowDisplay();
    ShowCalibration();
}

// Offered while a pad with a motion sensor is connected, whatever the scheme.
void CanvasSetting::ShowCalibration() {
    const bool offer = engine::Gamepads::hasMotionSensor();
    // The button's own active flag serves as the memory of what is laid out, so the row is
    // rearranged only in the frame where a pad comes or goes.
    if (btn_calibrateTilt->activeSelf() == offer) return;
    btn_calibrateTilt->SetActive(offer);
    ui::Apply(engine::RectTransform::Of(*btn_openKeyBindings), offer ? kKeysBeside : kKeysAlone);
}

// The back key peels off one layer at a time: with the quit confirmation up it only answers
// "stay", and the next press closes the settings.
void CanvasSetting::BackKey() {
    if (quit && quit->obj_confirm && quit->obj_confirm->activeSelf()) {
        quit->Btn_Stay();
        return;
    }
    CloseButton();
}

void CanvasSetting::Btn_calibrateTilt() {
    Click();
    // Uses the reading of this very moment as straight ahead. The button then carries the outcome
    // until the next press or the next opening.
    const bool ok = TiltCalibration::Calibrate(engine::Input::acceleration());
    txt_calibrateTilt->SetText(ok ? "STRAIGHT AHEAD NOW" : "HOLD THE PAD STILL");
}

void CanvasSetting::Btn_fullscreen(bool on) {
    Click();
    engine::Screen::SetFullscreen(on);
    // Reads the mode back from the screen, so the highlight shows what is in force and not merely
    // what was asked for.
    ShowDisplay();
}

void CanvasSetting::ShowDisplay() {
    // Must come first: both pairs below are worked out from it, which makes exactly one button the
    // chosen one.
    shownFullscreen_ = engine::Screen::fullscreen();
    for (auto [img, chosen] : {std::pair{imgBtnWindowed.Get(), !shownFullscreen_}, std::pair{imgBtnFullscreen.Get(), shownFullscreen_}}) {
        if (!img) continue;
        const ImageLook& look = chosen ? sprChoose : sprNotChoose;
        img->sprite = look.sprite;
        img->color = look.color;
    }
}

// Clears every highlight and picture but leaves obj_tilt alone; ChooseControl() sets that one
// itself in the same call.
void CanvasSetting::HideAllChoose() {
    for (auto& img : imgBtnControl) {
        img->sprite = sprNotChoose.sprite;
        img->color = sprNotChoose.color;
    }
    for (auto& o : objControl) o->SetActive(false);
}

void CanvasSetting::ChooseControl(int id) {
    HideAllChoose();
    // Stored before the range check, so a number outside the list is kept as it is and means tilt
    // steering: -1 highlights no letter and shows the tilt text, while 2 highlights C and shows
    // its picture.
    Player().steeringControll = id;
    // The test for negatives comes before the casts, which would turn -1 into a huge index. Both
    // lists are checked because both are indexed below.
    const bool listed = id >= 0 && static_cast<std::size_t>(id) < imgBtnControl.size() && static_cast<std::size_t>(id) < objControl.size();
    if (listed) {
        auto& img = imgBtnControl[static_cast<std::size_t>(id)];
        img->sprite = sprChoose.sprite;
        img->color = sprChoose.color;
        objControl[static_cast<std::size_t>(id)]->SetActive(true);
    }
    obj_tilt->SetActive(!listed);
    // In a level, its layouts follow at once (hidden under the pause menu until Continue).
    if (IngameManager* m = IngameManager::ins.Get()) m->UpdateSteerControl();
}

// Runs for a drag and also for Open()'s SetValue when the stored volume differs. The slider is the
// source here: its value goes to the record, to the sound ramp and to the text.
void CanvasSetting::OnVolumeChanged() {
    const float v = slider_volume->value();
    Player().volume = v;
    SoundManager::ins->ChangeVol(v, kVolumeRampSeconds, nullptr);
    txt_volume->SetText(std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%");
}

void CanvasSetting::Btn_sellectQuality(bool left) {
    Click();
    PlayerData& p = Player();
    constexpr int n = PlayerData::kQualityLevels;
    // Steps round in a ring: left from 0 lands on n - 1, right from n - 1 lands on 0. The second n
    // and remainder pull a negative stored value back into range, as C++ remainders keep the sign:
    // with three levels, -2 stepped right gives -1, then 2.
    p.quality = ((left ? p.quality + n - 1 : p.quality + 1) % n + n) % n;
    QualitySetting::Apply(p.quality);
    ShowQuality();
}

void CanvasSetting::ShowQuality() {
    const int q = Player().quality;
    txt_quality->SetText(std::string(QualityName(q)));
    txt_qualityNote->SetText(kQualityNotes[q == 0 ? 0 : (q == 1 ? 1 : 2)]);
}

void CanvasSetting::Btn_openKeyBindings() {
    Click();
    // The next screen is opened before this one closes. This way out does not go through
    // CloseButton(), so it asks for neither the banner nor an interstitial, and does not reopen
    // the menu underneath.
    UIManager::ins->OpenUI(UIID::UICKeyBindings);
    Close();
}

void CanvasSetting::Btn_openControllers() {
    Click();
    UIManager::ins->OpenUI(UIID::UICControllers);
    Close();
}

// Where the player lands depends on where the settings were opened: the home scene gets its main
// menu back, a finished level that was not abandoned gets the fail screen, and a level still under
// way gets nothing new. The banner hidden by Open() is asked for again first.
void CanvasSetting::CloseButton() {
    AdsManager::ins->ShowBanner();
    AdsManager::ins->ShowInterstitial("", nullptr, false);
    Click();
    Close();
    if (engine::Runtime::Current().activeSceneName() == Constant::SCENE_HOME) {
        UIManager::ins->OpenUI(UIID::UICMainMenu);
    } else if (IngameManager* m = IngameManager::ins.Get(); m && m->finish && !m->abandoned()) {
        UIManager::ins->OpenUI(UIID::UICFail);
    }
    // Otherwise the paused level's menu is still there, and the game stays paused.
}

}  // namespace starlap
