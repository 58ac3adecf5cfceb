// The main menu's template: layout top to bottom, then the wiring of its buttons.
#include "engine/ui/Animator.h"
#include "engine/ui/UiFocus.h"
#include "game/core/ColorStatus.h"
#include "game/garage/CanvasMainMenu.h"
#include "game/garage/GarageConfig.h"
#include "game/garage/GarageScreens.h"
#include "game/garage/GarageWidgets.h"
#include "game/ui/QuitGame.h"

namespace starlap {

namespace {

namespace col = ui::color;
using garage::Bind;

constexpr int kSwatchColumns = 4;
constexpr float kSwatch = 112.0f;
// Swatches are 112 wide, so this pitch leaves 20 between neighbours in both directions.
constexpr float kSwatchPitch = 132.0f;
// The first line clear of the top banner's 100 reference pixels (a phone banner, 320x50 dp),
// with a gap.
constexpr float kBelowBanner = 124.0f;

// The gift wiggles while a daily reward is waiting.
engine::AnimatorController GiftWiggle() {
    engine::AnimState wiggle;
    wiggle.name = "Wiggle";
    wiggle.length = 1.6f;
    wiggle.loop = true;
    // Each row holds a start time, a from angle and a to angle. A row begins where the last one
    // ended and the final one returns to 0, so nothing jumps. The moves end at 0.6 s of the 1.6 s
    // loop, leaving a second of rest.
    const float keys[][3] = {{0.0f, 0.0f, -9.0f}, {0.15f, -9.0f, 9.0f}, {0.3f, 9.0f, -6.0f}, {0.45f, -6.0f, 0.0f}};
    for (const auto& k : keys) {
        engine::AnimTrack t;
        t.property = engine::AnimProperty::Rotation;
        t.from = glm::vec4(k[1]);
        t.to = glm::vec4(k[2]);
        t.start = k[0];
        t.duration = 0.15f;
        t.ease = engine::Ease::InOutQuad;
        wiggle.tracks.push_back(t);
    }
    engine::AnimatorController c;
    // Must equal the name given to the state above, as the controller refers to it by name.
    c.defaultState = "Wiggle";
    c.states.push_back(wiggle);
    return c;
}

void BuildTopBar(CanvasMainMenu& s, engine::Transform& root, const GarageConfig& cfg) {
    auto& gold = garage::Plate("GoldPill", root, ui::Corner({0, 1}, {400, 104}, {36, 30}), col::kShade);
    garage::Coin(gold.transform(), ui::Corner({0, 0.5f}, {76, 76}, {16, 0}), 76);
    s.txt_gold = &ui::MakeText("txt_gold", gold.transform(), ui::Band({0, 0}, {1, 1}), "0", 60, col::kWhite);
    // The text begins at 27% of the 400-wide pill, about 108, which clears the coin that ends at
    // 16 + 76 = 92.
    engine::RectTransform::Of(s.txt_gold->gameObject()).anchorMin.x = 0.27f;
    s.txt_gold->alignment = engine::TextAlign::MiddleLeft;

    // The top banner sits at the top centre: what must stay readable and pressable keeps to
    // the corners, or below the banner's strip. The ad for gold goes beside the daily gift, the
    // other free gold.
    auto& money = ui::MakeButton("btn_watchAdsGetMoney", root, ui::Corner({1, 1}, {270, 104}, {340, 30}),
                                 "+" + std::to_string(cfg.adsGold), ui::style::Secondary());
    // Stops the label at about two thirds of the button so that the ad tag has the right end.
    engine::RectTransform::Of(money.transform().Find("Label")->gameObject()).anchorMax.x = 0.66f;
    garage::AdTag(money.transform(), ui::Corner({1, 0.5f}, {84, 56}, {16, 0}));
    Bind(money, s, [](CanvasMainMenu& m) { m.Btn_watchAdsGetMoney(); });

    auto& name = garage::Plate("CarName", root, ui::Corner({0.5f, 1}, {420, 104}, {0, kBelowBanner}), col::kShade);
    s.txt_carName = &ui::MakeText("txt_carName", name.transform(), ui::Fill(), "", 64, col::kWhite);

    // Counted from the right edge, settings takes 36 to 152, the gift 176 to 316 and the ad button
    // 340 to 610, with gaps of 24. Widening one means moving those to its left.
    auto& settings = ui::MakeButton("btn_settings", root, ui::Corner({1, 1}, {116, 116}, {36, 26}), "\u2699",
                                    ui::style::Secondary());
    settings.transform().Find("Label")->gameObject().GetComponent<engine::Text>()->fontSize = 80;
    Bind(settings, s, [](CanvasMainMenu& m) { m.Btn_openSettings(); });

    // The daily gift: a box with a ribbon that wiggles while a reward waits.
    auto& gift = ui::MakeImage("btn_dailyGift", root, ui::Corner({1, 1}, {140, 140}, {176, 14}), glm::vec4(0.0f));
    auto& giftButton = gift.gameObject().AddComponent<engine::Button>();
    // No tint on press, as there is no visible picture on this object to colour.
    giftButton.tintTransition = false;
    // The drawn parts get a parent of their own, so the animation turns the box alone. The badge
    // and the countdown hang on the gift itself and stay upright.
    auto& box = ui::MakeRect("Box", gift.transform(), ui::Fill());
    auto& body = ui::MakeImage("Body", box.transform(), ui::Corner({0.5f, 0}, {112, 84}, {0, 10}), col::kStop, "rounded");
    // The drawn parts take no pointer hits, which leaves the press to the gift's own area.
    body.raycastTarget = false;
    ui::MakeImage("Lid", box.transform(), ui::Corner({0.5f, 0}, {128, 34}, {0, 88}), glm::vec4(1.0f, 0.42f, 0.38f, 1),
                  "rounded")
        .raycastTarget = false;
    ui::MakeImage("RibbonV", box.transform(), ui::Corner({0.5f, 0}, {24, 112}, {0, 10}), col::kAccent).raycastTarget =
        false;
    ui::MakeImage("BowL", box.transform(), ui::Corner({0.5f, 0}, {40, 30}, {-22, 118}), col::kAccent, "circle")
        .raycastTarget = false;
    ui::MakeImage("BowR", box.transform(), ui::Corner({0.5f, 0}, {40, 30}, {22, 118}), col::kAccent, "circle")
        .raycastTarget = false;
    // Sits on the box, so ShowDailyGift can stop the wiggle and straighten the box through this
    // one component.
    auto& animator = box.AddComponent<engine::Animator>();
    animator.SetController(GiftWiggle());
    s.dailyGift_animator = &animator;
    s.obj_imgReady = &garage::Badge("obj_imgReady", gift.transform(), ui::Corner({1, 1}, {52, 52}, {-6, -6}), "!", col::kGo);
    // The negative offset hangs the time below the gift. It shares the gift with the ready badge,
    // and ShowDailyGift shows just one of the two.
    s.txt_countDailyTime =
        &ui::MakeText("txt_countDailyTime", gift.transform(), ui::Corner({0.5f, 0}, {260, 48}, {0, -50}), "", 38, col::kWhite);
    Bind(giftButton, s, [](CanvasMainMenu& m) { m.Btn_btnShowDailyReward(); });
}

void BuildTabs(CanvasMainMenu& s, engine::Transform& root) {
    const ui::ButtonStyle tab{col::kSky, col::kNight, 46.0f};
    auto& home = ui::MakeButton("btn_tabHome", root, ui::Corner({0, 0}, {250, 104}, {40, 50}), "GARAGE", tab);
    // A thin bar under the tab marks it as chosen. Btn_Home and Btn_ColorCar swap this bar with
    // the one under PAINT.
    s.obj_selectHome = &ui::MakeImage("obj_selectHome", home.transform(), ui::Corner({0.5f, 0}, {200, 10}, {0, -22}),
                                      col::kAccent, "rounded")
                            .gameObject();
    Bind(home, s, [](CanvasMainMenu& m) { m.Btn_Home(); });
    auto& paint = ui::MakeButton("btn_tabPaint", root, ui::Corner({0, 0}, {250, 104}, {306, 50}), "PAINT", tab);
    s.obj_selectPaint = &ui::MakeImage("obj_selectPaint", paint.transform(), ui::Corner({0.5f, 0}, {200, 10}, {0, -22}),
                                       col::kAccent, "rounded")
                             .gameObject();
    // The tab stays pressable for a car that is not owned; Btn_ColorCar then refuses with a sound.
    Bind(paint, s, [](CanvasMainMenu& m) { m.Btn_ColorCar(); });
}

void BuildLockPanel(CanvasMainMenu& s, engine::Transform& home) {
    // Built inside the home panel, so opening the paint panel hides it too without touching its
    // own active state.
    auto& panel = garage::Panel("obj_lockPanel", home, ui::Corner({0.5f, 0}, {740, 270}, {20, 46}), garage::kPanelSolid, 30);
    s.obj_lockPanel = &panel.gameObject();
    auto& t = panel.transform();
    ui::MakeText("Title", t, ui::Corner({0.5f, 1}, {700, 64}, {0, 14}), "LOCKED", 52, col::kAccent);
    garage::Coin(t, ui::At({0.5f, 0.55f}, {60, 60}, {-290, 0}), 60);
    // Empty here, like the ads text below: ShowLockInfoCar writes both for the car on view, and
    // ShowAffordability colours them.
    s.txt_goldUnlockCar = &ui::MakeText("txt_goldUnlockCar", t, ui::At({0.5f, 0.55f}, {220, 70}, {-140, 0}), "", 54,
                                        col::kWhite, engine::TextAlign::MiddleLeft);
    ui::MakeText("Or", t, ui::At({0.5f, 0.55f}, {80, 70}, {20, 0}), "or", 38, col::kSoft);
    garage::AdTag(t, ui::At({0.5f, 0.55f}, {80, 54}, {110, 0}));
    s.txt_adsUnlockCar = &ui::MakeText("txt_adsUnlockCar", t, ui::At({0.5f, 0.55f}, {200, 70}, {255, 0}), "", 54,
                                       col::kWhite, engine::TextAlign::MiddleLeft);
    auto& buy = ui::MakeButton("btn_buyCar", t, ui::Corner({0, 0}, {330, 92}, {24, 20}), "UNLOCK");
    // The group fades plate and label together, which tinting the button's image alone would not
    // do.
    s.grp_buyCar = &buy.gameObject().AddComponent<engine::CanvasGroup>();
    Bind(buy, s, [](CanvasMainMenu& m) { m.Btn_buyCar(); });
    auto& watch = ui::MakeButton("btn_watchAdsToBuyCar", t, ui::Corner({1, 0}, {330, 92}, {24, 20}), "WATCH",
                                 {ui::style::Secondary().plate, ui::style::Secondary().label, 50.0f});
    engine::RectTransform::Of(watch.transform().Find("Label")->gameObject()).anchorMax.x = 0.66f;
    garage::AdTag(watch.transform(), ui::Corner({1, 0.5f}, {84, 56}, {18, 0}));
    // Shares its method with the WATCH button of the ads notice, so both count towards the same
    // total.
    Bind(watch, s, [](CanvasMainMenu& m) { m.Btn_watchAdsToBuyCar(); });
}

void BuildHomePanel(CanvasMainMenu& s, engine::Transform& root) {
    auto& home = ui::MakeRect("obj_homePanel", root, ui::Fill());
    auto& t = home.transform();
    auto& left = ui::MakeButton("btn_prevCar", t, ui::Corner({0, 0.5f}, {140, 160}, {56, 0}), "\u25C0", ui::style::Secondary());
    // The badge sits on the corner facing the middle of the screen; the right arrow mirrors this
    // with anchor {0, 1}. CheckCanBuyCar switches both together, so they tell that a car is
    // affordable, not in which direction.
    s.obj_notiCanBuyCar_l = &garage::Badge("obj_notiCanBuyCar_l", left.transform(), ui::Corner({1, 1}, {54, 54}, {-14, -14}),
                                           "$", garage::kCoin);
    Bind(left, s, [](CanvasMainMenu& m) { m.Btn_ViewNextCar(true); });
    auto& right = ui::MakeButton("btn_nextCar", t, ui::Corner({1, 0.5f}, {140, 160}, {56, 0}), "\u25B6", ui::style::Secondary());
    s.obj_notiCanBuyCar_r = &garage::Badge("obj_notiCanBuyCar_r", right.transform(), ui::Corner({0, 1}, {54, 54}, {-14, -14}),
                                           "$", garage::kCoin);
    Bind(right, s, [](CanvasMainMenu& m) { m.Btn_ViewNextCar(false); });
    // Kept on the screen because Unlocked sets its interactable flag.
    s.btn_play = &ui::MakeButton("btn_play", t, ui::Corner({1, 0}, {440, 150}, {56, 40}), "PLAY");
    s.btn_play->transform().Find("Label")->gameObject().GetComponent<engine::Text>()->fontSize = 84;
    Bind(*s.btn_play, s, [](CanvasMainMenu& m) { m.Btn_Play(); });
    s.btn_play->gameObject().AddComponent<engine::FocusFirst>();
    BuildLockPanel(s, t);
    s.obj_homePanel = &home;
}

void BuildColorPanel(CanvasMainMenu& s, engine::Transform& root, const GarageConfig& cfg) {
    // Division rounded up, so a part-filled row still gets its space: 12 colours in 4 columns give
    // (12 + 3) / 4 = 3 rows, and a 13th would give 4.
    const int rows = (ColorStatus::kColorCount + kSwatchColumns - 1) / kSwatchColumns;
    // With three rows the panel is 4 * 132 + 80 = 608 wide and 3 * 132 + 300 = 696 high. The extra
    // height holds the title and the BUY button.
    const glm::vec2 size{kSwatchColumns * kSwatchPitch + 80.0f, rows * kSwatchPitch + 300.0f};
    auto& panel = garage::Panel("obj_colorPanel", root, ui::Corner({0, 0.5f}, size, {56, 10}));
    s.obj_colorPanel = &panel.gameObject();
    auto& t = panel.transform();
    ui::MakeText("Title", t, ui::Corner({0.5f, 1}, {size.x, 80}, {0, 22}), "PAINT", 60, col::kAccent);
    for (int i = 0; i < ColorStatus::kColorCount; ++i) {
        const int column = i % kSwatchColumns, row = i / kSwatchColumns;
        // Columns are centred and rows go down from y 150. Swatch 0 lands at (-198, 150), and
        // swatch 5, in column 1 of row 1, at (-66, 18).
        const glm::vec2 at{(column - (kSwatchColumns - 1) * 0.5f) * kSwatchPitch, 150.0f - row * kSwatchPitch};
        auto& cell = ui::MakeRect("Button_color" + std::to_string(i), t, ui::At({0.5f, 0.5f}, {kSwatchPitch, kSwatchPitch}, at));
        auto& swatch = cell.AddComponent<Button_color>();
        // Made before the swatch and 24 wider, so it lies behind and shows as a rim of 12 all
        // round.
        swatch.obj_selecting =
            &ui::MakeImage("obj_selecting", cell.transform(), ui::At({0.5f, 0.5f}, {kSwatch + 24, kSwatch + 24}), col::kAccent,
                           "circle")
                 .gameObject();
        // White is only the starting colour; the menu's Open tints it from GameManager's
        // carColors.
        auto& img = ui::MakeImage("img_button", cell.transform(), ui::At({0.5f, 0.5f}, {kSwatch, kSwatch}), col::kWhite, "circle");
        swatch.img_button = &img;
        auto& button = img.gameObject().AddComponent<engine::Button>();
        // Carries the price, so hiding the lock of an owned colour removes its price as well.
        auto& lock = ui::MakeImage("obj_lock", img.transform(), ui::Corner({0.5f, 0}, {96, 40}, {0, 8}), col::kShade, "rounded");
        lock.raycastTarget = false;
        ui::MakeText("Price", lock.transform(), ui::Fill(), std::to_string(cfg.colorPrice), 28, col::kWhite);
        swatch.obj_lock = &lock.gameObject();
        // The index is captured by value, so each swatch keeps its own number after the loop has
        // moved on.
        Bind(button, s, [i](CanvasMainMenu& m) { m.Btn_PickColor(i); });
        // The position in this list is the colour index that Open and UpdateColorStatus use, so
        // swatches must be added in colour order, with one sprite name each.
        s.button_Colors.emplace_back(&swatch);
        s.prite_btnPickColor.push_back("circle");
    }
    auto& buy = ui::MakeButton("obj_btnBuyColor", t, ui::Corner({0.5f, 0}, {460, 104}, {0, 34}),
                               "BUY  " + std::to_string(cfg.colorPrice));
    // Moves the label's left edge to 20% of the width to leave room for the coin.
    engine::RectTransform::Of(buy.transform().Find("Label")->gameObject()).anchorMin.x = 0.2f;
    garage::Coin(buy.transform(), ui::Corner({0, 0.5f}, {64, 64}, {26, 0}), 64);
    Bind(buy, s, [](CanvasMainMenu& m) { m.Btn_buyColor(); });
    s.obj_btnBuyColor = &buy.gameObject();
    // Lets ShowAffordability fade the whole button, coin included, while it stays pressable for
    // the notice about missing gold.
    s.grp_buyColor = &buy.gameObject().AddComponent<engine::CanvasGroup>();
    panel.gameObject().SetActive(false);
}

void BuildPurchaseNotices(CanvasMainMenu& s, engine::Transform& root) {
    engine::GameObject* ramfd = nullptr;
    // Modal hands back two things: the transform to fill, as its result, and the object to show or
    // hide, through the last argument. The screen must keep the latter.
    auto& p = garage::Modal("obj_ramfdNoti", root, {940, 560}, ramfd);
    ui::MakeText("Title", p, ui::Corner({0.5f, 1}, {860, 90}, {0, 40}), "UNLOCK THIS CAR?", 64, col::kWhite);
    // Gold variant: the price with its confirm button.
    s.txt_goldRamfd = &ui::MakeText("txt_goldRamfd", p, ui::At({0.5f, 0.56f}, {400, 100}, {40, 0}), "", 80, col::kAccent);
    garage::Coin(s.txt_goldRamfd->transform(), ui::Corner({0, 0.5f}, {80, 80}, {-70, 0}), 80);
    // A child of the price text, so Btn_buyCar switches it along with the text. Its x of -40
    // cancels the text's 40 and centres it in the notice; the ads variant does the same with 50.
    auto& byGold = ui::MakeButton("btn_confirmBuyByGold", s.txt_goldRamfd->transform(),
                                  ui::Corner({0.5f, 0}, {440, 120}, {-40, -190}), "BUY");
    Bind(byGold, s, [](CanvasMainMenu& m) { m.Btn_confirmBuyByGold(); });
    // Ads variant: the ads watched against the price, with its confirm button.
    s.txt_adsRamfd = &ui::MakeText("txt_adsRamfd", p, ui::At({0.5f, 0.56f}, {400, 100}, {50, 0}), "", 80, col::kWhite);
    garage::AdTag(s.txt_adsRamfd->transform(), ui::Corner({0, 0.5f}, {110, 72}, {-90, 0}));
    auto& byAds = ui::MakeButton("btn_confirmBuyByAds", s.txt_adsRamfd->transform(),
                                 ui::Corner({0.5f, 0}, {440, 120}, {-50, -190}), "UNLOCK");
    Bind(byAds, s, [](CanvasMainMenu& m) { m.Btn_confirmBuyByAds(); });
    // Attached to the notice and not to a price text, so it stays available in both variants.
    auto& close = ui::MakeButton("btn_closeRamfdPanel", p, ui::Corner({1, 1}, {90, 90}, {20, 20}), "\u2715",
                                 ui::style::Secondary());
    Bind(close, s, [](CanvasMainMenu& m) { m.Btn_closeRamfdPanel(); });
    // Starts hidden, since an active notice makes KeepsKey give up the arrow keys.
    ramfd->SetActive(false);
    s.obj_ramfdNoti = ramfd;

    engine::GameObject* ads = nullptr;
    auto& a = garage::Modal("obj_adsNoti", root, {940, 560}, ads);
    ui::MakeText("Title", a, ui::Corner({0.5f, 1}, {860, 90}, {0, 40}), "NOT ENOUGH GOLD", 64, col::kWhite);
    ui::MakeText("Text", a, ui::At({0.5f, 0.56f}, {860, 150}),
                 "Drive more levels for gold,\nor watch ads to unlock this car.", 44, col::kSoft);
    auto& watch = ui::MakeButton("btn_watchAdsToBuyCar", a, ui::Corner({0.5f, 0}, {480, 120}, {0, 50}), "WATCH",
                                 ui::style::Secondary());
    // This button is wider than the one in the lock panel, so its label can run to 72% before the
    // ad tag.
    engine::RectTransform::Of(watch.transform().Find("Label")->gameObject()).anchorMax.x = 0.72f;
    garage::AdTag(watch.transform(), ui::Corner({1, 0.5f}, {100, 64}, {26, 0}));
    Bind(watch, s, [](CanvasMainMenu& m) { m.Btn_watchAdsToBuyCar(); });
    auto& closeAds = ui::MakeButton("btn_closeAdsPanel", a, ui::Corner({1, 1}, {90, 90}, {20, 20}), "\u2715",
                                    ui::style::Secondary());
    Bind(closeAds, s, [](CanvasMainMenu& m) { m.Btn_closeAdsPanel(); });
    ads->SetActive(false);
    s.obj_adsNoti = ads;
}

}  // namespace

engine::GameObject* BuildMainMenu(engine::Transform* parent) {
    auto [canvas, screen] = ui::MakeScreen<CanvasMainMenu>(UIID::UICMainMenu, parent, ui::Layer::Screen);
    const GarageConfig& cfg = GarageConfig::Shipped();
    // The charged prices come from the same configuration that the builders below print on the
    // buttons, so the label and the cost agree.
    screen.goldToBuyCar = cfg.goldToBuyCar;
    screen.adsToBuyCar = cfg.adsToBuyCar;
    screen.colorPrice = cfg.colorPrice;
    screen.adsGold = cfg.adsGold;
    auto& root = canvas.transform();
    BuildTopBar(screen, root, cfg);
    BuildHomePanel(screen, root);
    BuildColorPanel(screen, root, cfg);
    BuildTabs(screen, root);
    // Added after the panels and tabs so that an open notice lies over them.
    BuildPurchaseNotices(screen, root);
    // Under the gold at the top left, away from the play area; its question covers the menu.
    BuildQuitButton(root, ui::Corner({0, 1}, {200, 90}, {36, 150}), root);
    // Over the car, clear of the paint panel at the left, and drawn over every other part.
    screen.obj_notEnoughGold = &garage::Notice("obj_notEnoughGold", root, ui::At({0.5f, 0.5f}, {600, 100}, {40, 170}),
                                               "NOT ENOUGH GOLD");
    // At this point the screen's references are filled, but car name, prices and countdown are
    // still blank until its methods write them.
    return &canvas;
}

}  // namespace starlap
