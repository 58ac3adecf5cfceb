// Split points and split times: where a level splits (its own points or its quarters, and what a
// level file may not name), when a car has gone through a gate, the times a recorded run's poses
// give back, and how a gap reads.
#include "game/core/DataReader.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/RunSplits.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

LevelFile Read(const std::string& text, std::vector<std::string>* problems = nullptr) {
    DataReader r = DataReader::FromText("levels/test.json", text);
    LevelFile level = LevelFile::Parse(r);
    if (problems) *problems = r.problems();
    return level;
}

TEST(SplitTimes, ALevelSplitsAtItsQuartersUnlessItNamesItsOwnPoints) {
    // 200 m of road: the start line at 9 m, the finish 12 m before the end, at 188 m.
    const LevelFile plain = Read(R"({"cointAmount": 0, "track": [{"straight": 200}]})");
    EXPECT_EQ(plain.SplitPoints(), (std::vector<float>{9.0f + 179.0f / 4, 9.0f + 179.0f / 2, 9.0f + 179.0f * 3 / 4}));
    std::vector<std::string> problems;
    const LevelFile own = Read(R"({"cointAmount": 0, "track": [{"straight": 200}], "splits": [40, 150]})", &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(own.SplitPoints(), (std::vector<float>{40.0f, 150.0f}));
}

TEST(SplitTimes, SplitPointsOffTheWayBetweenTheLinesAreRefused) {
    const std::string head = R"({"cointAmount": 0, "track": [{"straight": 200}], "splits": )";
    struct Row {
        const char* splits;
        const char* problem;
    };
    const Row rows[] = {
        {"[12]", "levels/test.json: splits[0]: 12 m: must lie at least 5 m after the start line at 9 m"},
        {"[100, 102]", "levels/test.json: splits[1]: 102 m: must lie at least 5 m after the split point before it"},
        {"[100, 60]", "levels/test.json: splits[1]: 60 m: must lie at least 5 m after the split point before it"},
        {"[185]", "levels/test.json: splits[0]: 185 m: must lie at least 5 m before the finish line at 188 m"},
        {"[40, \"far\"]", "levels/test.json: splits[1]: expected metres along the track, found \"far\""},
        {"40", "levels/test.json: splits: expected a list"},
        {"[20, 40, 60, 80, 100, 120, 140, 160]", "levels/test.json: splits: 8 entries, more split points than the 7 a level may have; not read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.splits);
        std::vector<std::string> problems;
        Read(head + row.splits + "}", &problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().substr(0, std::string(row.problem).size()), row.problem);
    }
}

TEST(SplitTimes, AGateIsPassedThroughTheRoadNotBesideOverOrUnderIt) {
    // A gate at the origin across a road 9 m wide running toward -z.
    const SplitGate gate{100.0f, {0, 0, 0}, {0, 0, -1}, 4.5f};
    struct Row {
        const char* what;
        glm::vec3 from, to;
        bool passed;
    };
    const Row rows[] = {
        {"along the middle", {0, 0.5f, 0.3f}, {0, 0.5f, -0.1f}, true},
        {"onto the gate's plane", {1, 0.5f, 0.2f}, {1, 0.5f, 0.0f}, true},
        {"still before it", {0, 0.5f, 0.5f}, {0, 0.5f, 0.1f}, false},
        {"already past it", {0, 0.5f, -0.1f}, {0, 0.5f, -0.5f}, false},
        {"backwards", {0, 0.5f, -0.2f}, {0, 0.5f, 0.2f}, false},
        {"over the road's edge", {6.9f, 0.5f, 0.2f}, {6.9f, 0.5f, -0.2f}, true},
        {"beside the road", {7.1f, 0.5f, 0.2f}, {7.1f, 0.5f, -0.2f}, false},
        {"in the air off a kicker", {0, 7.5f, 0.2f}, {0, 7.9f, -0.2f}, true},
        {"a spiral's turn above", {0, 9.0f, 0.2f}, {0, 9.0f, -0.2f}, false},
        {"a spiral's turn below", {0, -4.0f, 0.2f}, {0, -4.0f, -0.2f}, false},
        {"cut across at an angle", {-3, 0.5f, 1.0f}, {3, 0.5f, -1.0f}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(gate.Crossed(row.from, row.to), row.passed);
    }
}

// A car at 10 m/s straight down -z from z = 0: the first 50 steps before the start line at
// step 50, its finish in the last step.
Replay Straight(int steps, int startStep) {
    Replay r;
    r.steps = steps;
    r.startStep = startStep;
    r.end.result = "finish";
    for (int i = 0; i < steps; ++i) r.RecordPose(i, {0.0f, 0.4f, -0.2f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0));
    return r;
}

TEST(SplitTimes, ARecordedRunsPosesGiveItsClockAtEachGateItWentThrough) {
    const std::vector<SplitGate> gates = {{0, {0, 0, -20.05f}, {0, 0, -1}, 4.5f}, {0, {0, 0, -40.05f}, {0, 0, -1}, 4.5f},
                                          {0, {0, 0, -90.0f}, {0, 0, -1}, 4.5f}};
    // At step 101 the car stands at -20.2 m, past the first gate: 51 steps on the clock.
    EXPECT_EQ(SplitSteps(Straight(300, 50), gates), (std::vector<int>{51, 151}))
        << "the third gate lies past the finish (step 299 at -59.8 m)";
    // The finish's own step is not looked at: the run saw its end there.
    EXPECT_EQ(SplitSteps(Straight(202, 50), gates), (std::vector<int>{51}));
    EXPECT_EQ(SplitSteps(Straight(203, 50), gates), (std::vector<int>{51, 151}));
    Replay old = Straight(300, 50);
    old.poses.clear();
    EXPECT_TRUE(SplitSteps(old, gates).empty()) << "a run of the old format has no split times";
}

TEST(SplitTimes, AGapReadsSignedInHundredthsWithoutItsColour) {
    struct Row {
        int steps;
        const char* text;
    };
    for (Row r : {Row{-21, "-0.42"}, Row{16, "+0.32"}, Row{0, "\u00b10.00"}, Row{-150, "-3.00"}, Row{3001, "+60.02"}}) {
        EXPECT_EQ(SplitGapText(r.steps, 0.02f), r.text) << r.steps;
    }
}

}  // namespace
