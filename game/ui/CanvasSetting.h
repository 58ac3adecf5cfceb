// The settings screen (UICSetting): the music volume (a slider that ramps the music as it moves),
// the graphics quality LOW / MEDIUM / HIGH (applied to the renderer at once), the display (in a
// window or fullscreen, as F11 switches it), and the control scheme A-D, each button with a
// picture of its on-screen layout. It opens from the main menu,
// the pause menu and the fail screen; closing it returns to the screen that fits the scene: the
// main menu at home, the fail screen in a level that has ended, nothing over a paused level.
//
// A scheme outside 0..3 (tilt steering, which only the remote setting can choose) marks no
// button and shows no picture; the volume and quality still show. While a pad with a motion
// sensor is connected, whatever the scheme, CALIBRATE TILT sits beside KEYS & PAD: the attitude
// the pad is held in becomes straight ahead (game/core/TiltCalibration).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/QuitGame.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiBuild.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace starlap {

inline constexpr int kControlSchemeCount = 4;
// What each scheme puts where, as the settings and the scheme screen name it.
inline constexpr std::string_view kControlSchemeNames[kControlSchemeCount] = {
    "Steer buttons left, pedals right",
    "Joystick left, pedals right",
    "Steer on both sides, pedals between",
    "Pedals left, steer buttons right",
};
// A framed picture of scheme `scheme`'s on-screen layout, `scale` times the 1920x1080 screen.
void ControlScreenPicture(int scheme, engine::Transform& parent, ui::Place place, float scale);
// "A" .. "D"; empty outside 0..3.
std::string ControlSchemeLetter(int scheme);
// "LOW", "MEDIUM", "HIGH" for 0, 1 and anything else.
std::string_view QualityName(int quality);

// The look of a scheme button: its sprite and tint.
struct ImageLook {
    std::string sprite;
    glm::vec4 color{1.0f};
};

class CanvasSetting : public UICanvas {
public:
    static constexpr float kVolumeRampSeconds = 0.05f;

    engine::Ref<engine::Slider> slider_volume;  // 0..1; its change runs OnVolumeChanged
    engine::Ref<engine::Text> txt_quality;
    std::vector<engine::Ref<engine::Image>> imgBtnControl;    // scheme buttons A-D
    std::vector<engine::Ref<engine::GameObject>> objControl;  // the picture of each scheme
    ImageLook sprChoose;
    ImageLook sprNotChoose;
    engine::Ref<engine::Text> txt_volume;       // the slider's value in per cent
    engine::Ref<engine::Text> txt_qualityNote;  // what the quality level changes
    engine::Ref<engine::GameObject> obj_tilt;   // shown for a scheme outside 0..3
    engine::Ref<engine::Image> imgBtnWindowed;    // the display's two choices, chosen one marked
    engine::Ref<engine::Image> imgBtnFullscreen;
    engine::Ref<engine::GameObject> btn_calibrateTilt;  // beside KEYS & PAD, while a pad has a motion sensor
    engine::Ref<engine::Text> txt_calibrateTilt;
    engine::Ref<engine::GameObject> btn_openKeyBindings;
    engine::Ref<QuitGame> quit;  // the QUIT button's question

    void Open() override;
    // Escape or pad B: STAY while the quit question is up, otherwise as the close button.
    void BackKey() override;
    void Btn_calibrateTilt();
    void CloseButton();
    void OnVolumeChanged();
    void Btn_sellectQuality(bool left);
    void btn_Control_A() { ChooseControl(0); }
    void btn_Control_B() { ChooseControl(1); }
    void btn_Control_C() { ChooseControl(2); }
    void btn_Control_D() { ChooseControl(3); }
    void Btn_openControllers();
    void Btn_openKeyBindings();
    // Asks for fullscreen or a window; the window layer switches at its next frame.
    void Btn_fullscreen(bool on);
    // Follows a switch made with F11, and a pad plugged in or out, while the screen is open.
    void Update() override;

private:
    void ChooseControl(int id);
    void ShowCalibration();
    void HideAllChoose();
    void ShowQuality();
    void ShowDisplay();

    bool shownFullscreen_ = false;
};

engine::GameObject* BuildSetting(engine::Transform* parent);

}  // namespace starlap
