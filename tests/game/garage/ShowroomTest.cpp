// The showroom: which screen the scene opens with, the cars on view, the camera rig, paint
// previews, and the stored colours reaching the paint at start.
#include "engine/core/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/gameplay/CarController.h"
#include "game/garage/Showroom.h"
#include "game/ui/UiBuild.h"
#include "garage/GarageRig.h"

using namespace starlap;
using gametest::GarageRig;
using gametest::kDaily;
using gametest::kMenu;

namespace {

// Each test sets up the player record, loads the showroom through the rig, presses buttons or
// keys, then reads back which screens are open, which cars are active and what colour the
// materials hold. The record has to be written before Home() or HomeOnMenu() when a test is about
// how the scene opens. Paint is read from two places, the car model on view and the shared
// material in GameManager, so that a preview can be told from a choice.
class ShowroomTest : public GarageRig {
protected:
    // Returns every active index rather than the first, so a comparison with a one-element list
    // also fails when no car or two cars are showing.
    std::vector<int> CarsShown() {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(home().cars.size()); ++i) {
            if (home().cars[i]->activeSelf()) shown.push_back(i);
        }
        return shown;
    }
    // Finds the paint by the car's own slot number, indexMatCar, in its renderer's material list.
    // A preview shows up here while SharedPaint stays as it was.
    engine::Material& ModelPaint(int car) {
        auto& c = *home().carControllers[car];
        return *c._render->sharedMaterials[c.indexMatCar];
    }
    engine::Material& SharedPaint(int car) { return *GameManager::ins->_carMaterials[car]; }
    glm::vec4 Colour(int index) { return GameManager::ins->carColors[index]; }
};

TEST_F(ShowroomTest, TheFirstStartOpensTheDailyRewardWithDayZeroClaimable) {
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICDailyLogin));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICMainMenu));
    EXPECT_TRUE(Shown(std::string(kDaily) + "btn_getDaily0/obj_btnGet"));
    EXPECT_TRUE(Shown(std::string(kDaily) + "btn_getDaily0/obj_btnX3"));
    EXPECT_FALSE(Shown(std::string(kDaily) + "btn_getDaily1/obj_btnGet"));
    EXPECT_EQ(CarsShown(), std::vector<int>{0});
}

TEST_F(ShowroomTest, TheSceneOpensTheDailyRewardOnceADayHasPassedSinceTheClaim) {
    struct Row {
        int sinceClaim;
        UIID opens;
    };
    // The limit is 24 x 3600 = 86400 seconds and is inclusive: 86399 still opens the menu, 86400
    // opens the daily reward.
    for (Row r : {Row{3600, UIID::UICMainMenu}, {86399, UIID::UICMainMenu}, {86400, UIID::UICDailyLogin},
                  {200000, UIID::UICDailyLogin}}) {
        SCOPED_TRACE(r.sinceClaim);
        // The order matters: closing the menu first would leave it open again once the daily
        // reward closed. With both closed, what is open after Home() was opened by the scene and
        // not left over from the row before.
        rig.ui().CloseUI(UIID::UICDailyLogin);  // its close opens the menu
        rig.ui().CloseUI(UIID::UICMainMenu);
        player().timeGetReward = now() - r.sinceClaim;
        player().getRewardToday = true;
        ASSERT_TRUE(Home());
        EXPECT_TRUE(rig.IsOpenedUI(r.opens));
        EXPECT_EQ(rig.IsOpenedUI(UIID::UICMainMenu), r.opens == UIID::UICMainMenu) << "one screen, not both";
    }
}

TEST_F(ShowroomTest, AHudLeftOpenIsClosedWhenTheShowroomStarts) {
    // A bare UICanvas takes the HUD's id and layer, so the HUD can be opened here with no level
    // running. It is registered before OpenUI asks for that id.
    rig.h.rt.RegisterTemplate(UITemplatePath(UIID::UICGamePlay), [](engine::Transform* parent) {
        return &ui::MakeScreen<UICanvas>(UIID::UICGamePlay, parent, ui::Layer::Hud).first;
    });
    rig.ui().OpenUI(UIID::UICGamePlay);
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICGamePlay));
    ASSERT_TRUE(HomeOnMenu());
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICGamePlay));
    EXPECT_TRUE(rig.IsOpenedUI(UIID::UICMainMenu));
}

