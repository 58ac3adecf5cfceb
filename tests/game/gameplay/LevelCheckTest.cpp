// The level checker: a small sound level passes, and each kind of broken level (file, layout,
// record, reference run) is reported with a message naming the problem.
#include "engine/core/Runtime.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace starlap;
namespace fs = std::filesystem;

namespace {

// A sound level of about 147 m: 60 m straight, a quarter circle of radius 30 (47.1 m) and 40 m
// straight, with coins at 30, 34 and 38 m. The broken levels are made by replacing exact pieces of
// this text, so its spacing and wording matter.
const char* const kLevel = R"({
  "title": "Check Me",
  "cointAmount": 3,
  "track": [{"straight": 60}, {"curve": 90, "radius": 30}, {"straight": 40}],
  "coins": [{"at": 30, "count": 3, "every": 4}]
})";
// The level in level2.json uses entry 1, the file's number less one. Entry 0 is there to hold its
// place.
const char* const kRecords = R"([{"bestTime": 0, "coin": 0, "bonus": 0, "success": 0, "time3Star": 0, "time2Star": 0},
  {"bestTime": 20, "coin": 3, "bonus": 100, "success": 90, "time3Star": 22, "time2Star": 30}])";

// A throwaway directory laid out like the game's data, holding good records and a good reference
// run. A test breaks one part and then calls Check, which writes the level last and reads
// everything from disk.
struct Tree {
    engine::Runtime rt;  // path rows are laid out as objects
    fs::path root;
    Tree() {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for trees within one process.
        static int made = 0;
        root = fs::temp_directory_path() /
               ("starlap-level-check-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(root);
        for (const char* d : {"levels", "config", "replays"}) fs::create_directories(root / d);
        Write("config/levels.json", kRecords);
        // The run behind the sound case: it finishes in 19.5 s with all 3 coins, and its version
        // is the same string that Check passes on.
        Replay r;
        r.gameVersion = "test";
        r.steps = 10;
        r.end = {"finish", 19.5f, 3, {0, 0, 0}};
        r.Save(root / "replays" / "level2.replay");
    }
    ~Tree() {
        // With an error code, remove_all reports a failed delete instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the checker opens the file.
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
    LevelReport Check(const std::string& level) const {
        Write("levels/level2.json", level);
        return CheckLevel(root / "levels" / "level2.json", "test");
    }
};

// Changes the first match only. If `from` is not found, replace throws std::out_of_range, so a row
// that no longer fits the base text fails loudly instead of testing a sound level.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string Joined(const LevelReport& r) {
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    return all;
}

TEST(LevelCheck, ASoundLevelHasNoProblemsAndItsFiguresAreRead) {
    Tree t;
    const LevelReport r = t.Check(kLevel);
    EXPECT_TRUE(r.problems.empty()) << Joined(r);
    // The number counts from 0 while files start at 2, hence 1 for level2.json.
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.title, "Check Me");
    EXPECT_EQ(r.coins, 3);
    EXPECT_EQ(r.time3Star, 22.0f);
    EXPECT_EQ(r.time2Star, 30.0f);
    EXPECT_EQ(r.referenceTime, 19.5f);
}

