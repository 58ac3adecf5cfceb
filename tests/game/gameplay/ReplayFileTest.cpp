// The replay file: what is recorded comes back bit for bit, and a damaged file or one from
// another game version is refused with a message that says which.
#include "game/gameplay/Replay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

TEST(ReplayFile, SaveWritesOnlyToARegularFileOrANewPathAndReplacesNothingElse) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("starlap-replay-target-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "old.replay") << "an older run";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "old.replay", dir / "link");
    struct Case {
        const char* what;
        fs::path target;
        std::string refused;  // empty: written
    };
    const Case cases[] = {
        {"a new path", dir / "new.replay", ""},
        {"a new path in a new folder", dir / "runs" / "a.replay", ""},
        {"a regular file", dir / "old.replay", ""},
        {"a folder", dir / "folder", "'" + (dir / "folder").string() + "' is a folder: a replay is written only to a regular file or a new path; nothing written"},
        {"a named pipe", dir / "pipe", "'" + (dir / "pipe").string() + "' is a named pipe (FIFO): a replay is written only to a regular file or a new path; nothing written"},
        {"a link", dir / "link", "'" + (dir / "link").string() + "' is a symbolic link: a replay is written only to a regular file or a new path; nothing written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto kindBefore = fs::symlink_status(c.target).type();
        try {
            Sample().Save(c.target);
            EXPECT_TRUE(c.refused.empty()) << "written";
            EXPECT_EQ(Replay::Load(c.target, "1.2.3").end, Sample().end);
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.what(), c.refused);
            EXPECT_EQ(fs::symlink_status(c.target).type(), kindBefore) << "left as it was";
        }
    }
    int leftovers = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) leftovers += e.path().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(leftovers, 0) << "no temporary file is left behind";
    fs::remove_all(dir);
}

}  // namespace
