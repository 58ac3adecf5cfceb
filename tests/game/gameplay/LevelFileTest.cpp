// Level and car files: every shipped one reads cleanly, a broken one is refused with a message
// naming the file and the field, and the track's centre line lands where its pieces say.
#include "engine/core/Log.h"
#include "game/core/DataReader.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TrackPath.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace starlap;

namespace {

// Feeds level JSON to LevelFile::Parse through a DataReader and checks both what comes out and
// what the reader complained about. Parse reports by adding problems to the reader, so Problems
// drops the parsed level and hands back just the messages. The shipped files must leave that list
// empty, while each broken text must put the expected message first in it. The last test goes one
// step further and builds a TrackPath from a parsed level, comparing its samples with positions
// worked out by hand.
std::vector<std::string> Problems(const std::string& text) {
    DataReader r = DataReader::FromText("levels/test.json", text);
    LevelFile::Parse(r);
    return r.problems();
}

TEST(LevelFile, EveryShippedLevelAndTheCarTableReadWithoutProblems) {
    // Covers level2.json to level11.json, ten files, both ends included. A new level file outside
    // this range is not read here until the bounds are widened.
    for (int n = 2; n <= 11; ++n) {
        SCOPED_TRACE(n);
        const std::string file = "levels/level" + std::to_string(n) + ".json";
        DataReader r = DataReader::Open(file);
        const LevelFile level = LevelFile::Parse(r);
        EXPECT_TRUE(r.ok()) << (r.problems().empty() ? "" : r.problems().front());
        EXPECT_FALSE(level.title.empty());
        // cointAmount is written by hand in the file while CoinsPlaced counts what the coin rows
        // yield, so the two can drift apart when a row is edited.
        EXPECT_EQ(level.CoinsPlaced(), level.cointAmount);
    }
    DataReader cars = DataReader::Open(CarCatalog::kFile);
    // The size is pinned, so adding or removing a car in the table means changing this number too.
    EXPECT_EQ(CarCatalog::Parse(cars).size(), 5u);
    EXPECT_TRUE(cars.ok()) << (cars.problems().empty() ? "" : cars.problems().front());
}

TEST(LevelFile, ABrokenFileIsRefusedNamingTheFieldAndWhatWasExpected) {
    // A valid 60 m track for the rows whose fault lies elsewhere, so that the track adds no
    // problem of its own ahead of the expected one.
    const std::string track = R"("track": [{"straight": 60}])";
    struct Row {
        std::string text;
        std::string problem;
    };
    // The row with 2000000000 coins declares the same total as its coin row places, so a mismatch
    // cannot be what refuses it; the cap of 1000 per row must. Likewise the tree at 70 is refused
    // because the shared track ends at 60.
    const Row rows[] = {
        {R"({"cointAmount": 0, "track": [{"straight": 60}, )", "levels/test.json: not valid JSON: "},
        {R"({"track": [{"straight": 60}]})", "levels/test.json: cointAmount: missing; expected the number of coins in the level"},
        {R"({"cointAmount": 0})", "levels/test.json: track: missing; expected a list"},
        {R"({"cointAmount": 0, "track": [{"straight": 60}, {"bend": 90}]})",
         "levels/test.json: track[1]: has no kind; expected one key of straight, curve, ramp, gap, bridge or plank (the piece)"},
        {R"({"cointAmount": 0, "track": [{"straight": -5}]})", "levels/test.json: track[0].straight: expected metres above 0"},
        {R"({"cointAmount": 0, "track": [{"straight": 6002222222220000}]})",
         "levels/test.json: track[0].straight: expected metres above 0, at most 5000"},
        {R"({"cointAmount": 0, "track": [{"straight": 60}, {"curve": 90, "radius": 1e9}]})",
         "levels/test.json: track[1].radius: expected metres above 0, at most 5000"},
        {R"({"cointAmount": 2000000000, )" + track + R"(, "coins": [{"at": 10, "count": 2000000000}]})",
         "levels/test.json: coins[0].count: expected a whole number above 0, at most 1000"},
        {R"({"cointAmount": 0, "track": [{"curve": 90}]})", "levels/test.json: track[0].radius: missing; expected metres of the centre line"},
        {R"({"cointAmount": 0, "track": [{"straight": 60, "rails": "high"}]})",
         "levels/test.json: track[0].rails: expected both, left, right or none, found \"high\""},
        {R"({"cointAmount": 3, )" + track + R"(, "coins": [{"at": 10, "count": 2}]})",
         "levels/test.json: cointAmount: says 3 but the coin rows place 2"},
        {R"({"cointAmount": 1, )" + track + R"(, "coins": [{"at": "ten"}]})",
         "levels/test.json: coins[0].at: expected metres along the track, found \"ten\""},
        {R"({"cointAmount": 0, )" + track + R"(, "props": [{"tree": 70}]})",
         "levels/test.json: props[0].at: places something outside the track (0 to 60 m)"},
        {R"({"cointAmount": 0, "track": [{"straight": 60}, {"curve": 90, "radius": 4}]})",
         "levels/test.json: track[1].radius: must be at least half the road's width plus 1 m (5.500000)"},
        {R"({"cointAmount": 0, "finishAt": 5, )" + track + "}", "levels/test.json: startAt: must come before the finish line"},
        {R"({"cointAmount": 0, "track": [{"gap": 5}, {"straight": 60}]})", "levels/test.json: track[0]: the track cannot begin with a gap"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto problems = Problems(r.text);
        // Must be fatal: front() on an empty vector below is undefined.
        ASSERT_FALSE(problems.empty());
        // Compares just the start of the first problem, so a row may stop early, as the JSON one
        // does before the parser's own wording. A message shorter than the row simply fails to
        // match, since substr clamps its length.
        EXPECT_EQ(problems.front().substr(0, r.problem.size()), r.problem);
    }
}

TEST(LevelFile, AMissingFileIsAProblemThatNamesIt) {
    EXPECT_FALSE(LevelFile::Load(LevelAssetFile("level/level99")));
    EXPECT_TRUE(engine::Log::Contains("levels/level99.json: cannot be read"));
}

TEST(TrackPath, PiecesChainEndToEnd) {
    // An S shape: 20 m ahead to z = -20, a right quarter to (10, -30), 10 m along +x to (20, -30),
    // then a left quarter to (30, -40), facing forward again.
    DataReader r = DataReader::FromText("t", R"({"cointAmount": 0, "track": [
        {"straight": 20}, {"curve": 90, "radius": 10}, {"straight": 10, "rise": 2}, {"curve": -90, "radius": 10}]})");
    const LevelFile level = LevelFile::Parse(r);
    ASSERT_TRUE(r.ok());
    const TrackPath path(level);
    const float quarter = 3.14159265f * 10.0f / 2.0f;
    // The rise does not lengthen the track: the third piece counts as 10 m, not the 10.198 m of
    // its slope, a difference well beyond the tolerance.
    EXPECT_NEAR(path.length(), 20.0f + quarter + 10.0f + quarter, 1e-3f);
    // Forward is -z; a right turn of 90 degrees then heads along +x.
    const TrackSample afterCurve = path.At(20.0f + quarter);
    EXPECT_NEAR(afterCurve.position.x, 10.0f, 0.05f);
    EXPECT_NEAR(afterCurve.position.z, -30.0f, 0.05f);
    EXPECT_NEAR(afterCurve.yaw, 90.0f, 1e-3f);
    const TrackSample end = path.At(path.length());
    EXPECT_NEAR(end.position.x, 30.0f, 0.05f);
    EXPECT_NEAR(end.position.z, -40.0f, 0.05f);
    EXPECT_NEAR(end.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(end.yaw, 0.0f, 1e-3f);
}

}  // namespace