TEST(LevelCheck, EachBrokenLevelIsReportedByName) {
    struct Row {
        const char* name;
        std::string level;
        std::string records;
        std::string replayEnd;  // empty: the sound reference run; "gone": none
        // Needs to appear somewhere in the joined problems; a broken level may well raise others
        // beside it.
        const char* message;
    };
    const std::string level = kLevel, records = kRecords;
    // Each row breaks one thing and leaves the other inputs sound. In the gap row, for example,
    // the road is missing from 127.1 m to 147.1 m, and the finish, left at its default place, has
    // no road under it.
    const Row rows[] = {
        {"not JSON", "{\"title\": ", records, "", "level2.json"},
        {"unknown field", Replaced(level, "\"title\"", "\"titel\": 1, \"title\""), records, "", "titel: unknown field"},
        {"unknown field in a piece", Replaced(level, "{\"straight\": 40}", "{\"straight\": 40, \"rials\": \"none\"}"), records, "",
         "track[2].rials: unknown field"},
        {"coins against cointAmount", Replaced(level, "\"cointAmount\": 3", "\"cointAmount\": 4"), records, "",
         "cointAmount: says 4 but the coin rows place 3"},
        {"start off the track", Replaced(level, "\"title\"", "\"startAt\": -5, \"title\""), records, "", "no \"Start\" trigger"},
        {"finish beyond the end", Replaced(level, "\"title\"", "\"finishAt\": 500, \"title\""), records, "",
         "finishAt: lies beyond the track's end"},
        {"finish over a gap", Replaced(level, "{\"straight\": 40}", "{\"straight\": 20}, {\"gap\": 20}, {\"straight\": 8}"),
         records, "", "no \"Finish\" trigger on the road"},
        {"finish off the route", Replaced(level, "{\"straight\": 40}", "{\"straight\": 40, \"bot\": {\"side\": 30}}"), records,
         "", "the finish is not reachable along the route"},
        {"coin off the road", Replaced(level, "\"every\": 4}", "\"every\": 4, \"side\": 8}"), records, "",
         "coins[0] coin 1 at 30.0 m along the track is outside the route's corridor"},
        {"coin too high", Replaced(level, "\"every\": 4}", "\"every\": 4, \"up\": 9}"), records, "",
         "is outside the route's corridor"},
        {"no record", level, Replaced(records, R"(,
  {"bestTime": 20, "coin": 3, "bonus": 100, "success": 90, "time3Star": 22, "time2Star": 30})", ""), "",
         "no level record: config/levels.json has no entry 1"},
        {"record field missing", level, Replaced(records, "\"bonus\": 100, ", ""), "", "'bonus' missing"},
        {"stars out of order", level, Replaced(records, "\"time3Star\": 22", "\"time3Star\": 31"), "",
         "star limits out of order: time3Star 31.0 s must be above 0 and at most time2Star 30.0 s"},
        {"no reference run", level, records, "gone", "no reference replay (replays/level2.replay)"},
        {"reference run crashes", level, records, "crash", "the reference replay does not finish (it ends: crash)"},
        {"reference run of another car", level, Replaced(records, "\"time2Star\": 30}", "\"time2Star\": 30, \"referenceCar\": 2}"), "",
         "the reference replay drives car 0, the record's referenceCar is 2"},
        {"reference run short of a split", level, records, "short", "the reference run does not go through split point 2 (at 72.1 m)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tree for each row, so a changed record or a removed replay does not carry over to
        // the next.
        Tree t;
        t.Write("config/levels.json", row.records);
        if (row.replayEnd == "gone") fs::remove(t.root / "replays" / "level2.replay");
        if (row.replayEnd == "crash") {
            Replay r;
            r.gameVersion = "test";
            r.end = {"crash", 4.0f, 0, {0, 0, 0}};
            r.Save(t.root / "replays" / "level2.replay");
        }
        if (row.replayEnd == "short") {  // driven straight on at 10 m/s, it never reaches the bend's split
            Replay r;
            r.gameVersion = "test";
            r.steps = 300;
            r.startStep = 45;
            // The end is the same as in the sound run, so the run still counts as finished and
            // only its path can be at fault.
            r.end = {"finish", 19.5f, 3, {0, 0, 0}};
            // Each step moves 0.2 m, so the last of the 300 poses is at 59.8 m, just short of the
            // 60 m straight's end and well before the split at 72.1 m.
            for (int i = 0; i < r.steps; ++i) r.RecordPose(i, {0.0f, 0.5f, -0.2f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0));
            r.Save(t.root / "replays" / "level2.replay");
        }
        const LevelReport r = t.Check(row.level);
        EXPECT_NE(Joined(r).find(row.message), std::string::npos) << Joined(r);
    }
}

TEST(LevelCheck, ShippedLevelsAreFoundInNumberOrderUpToTheFirstGap) {
    Tree t;
    // Level 4 is missing, so the search stops after level 3 and level 5 is left out although its
    // file exists.
    for (const char* f : {"level2.json", "level3.json", "level5.json"}) t.Write(std::string("levels/") + f, kLevel);
    const auto files = ShippedLevelFiles(t.root);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].filename(), "level3.json");
}

}  // namespace