TEST_F(ShowroomTest, LeavingTheShowroomClosesTheGarageScreens) {
    ASSERT_TRUE(rig.IsOpenedUI(UIID::UICDailyLogin));
    rig.h.rt.LoadScene("GamePlay");
    rig.Frames(2);
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICDailyLogin));
    EXPECT_FALSE(rig.IsOpenedUI(UIID::UICMainMenu));
}

TEST_F(ShowroomTest, StepsWrapAroundAndTheDrivenCarIsTheLastOwnedOneSeen) {
    // Cars 0, 2 and 4 are owned, and the showroom opens on idSkin, car 4. Both are set before the
    // scene loads.
    player().carStatus = {true, false, true, false, true};
    player().idSkin = 4;
    ASSERT_TRUE(HomeOnMenu());
    EXPECT_EQ(CarsShown(), std::vector<int>{4});
    struct Step {
        const char* button;
        int shown;
        int idSkin;
        bool playable;
    };
    // Right from 4 shows 0, left from 0 shows 4; an unowned car leaves idSkin where it was.
    for (Step s : {Step{"obj_homePanel/btn_nextCar", 0, 0, true}, {"obj_homePanel/btn_prevCar", 4, 4, true},
                   {"obj_homePanel/btn_prevCar", 3, 4, false}, {"obj_homePanel/btn_prevCar", 2, 2, true},
                   {"obj_homePanel/btn_prevCar", 1, 2, false}}) {
        // The rows run on from one another in one showroom, 4 to 0, 4, 3, 2, 1, so adding or
        // moving a row changes what the later ones should expect.
        SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.shown));
        ASSERT_TRUE(ClickMenu(s.button));
        EXPECT_EQ(CarsShown(), std::vector<int>{s.shown});
        EXPECT_EQ(player().idSkin, s.idSkin);
        EXPECT_EQ(menu().btn_play->IsInteractable(), s.playable);
        EXPECT_EQ(Shown(menu().obj_lockPanel), !s.playable);
    }
    // The last step left unowned car 1 on view, so the lock panel shows that car's prices. The
    // index here must follow the final row above.
    EXPECT_EQ(Text(menu().txt_goldUnlockCar), std::to_string(menu().goldToBuyCar[1]));
    EXPECT_EQ(Text(menu().txt_adsUnlockCar), "0/" + std::to_string(menu().adsToBuyCar[1]));
}

TEST_F(ShowroomTest, LeftAndRightKeysStepTheCarsOnTheMenu) {
    ASSERT_TRUE(HomeOnMenu());
    // From car 0, left wraps to 4; the two rights then go 4 to 0 to 1.
    rig.TapKey(engine::KeyCode::LeftArrow);
    EXPECT_EQ(CarsShown(), std::vector<int>{4});
    rig.TapKey(engine::KeyCode::RightArrow);
    rig.TapKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(CarsShown(), std::vector<int>{1});
}

TEST_F(ShowroomTest, TheScrollBarsTurnTheCameraAndTheMenuSetsTheOpeningView) {
    ASSERT_TRUE(HomeOnMenu());
    glm::vec3 e = glm::degrees(glm::eulerAngles(home().cameraHolder->localRotation));
    // 0.691421 x 20 = 13.83 degrees of tilt; 0.5039014 x -10000 = -5039.01, 0.99 degrees modulo 360.
    EXPECT_NEAR(e.x, 13.83f, 0.02f);
    // The tolerance is wider than for the tilt because this bar is multiplied by 10000: a change
    // of 0.000005 in its value already turns the camera 0.05 degrees.
    EXPECT_NEAR(e.y, 0.99f, 0.05f);
    EXPECT_EQ(home().camera_trans->localPosition, glm::vec3(0.0f, 0.0f, -CanvasMainMenu::kCameraDistance));

    // A drag over the car moves the bars, and the camera follows them.
    auto& area = *rig.Find("ShowroomControls/DragArea");
    glm::vec2 centre{};
    ASSERT_TRUE(engine::UiInput::CenterOf(area, centre));
    const float before = home().hozironalScrollBar->value();
    engine::UiInput::Press(centre);
    engine::UiInput::Move(centre + glm::vec2(100, 0));
    engine::UiInput::Release(centre + glm::vec2(100, 0));
    // The camera is read only after a frame has run, which gives it the chance to follow the bars.
    rig.Frames(1);
    EXPECT_NE(home().hozironalScrollBar->value(), before);
    e = glm::degrees(glm::eulerAngles(home().cameraHolder->localRotation));
    // glm takes this angle from an arcsine, so it stays within -90 to 90 degrees. The check can
    // tell that the camera turned, but not how far.
    EXPECT_GT(std::abs(e.y - 0.99f), 10.0f) << "the camera turned with the drag";

    // So does the mouse wheel over the car.
    const float dragged = home().hozironalScrollBar->value();
    // No frame is run before the check, so the wheel must move the bar within this call.
    engine::UiInput::Scroll(centre, {0, 1});
    EXPECT_NE(home().hozironalScrollBar->value(), dragged);
}

