// The daily-reward calendar: five day buttons, of which the current day can be claimed once a
// day for its gold, optionally tripled first by a rewarded ad. The calendar moves on when this
// screen or the main menu opens; this screen then shows and claims. Template:
// CanvasDailyLoginLayout.cpp.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

#include <vector>

namespace starlap {

// One day of the calendar.
class btn_getDaily : public engine::Component {
public:
    static constexpr glm::vec4 kClaimedTint{0.4f, 0.4f, 0.4f, 1.0f};

    int id = 0;      // the day it stands for, 0..4
    int reward = 0;  // the day's gold, tripled once its ad was watched
    engine::Ref<engine::GameObject> obj_cantGet;  // the closed look
    engine::Ref<engine::GameObject> obj_btnGet;   // claim
    engine::Ref<engine::GameObject> obj_btnX3;    // triple by a rewarded ad
    engine::Ref<engine::Text> txt_gold;
    engine::Ref<engine::Text> txt_gold2;
    engine::Ref<engine::Image> img_reward;
    engine::Ref<engine::GameObject> obj_claimed;  // "CLAIMED" on the day taken today

    // The day's own gold from the template; `reward` is this, or three times it once tripled.
    int baseReward = 0;
    // The picture's own colour, shown again when the cycle comes back to this day.
    glm::vec4 pictureColor{1.0f};

    void Start() override;
    void Btn_getReward();
    void Btn_x3();

    // The reward for the record's state: tripled when today's ad was watched for this day.
    void ShowReward();
};

class CanvasDailyLogin : public UICanvas {
public:
    std::vector<engine::Ref<btn_getDaily>> btn_GetDailies;
    engine::Ref<engine::Text> txt_countDailyTime;

    void Open() override;
    // The close button: back to the main menu, by way of an interstitial request.
    void Close() override;
    // Escape or pad B: as the close button.
    void BackKey() override;

private:
    engine::RoutineHandle countdown_;
};

}  // namespace starlap
