// Path rows in a level file: how they read, what a broken one says, how many coins they add,
// and that the items follow a smooth curve through the anchors.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/DataReader.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/PathRow.h"
#include "game/gameplay/TrackPath.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

// Wraps path rows in a small level, a 120 m straight with a stated coin amount, and checks what
// reading it yields. Level writes the text, and Parse turns it into a LevelFile plus the list of
// problems found on the way; a broken row shows up in that list rather than as an exception. The
// last test goes one step further: it builds a TrackPath from the level and lays the rows along it
// as places in the world.
std::string Level(const std::string& rows, int coins) {
    return R"({"cointAmount": )" + std::to_string(coins) + R"(, "track": [{"straight": 120}], "pathRows": [)" + rows + "]}";
}

// The assignment replaces what the vector held, so the problems are those of this text alone. A
// level comes back even when there are some, so a caller looks at the list first.
LevelFile Parse(const std::string& text, std::vector<std::string>& problems) {
    DataReader r = DataReader::FromText("levels/test.json", text);
    LevelFile level = LevelFile::Parse(r);
    problems = r.problems();
    return level;
}

TEST(PathRowTest, RowsReadTheirAnchorsAndCountTowardTheCoins) {
    std::vector<std::string> problems;
    const LevelFile level = Parse(Level(R"({"kind": "coins", "count": 3, "anchors": [{"at": 20}, {"at": 40, "side": -2, "up": 1}, {"at": 60, "side": 2}]},
        {"kind": "cones", "count": 2, "closed": true, "anchors": [{"at": 80, "side": -3}, {"at": 90, "side": 3}, {"at": 100}]})",
                                        6),
                                  problems);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(level.pathRows.size(), 2u);
    EXPECT_EQ(level.pathRows[0].anchors[1].side, -2.0f);
    EXPECT_EQ(level.pathRows[0].anchors[1].up, 1.0f);
    EXPECT_EQ(level.pathRows[1].Segments(), 3) << "a closed row runs back to its first anchor";
    // Three anchors in an open row make two segments of 3 coins, 6 in all, which is also the
    // amount the level states.
    EXPECT_EQ(level.CoinsPlaced(), 6) << "cones are not coins";
}

TEST(PathRowTest, ABrokenRowSaysWhereAndWhat) {
    struct Row {
        std::string row;
        std::string problem;
    };
    // The anchor at 130 lies past the 120 m straight that Level writes. The last entry stops after
    // the field's path, which leaves the wording behind it open.
    const Row rows[] = {
        {R"({"kind": "stars", "count": 1, "anchors": [{"at": 1}, {"at": 2}]})",
         "levels/test.json: pathRows[0].kind: expected coins or cones, found \"stars\""},
        {R"({"kind": "coins", "count": 0, "anchors": [{"at": 1}, {"at": 2}]})",
         "levels/test.json: pathRows[0].count: expected items per segment, a whole number above 0"},
        {R"({"kind": "coins", "count": 1, "anchors": [{"at": 1}]})", "levels/test.json: pathRows[0].anchors: needs at least 2 anchors"},
        {R"({"kind": "coins", "count": 1, "closed": true, "anchors": [{"at": 1}, {"at": 2}]})",
         "levels/test.json: pathRows[0].anchors: needs at least 3 anchors for a closed row"},
        {R"({"kind": "coins", "count": 1, "anchors": [{"at": 1}, {"at": 130}]})",
         "levels/test.json: pathRows[0].anchors[1].at: lies outside the track (0 to 120 m)"},
        {R"({"kind": "coins", "count": 1, "anchors": [{"side": 1}, {"at": 3}]})", "levels/test.json: pathRows[0].anchors[0].at"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        std::vector<std::string> problems;
        Parse(Level(r.row, 1), problems);
        ASSERT_FALSE(problems.empty());
        // rfind from position 0 can match only at the start, so this asks whether the first
        // problem begins with the expected text. Later problems are not looked at.
        EXPECT_EQ(problems.front().rfind(r.problem, 0), 0u) << problems.front();
    }
    std::vector<std::string> problems;
    Parse(Level(R"({"kind": "coins", "count": 2, "anchors": [{"at": 1}, {"at": 5}]})", 1), problems);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("cointAmount"), std::string::npos) << "2 coins placed, 1 said";
}

TEST(PathRowTest, ItemsFollowASmoothCurveThroughTheAnchors) {
    engine::Runtime rt;
    std::vector<std::string> problems;
    const LevelFile level =
        Parse(Level(R"({"kind": "coins", "count": 5, "anchors": [{"at": 20, "side": 3}, {"at": 40, "side": -3}, {"at": 60, "side": 3}]})", 10),
              problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    const TrackPath path(level);
    auto* parent = engine::GameObject::Create("Level");
    const auto places = LayPathRows(level.pathRows, PathRowKind::Coins, path, &parent->transform());
    ASSERT_EQ(places.size(), 10u);
    EXPECT_TRUE(LayPathRows(level.pathRows, PathRowKind::Cones, path, &parent->transform()).empty());
    // Along a straight track heading -z: the side is x. The coins swing from +3 through 0 to -3 and
    // back, never beyond the anchors' sides (no sag, no overshoot), and move on steadily.
    float lastZ = 1e9f;
    for (const auto& p : places) {
        EXPECT_LE(std::abs(p.position.x), 3.0f + 1e-3f);
        EXPECT_NEAR(p.position.y, path.At(20).position.y, 1e-3f) << "at the road's height";
        // Strictly less: an item laid twice on the anchor where the two segments meet would fail
        // here.
        EXPECT_LT(p.position.z, lastZ);
        lastZ = p.position.z;
    }
    EXPECT_GT(places[0].position.x, 1.0f);
    // Places 0 to 4 belong to the first segment and 5 to 9 to the second, so this is the last coin
    // before the turn back.
    EXPECT_LT(places[4].position.x, -1.0f);
    EXPECT_GT(places[9].position.x, 1.0f);
    // The coin midway between the first two anchors turns toward the far side.
    EXPECT_GT(places[2].yaw, -90.0f);
    EXPECT_LT(places[2].yaw, -5.0f);
    auto* row = parent->transform().Find("Path Row 0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->childCount(), 3) << "its anchors, kept for inspection";
}

}  // namespace
