// The replay file: what is recorded comes back bit for bit, and a damaged file or one from
// another game version is refused with a message that says which.
#include "game/gameplay/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace starlap;

namespace {

Replay Sample() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.level = 4;
    r.car = 2;
    r.Record(0, {0.0f, 0.0f, 0.0f, false});
    r.Record(1, {1.1f, 0.1f / 3.0f, 0.0f, false});
    r.Record(2, {1.1f, 0.1f / 3.0f, 0.0f, false});                       // nothing changed
    r.Record(3, {-1.1f, -std::nextafter(0.25f, 1.0f), 0.5f, true});      // every input at once
    r.end = {"finish", 23.500347f, 7, {64.6f, -0.0003f, -177.3f}};
    return r;
}

TEST(ReplayFile, RecordsOnlyChangesAndPlaysBackEveryStepExactly) {
    const Replay r = Sample();
    EXPECT_EQ(r.steps, 4);
    EXPECT_EQ(r.changes.size(), 4u + 2u + 4u);
    const Replay back = Replay::Parse(r.Text(), "1.2.3");
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.car, 2);
    EXPECT_EQ(back.steps, 4);
    EXPECT_EQ(back.end, r.end);
    const StepInput want[] = {{0.0f, 0.0f, 0.0f, false},
                              {1.1f, 0.1f / 3.0f, 0.0f, false},
                              {1.1f, 0.1f / 3.0f, 0.0f, false},
                              {-1.1f, -std::nextafter(0.25f, 1.0f), 0.5f, true}};
    StepInput held;
    std::size_t cursor = 0;
    for (int step = 0; step < 4; ++step) {
        back.Apply(step, cursor, held);
        EXPECT_EQ(held, want[step]) << "step " << step;
    }
}

TEST(ReplayFile, RefusesDamagedFilesAndOtherVersions) {
    const std::string good = Sample().Text();
    auto withChecksum = [](std::string body) {
        // A file edited by hand and re-summed: the fields themselves must be checked too.
        std::uint32_t h = 2166136261u;
        for (unsigned char c : body) {
            h ^= c;
            h *= 16777619u;
        }
        char sum[32];
        std::snprintf(sum, sizeof sum, "check %08x\n", h);
        return body + sum;
    };
    const std::string body = good.substr(0, good.rfind("check "));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = body;
        b.replace(b.find(from), from.size(), to);
        return withChecksum(b);
    };
    struct Row {
        const char* name;
        std::string text;
        std::string version;
        const char* message;
    };
    std::string flipped = good;
    flipped[good.find("level 4") + 6] = '5';
    const Row rows[] = {
        {"cut short", good.substr(0, good.size() / 2), "1.2.3", "checksum line is missing"},
        {"one byte changed", flipped, "1.2.3", "checksum does not match"},
        {"not a replay", "hello\n", "1.2.3", "not a replay file"},
        {"another game version", good, "1.3.0", "recorded by starlap 1.2.3; this is starlap 1.3.0"},
        {"another format", replaced("starlap-replay 1", "starlap-replay 9"), "1.2.3", "replay format 9"},
        {"unknown input", replaced(" v 0x0p+0", " q 0x0p+0"), "1.2.3", "unknown input 'q'"},
        {"fewer changes", replaced("changes 10", "changes 11"), "1.2.3", "fewer changes than announced"},
        {"not a number", replaced("end finish 0x", "end finish zz"), "1.2.3", "end time is not a number"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Replay::Parse(row.text, row.version);
            ADD_FAILURE() << "accepted";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(Replay::Parse(good, "")) << "an empty expected version accepts any";
}

TEST(ReplayFile, SaveReplacesWholeAndLoadNamesTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "starlap-replay-test";
    std::filesystem::remove_all(dir);
    const auto file = dir / "nested" / BestRunFileName(3, 1);
    EXPECT_EQ(file.filename(), "level5-car1.replay");
    Sample().Save(file);
    EXPECT_EQ(Replay::Load(file, "1.2.3").end, Sample().end);
    std::ofstream(file, std::ios::app) << "junk";
    try {
        Replay::Load(file, "1.2.3");
        ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