TEST_F(ShowroomTest, AnUnownedColourIsPreviewedOnTheModelOnly) {
    ASSERT_TRUE(HomeOnMenu());
    // Taken before any colour is pressed, to compare with after the preview.
    const glm::vec4 chosen = SharedPaint(0).GetColor(Constant::_Car_Color);
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    ASSERT_TRUE(Shown(menu().obj_colorPanel));
    EXPECT_FALSE(Shown(menu().obj_btnBuyColor));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/Button_color2/img_button"));
    EXPECT_EQ(ModelPaint(0).GetColor(Constant::_Car_Color), Colour(2));
    EXPECT_EQ(SharedPaint(0).GetColor(Constant::_Car_Color), chosen) << "the levels' paint is untouched";
    EXPECT_EQ(player().colorCar[0], PlayerData::kDefaultCarColor);
    EXPECT_TRUE(Shown(menu().obj_btnBuyColor));
    ASSERT_TRUE(ClickMenu("btn_tabHome"));
    EXPECT_EQ(ModelPaint(0).GetColor(Constant::_Car_Color), Colour(2)) << "leaving the panel keeps the preview";
}

TEST_F(ShowroomTest, PickingAnOwnedColourChoosesItForTheLevelsToo) {
    // A 1 marks the colour as owned. Only colour 5 is granted, so its neighbour 4 must still show
    // a lock at the end.
    player().carColorStatus[0].colors[5] = 1;
    ASSERT_TRUE(HomeOnMenu());
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/Button_color5/img_button"));
    EXPECT_EQ(player().colorCar[0], 5);
    EXPECT_EQ(SharedPaint(0).GetColor(Constant::_Car_Color), Colour(5));
    EXPECT_FALSE(Shown(menu().obj_btnBuyColor));
    EXPECT_TRUE(Shown(menu().button_Colors[5]->obj_selecting));
    EXPECT_FALSE(Shown(menu().button_Colors[5]->obj_lock));
    EXPECT_TRUE(Shown(menu().button_Colors[4]->obj_lock));
}

TEST_F(ShowroomTest, TheColourAnOwnedCarWearsIsOwnedAndNeverForSale) {
    ASSERT_TRUE(HomeOnMenu());
    const int worn = PlayerData::kDefaultCarColor;
    // The test never grants this colour itself; it is expected to be marked as owned by the time
    // the menu is up, and only for the car the player has.
    EXPECT_EQ(player().carColorStatus[0].colors[worn], 1);
    EXPECT_NE(player().carColorStatus[1].colors[worn], 1) << "car 1 is not owned";
    ASSERT_TRUE(ClickMenu("btn_tabPaint"));
    EXPECT_FALSE(Shown(menu().button_Colors[worn]->obj_lock));
    EXPECT_TRUE(Shown(menu().button_Colors[worn]->obj_selecting));
    ASSERT_TRUE(ClickMenu("obj_colorPanel/Button_color" + std::to_string(worn) + "/img_button"));
    EXPECT_FALSE(Shown(menu().obj_btnBuyColor));
}

TEST(ShowroomStartTest, TheStoredColoursAreOnThePaintOnceTheGameHasStarted) {
    gametest::GameHarness h(gametest::HarnessOptions::Scripted());
    PlayerData stored;
    stored.colorCar = {1, 6, 3, 11, 99};  // 99 is no colour: that car keeps its paint
    // The record goes into the prefs store before Boot(), because the managers wake as soon as the
    // boot scene loads.
    h.prefs->SetString(DataManager::PLAYER_DATA, stored.ToJsonText());
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.rt.activeSceneName() == "Home"; }, 15.0, "the boot to reach Home"));
    auto& gm = *GameManager::ins;
    for (int k : {0, 2, 3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(gm._carMaterials[k]->GetColor(Constant::_Car_Color), gm.carColors[stored.colorCar[k]]);
    }
    // Checked apart from the loop, since 99 cannot be used to index carColors; the paint that car
    // keeps is the default colour.
    EXPECT_EQ(gm._carMaterials[4]->GetColor(Constant::_Car_Color), gm.carColors[PlayerData::kDefaultCarColor]);
}

}  // namespace
