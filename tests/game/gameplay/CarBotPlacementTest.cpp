// The bot finds its place on the route wherever the car is when it takes over: switched on in
// the middle of a run, or after the car was moved by hand.
#include "game/gameplay/CarBot.h"
#include "support/LevelRig.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

TEST(CarBotPlacementTest, ABotSwitchedOnFarAlongTheTrackStartsFromTheNearestRoutePoint) {
    gametest::LevelRig rig;
    ASSERT_TRUE(rig.booted);
    ASSERT_TRUE(rig.StartLevel(0));
    const auto& route = rig.gm().currentLevel->route;
    ASSERT_GT(route.size(), 120u);
    for (std::size_t far : {std::size_t{100}, std::size_t{40}}) {
        SCOPED_TRACE(far);
        auto& t = rig.car().transform();
        t.SetPosition(route[far].position + glm::vec3(0, 0.6f, 0));
        auto* bot = rig.gm().GetComponent<CarBot>();
        if (!bot) bot = &rig.gm().gameObject().AddComponent<CarBot>();
        rig.Frames(2);
        EXPECT_NEAR(bot->routeIndex(), static_cast<int>(far), 3) << "not the start of the route";
    }
}

}  // namespace
