// The daily calendar's template: the panel, five day cards, the countdown and the close button.
#include "game/garage/CanvasDailyLogin.h"
#include "game/garage/DailyCalendar.h"
#include "game/garage/GarageConfig.h"
#include "game/garage/GarageScreens.h"
#include "game/garage/GarageWidgets.h"

namespace starlap {

namespace {

namespace col = ui::color;
using garage::Bind;

// Cards are 256 wide at a pitch of 284, which leaves gaps of 28. Five of them span 4 * 284 + 256 =
// 1392, inside the panel's 1560.
constexpr glm::vec2 kCard{256.0f, 560.0f};
constexpr float kCardPitch = 284.0f;

// The day's picture: a pile of coins that grows with the day.
engine::Image& Picture(engine::Transform& card, int day) {
    auto& frame = ui::MakeImage("img_reward", card, ui::Corner({0.5f, 1}, {190, 150}, {0, 84}),
                                glm::vec4(0.32f, 0.42f, 0.66f, 1.0f), "rounded");
    frame.raycastTarget = false;
    const int coins = day + 1;
    for (int c = 0; c < coins; ++c) {
        // Centres the row on the frame: three coins sit at x -24, 0 and 24. The next line staggers
        // them, with even coins at y -6 and odd ones at 6.
        const float x = (c - (coins - 1) * 0.5f) * 24.0f;
        const float y = (c % 2) * 12.0f - 6.0f;
        garage::Coin(frame.transform(), ui::At({0.5f, 0.5f}, {72, 72}, {x, y}), 72);
    }
    return frame;
}

btn_getDaily& Card(CanvasDailyLogin& screen, engine::Transform& panel, int day, int reward) {
    // Counts from the middle card, so five days land at -568, -284, 0, 284 and 568.
    const float x = (day - (DailyCalendar::kDays - 1) * 0.5f) * kCardPitch;
    auto& card = garage::Plate("btn_getDaily" + std::to_string(day), panel, ui::At({0.5f, 0.5f}, kCard, {x, -14}), garage::kCard);
    auto& t = card.transform();
    auto& d = card.gameObject().AddComponent<btn_getDaily>();
    d.id = day;
    d.baseReward = reward;
    // Starts at the plain amount. Both gold texts are created empty because ShowReward writes them
    // from Start and from the screen's Open.
    d.reward = reward;
    ui::MakeText("Day", t, ui::Corner({0.5f, 1}, {kCard.x, 64}, {0, 14}), "DAY " + std::to_string(day + 1), 44, col::kWhite);
    d.img_reward = &Picture(t, day);
    // Taken while the picture is still untinted, since Open uses it to undo the claimed tint.
    d.pictureColor = d.img_reward->color;
    d.txt_gold = &ui::MakeText("txt_gold", t, ui::Corner({0.5f, 1}, {kCard.x, 66}, {0, 242}), "", 54, col::kAccent);

    auto& get = ui::MakeButton("obj_btnGet", t, ui::Corner({0.5f, 0}, {216, 86}, {0, 112}), "CLAIM");
    // The button's built-in label is switched off to make room for two lines: the caption in the
    // upper half and the gold below it.
    get.transform().Find("Label")->gameObject().SetActive(false);
    ui::MakeText("Caption", get.transform(), ui::Band({0, 0.5f}, {1, 1}), "CLAIM", 30, col::kNight);
    d.txt_gold2 = &ui::MakeText("txt_gold2", get.transform(), ui::Band({0, 0}, {1, 0.6f}), "", 40, col::kNight);
    Bind(get, d, [](btn_getDaily& b) { b.Btn_getReward(); });
    d.obj_btnGet = &get.gameObject();

    auto& x3 = ui::MakeButton("obj_btnX3", t, ui::Corner({0.5f, 0}, {216, 80}, {0, 18}), "x3", ui::style::Secondary());
    // The label ends at 62% of the width, which keeps the right side free for the ad tag.
    engine::RectTransform::Of(x3.transform().Find("Label")->gameObject()).anchorMax.x = 0.62f;
    garage::AdTag(x3.transform(), ui::Corner({1, 0.5f}, {70, 48}, {14, 0}));
    Bind(x3, d, [](btn_getDaily& b) { b.Btn_x3(); });
    d.obj_btnX3 = &x3.gameObject();

    auto& closed = ui::MakeImage("obj_cantGet", t, ui::Fill(), glm::vec4(0.05f, 0.06f, 0.1f, 0.5f), "rounded");
    d.obj_cantGet = &closed.gameObject();
    // Same corner, size and offset as the claim button, so when Btn_getReward hides one and shows
    // the other, the mark takes the button's place.
    auto& claimed = garage::Plate("obj_claimed", t, ui::Corner({0.5f, 0}, {216, 86}, {0, 112}), col::kGo);
    claimed.raycastTarget = false;
    ui::MakeText("Label", claimed.transform(), ui::Fill(), "CLAIMED", 36, col::kNight);
    claimed.gameObject().SetActive(false);
    d.obj_claimed = &claimed.gameObject();
    // Open matches cards by their `id`, not by their position in this list.
    screen.btn_GetDailies.emplace_back(&d);
    return d;
}

}  // namespace

engine::GameObject* BuildDailyLogin(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasDailyLogin>(UIID::UICDailyLogin, parent, ui::Layer::Screen);
    auto& root = canvas.transform();
    ui::MakeImage("Dim", root, ui::Fill(), col::kDim);
    auto& panel = garage::Panel("Panel", root, ui::At({0.5f, 0.5f}, {1560, 900}));
    auto& p = panel.transform();
    ui::MakeText("Title", p, ui::Corner({0.5f, 1}, {1200, 100}, {0, 30}), "DAILY REWARD", 84, col::kAccent);
    ui::MakeText("Subtitle", p, ui::Corner({0.5f, 1}, {1300, 56}, {0, 124}), "Come back every day: the fifth day pays the most",
                 38, col::kSoft);
    // Indexed by day without a bounds check, so the configuration must hold at least kDays
    // rewards.
    const auto& rewards = GarageConfig::Shipped().dailyRewards;
    for (int day = 0; day < DailyCalendar::kDays; ++day) Card(screen, p, day, rewards[day]);

    screen.txt_countDailyTime =
        &ui::MakeText("txt_countDailyTime", p, ui::At({0.5f, 0}, {400, 70}, {250, 80}), "", 54, col::kWhite,
                      engine::TextAlign::MiddleLeft);
    // A child of the countdown text, so one SetActive on the countdown shows or hides both.
    ui::MakeText("Caption", screen.txt_countDailyTime->transform(), ui::At({0, 0.5f}, {520, 70}, {-280, 0}),
                 "NEXT REWARD IN", 40, col::kSoft, engine::TextAlign::MiddleRight);
    // Hidden until Open finds that today's reward is already claimed.
    screen.txt_countDailyTime->gameObject().SetActive(false);

    auto& close = ui::MakeButton("btn_close", p, ui::Corner({1, 1}, {96, 96}, {24, 24}), "\u2715", ui::style::Secondary());
    // Runs the screen's own Close, the same path as BackKey, so the cross also makes the ad
    // request and brings back the menu.
    Bind(close, screen, [](CanvasDailyLogin& s) { s.Close(); });
    return &canvas;
}

}  // namespace starlap
