// The bot's route and its speeds: what a bend allows depends on the car's grip, and what the level
// sets (a plank, a kicker, a piece's hint) does not; the route slows ahead of slower parts within
// the braking the car has, and weaving round a hazard on a straight counts as a bend.
#include "game/core/DataReader.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelRoute.h"
#include "game/gameplay/TrackPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace starlap;

namespace {

std::vector<RoutePoint> Route(const std::string& text) {
    DataReader r = DataReader::FromText("route.json", text);
    const LevelFile level = LevelFile::Parse(r);
    EXPECT_TRUE(r.ok()) << (r.problems().empty() ? "" : r.problems().front());
    return BuildRoute(level, TrackPath(level));
}

// The slowest planned speed over [from, to) metres of route.
float Slowest(const std::vector<RoutePoint>& route, float from, float to) {
    float v = 1e9f;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float s = static_cast<float>(i) * RouteTuning::kSpacing;
        if (s >= from && s < to) v = std::min(v, route[i].speed);
    }
    return v;
}

TEST(LevelRoute, AGrippierCarIsPlannedFasterThroughABendAndBrakesLaterButNotOnWhatTheLevelSets) {
    auto route = Route(R"({"cointAmount": 0, "track": [{"straight": 60}, {"curve": 90, "radius": 20}, {"straight": 40},
        {"plank": 20}, {"straight": 20}, {"ramp": 10, "rise": 1.0}, {"straight": 60}, {"straight": 30, "bot": {"speed": 7}},
        {"straight": 40}]})");
    const float bendStart = 60.0f, bendEnd = 60.0f + 3.14159265f * 10.0f;
    EXPECT_NEAR(Slowest(route, bendStart + 2, bendEnd - 2), std::sqrt(RouteTuning::kSideAccel * 20.0f), 0.05f)
        << "a car of grip 1 by default";

    auto grippy = route;
    PlanSpeeds(grippy, RouteGrip::OfTyres(1.5f, 1.5f));
    EXPECT_NEAR(Slowest(grippy, bendStart + 2, bendEnd - 2), std::sqrt(RouteTuning::kSideAccel * 1.5f * 20.0f), 0.05f);
    // 30 m before the bend it may still go faster, since it brakes harder.
    EXPECT_GT(Slowest(grippy, bendStart - 32, bendStart - 30), Slowest(route, bendStart - 32, bendStart - 30));

    const float plank = bendEnd + 40.0f, ramp = plank + 40.0f, hinted = ramp + 70.0f;
    for (const auto* r : {&route, &grippy}) {
        EXPECT_NEAR(Slowest(*r, plank + 1, plank + 19), RouteTuning::kPlankSpeed, 1e-4f);
        EXPECT_NEAR(Slowest(*r, ramp + 1, ramp + 9), RouteTuning::kRampSpeed, 1e-4f);
        EXPECT_NEAR(Slowest(*r, hinted + 1, hinted + 29), 7.0f, 1e-4f);
    }
}

TEST(LevelRoute, WeavingRoundASpikeOnAStraightSlowsTheRouteAsABendWould) {
    const std::string open = R"({"cointAmount": 0, "track": [{"straight": 200}]})";
    const std::string spiked =
        R"({"cointAmount": 0, "track": [{"straight": 200}], "hazards": [{"spikes": 100, "side": 1.5, "length": 3, "width": 4}]})";
    EXPECT_NEAR(Slowest(Route(open), 40, 160), RouteTuning::kTopSpeed, 1e-4f);
    EXPECT_LT(Slowest(Route(spiked), 80, 115), 15.0f) << "the route swings out to the free lane and back";
}

}  // namespace
