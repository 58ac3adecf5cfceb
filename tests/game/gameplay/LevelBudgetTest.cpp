// The level budget: a file whose totals exceed it is refused while it is read, naming the total
// and the limit, however small the file; the shipped levels sit far inside it.
#include "game/core/DataReader.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace starlap;

namespace {

// Joins n copies of an item with commas and none at the end, as a JSON list needs: an item `x` and
// n = 3 give `x,x,x`, and n = 0 gives an empty string.
std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// Wraps track pieces in a minimal level with no coins promised. `rest` goes in as it stands after
// the track, so it has to be one or more whole JSON fields without a leading comma.
std::string Level(const std::string& track, const std::string& rest = "") {
    return R"({"cointAmount": 0, "track": [)" + track + "]" + (rest.empty() ? "" : ", " + rest) + "}";
}

TEST(LevelBudget, ALevelOverItsTotalsIsRefusedNamingTheTotalAndTheLimit) {
    const std::string road = R"({"straight": 200})";
    struct Row {
        const char* what;
        std::string text;
        std::string problem;
    };
    // The totals follow from the counts. Ten million coins in a path row with three anchors fill
    // two stretches, giving 20,000,000. Two hundred pieces of 5,000 m give 1,000,000 m. In the row
    // where no single total is too high, 10 road pieces, 6,660 rail boxes, 1,000 coins, 2,800
    // pools and 3 more add up to 10,473 colliders, over the 10,000 allowed. The messages are
    // compared whole, so a change of wording or of a limit has to be made here too.
    const Row rows[] = {
        {"one path row of ten million coins (481 bytes)",
         Level(road, R"("pathRows": [{"kind": "coins", "count": 10000000, "anchors": [{"at": 10}, {"at": 50}, {"at": 90}]}])"),
         "levels/test.json: coins: 20000000 coins (the coin path rows' included) in all, more than the 1000 a level may have"},
        {"two hundred pieces of 5 km", Level(Repeat(R"({"straight": 5000})", 200)),
         "levels/test.json: track: 1000000 m of road in all, more than the 10000 m a level may have"},
        {"more pieces than the budget, not even read", Level(Repeat(R"({"straight": 1})", 501)),
         "levels/test.json: track: 501 entries, more pieces than the 500 a level may have; not read"},
        {"a hundred rows of a thousand spikes",
         Level(road, R"("hazards": [)" + Repeat(R"({"spikes": 10, "count": 1000, "every": 0.1})", 100) + "]"),
         "levels/test.json: hazards: 3200000 hazard parts (spikes, plates, pool rims, triggers) in all, more than the 10000 a "
         "level may have"},
        {"one bed of spikes a kilometre square",
         Level(road, R"("hazards": [{"spikes": 10, "length": 1000, "width": 1000}])"),
         "levels/test.json: hazards: 2044042 hazard parts (spikes, plates, pool rims, triggers) in all, more than the 10000 a "
         "level may have"},
        {"two thousand trees", Level(road, R"("props": [)" + Repeat(R"({"tree": 10, "count": 1000, "every": 0.1})", 2) + "]"),
         "levels/test.json: props: 2000 decorations (the cone path rows' included) in all, more than the 1000 a level may have"},
        {"nine bridges of a kilometre", Level(Repeat(R"({"bridge": 1000})", 9)),
         "levels/test.json: track: 10530 rail posts (rail boxes and bridge posts) in all, more than the 8000 a level may have"},
        {"rails, coins and pools that each fit, but not together",
         Level(Repeat(R"({"straight": 999})", 10),
               R"("coins": [{"at": 10, "count": 1000, "every": 0.5}], "hazards": [)" +
                   Repeat(R"({"water": 600, "count": 1000, "every": 0.01, "length": 0.1})", 2) +
                   R"(, {"water": 700, "count": 800, "every": 0.01, "length": 0.1}])"),
         "levels/test.json: 10473 colliders (road, rails, coins, hazards, lines) in all, more than the 10000 a level may have"},
        {"a path row of too many anchors",
         Level(road, R"("pathRows": [{"kind": "cones", "count": 1, "anchors": [)" + Repeat(R"({"at": 1})", 1001) + "]}]"),
         "levels/test.json: pathRows[0].anchors: 1001 entries, more anchors than the 1000 a level may have; not read"},
        {"a road too wide", Level(R"({"straight": 60, "width": 100})"),
         "levels/test.json: track[0].width: expected metres above 0, at most 60"},
        {"a level too wide", R"({"cointAmount": 0, "width": 1e30, "track": [{"straight": 60}]})",
         "levels/test.json: width: expected metres above 0, at most 60"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DataReader r = DataReader::FromText("levels/test.json", row.text);
        // The level returned is of no use here; what counts is what the reader has recorded.
        LevelFile::Parse(r);
        // An assertion and not an expectation, since front() on an empty list is undefined.
        ASSERT_FALSE(r.ok());
        // The budget problem has to come first, ahead of anything else found in the same file.
        EXPECT_EQ(r.problems().front(), row.problem);
    }
}

TEST(LevelBudget, TheLargestLevelItAllowsReadsAndOneMoreCoinIsRefused) {
    // Ten pieces of 999 m with rails (6,660 rail boxes), 1,000 coins and 2,000 small pools: every
    // total at or near its limit, and the file still reads.
    auto text = [](int coins) {
        // cointAmount follows the argument, so the larger file is refused for its total and not
        // for a mismatch with its rows. Above 1000 just one extra coin is added, at 700 m, so the
        // text is right for 1000 and 1001 only.
        return R"({"cointAmount": )" + std::to_string(coins) + R"(, "track": [)" + Repeat(R"({"straight": 999})", 10) +
               R"(], "coins": [{"at": 10, "count": 1000, "every": 0.5})" + (coins > 1000 ? R"(, {"at": 700})" : "") +
               R"(], "hazards": [)" + Repeat(R"({"water": 600, "count": 1000, "every": 0.01, "length": 0.1})", 2) + "]}";
    };
    DataReader fits = DataReader::FromText("levels/test.json", text(1000));
    const LevelFile level = LevelFile::Parse(fits);
    EXPECT_TRUE(fits.ok()) << (fits.problems().empty() ? "" : fits.problems().front());
    const LevelTotals t = LevelTotals::Of(level);
    EXPECT_EQ(t.coins, LevelBudget::kCoins);
    // 10 road pieces, 666 rail boxes for each of them, the coins, the pools and 3 more make 9,673,
    // still under the limit of 10,000.
    EXPECT_EQ(t.colliders, 10 + 6660 + 1000 + 2000 + 3);
    DataReader over = DataReader::FromText("levels/test.json", text(1001));
    LevelFile::Parse(over);
    ASSERT_FALSE(over.ok());
    // Only the start is compared, because the message goes on to name the limit.
    EXPECT_EQ(over.problems().front().rfind("levels/test.json: coins: 1001 coins", 0), 0u) << over.problems().front();
}

TEST(LevelBudget, EveryShippedLevelSitsAtLeastTenTimesInsideEachLimit) {
    using B = LevelBudget;
    // Level files are numbered from 2, so this covers thirty levels.
    for (int n = 2; n <= 31; ++n) {
        SCOPED_TRACE(n);
        DataReader r = DataReader::Open("levels/level" + std::to_string(n) + ".json");
        const LevelTotals t = LevelTotals::Of(LevelFile::Parse(r));
        // Checked before the totals are compared, as those of a level that did not read would
        // prove nothing. The message is evaluated only on failure, when there is a first problem
        // to show.
        ASSERT_TRUE(r.ok()) << r.problems().front();
        // The total is multiplied, not the limit divided, so nothing is lost to rounding: against
        // a limit of 1,000 coins, 100 pass and 101 give 1,010 and fail.
        EXPECT_LE(t.roadMetres * 10, B::kRoadMetres);
        EXPECT_LE(t.pieces * 10, B::kPieces);
        EXPECT_LE(t.coins * 10, B::kCoins);
        EXPECT_LE(t.props * 10, B::kProps);
        EXPECT_LE(t.hazardParts * 10, B::kHazardParts);
        EXPECT_LE(t.railPosts * 10, B::kRailPosts);
        EXPECT_LE(t.anchors * 10, B::kAnchors);
        EXPECT_LE(t.colliders * 10, B::kColliders);
    }
}

}  // namespace
