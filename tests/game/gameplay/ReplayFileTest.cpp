// The replay file: what is recorded comes back bit for bit (the inputs, the poses on their grid,
// the start step), a file of the old text format still reads, a damaged file or one from another
// game version is refused with a message that says which, and a run is kept small.
#include "engine/platform/Paths.h"
#include "game/gameplay/Replay.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace starlap;

namespace {

// Builds small known runs and sends them through the replay's two written forms, then damages
// those forms and checks the refusals. Sample gives a four-step run of inputs, and WithPoses
// stretches it and adds a pose per step. Text writes format 1 and Bytes the packed format 2; Parse
// reads both, compares the game version with the one it is handed, and throws ReplayError when it
// refuses. Apply plays a run back through a cursor and a held input that the caller keeps from one
// step to the next. Save and Load take the same run through the disk.
Replay Sample() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.level = 4;
    r.car = 2;
    r.Record(0, {0.0f, 0.0f, 0.0f, false});
    // A third of 0.1 has no short decimal form, so a value rounded on its way through the file
    // would no longer compare equal.
    r.Record(1, {1.1f, 0.1f / 3.0f, 0.0f, false});
    r.Record(2, {1.1f, 0.1f / 3.0f, 0.0f, false});                       // nothing changed
    // nextafter gives the float directly above 0.25: losing the last bit would turn it back into
    // 0.25 and fail the comparison.
    r.Record(3, {-1.1f, -std::nextafter(0.25f, 1.0f), 0.5f, true});      // every input at once
    r.end = {"finish", 23.500347f, 7, {64.6f, -0.0003f, -177.3f}};
    return r;
}

// A car driving a wavy line with a bump and a spin, its pose kept after every step.
Replay WithPoses(int steps) {
    Replay r = Sample();
    // Sample left this at 4; it has to match the number of poses recorded below. The input changes
    // still end at step 3, and the last input holds from there.
    r.steps = steps;
    r.startStep = 3;
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        // At 0.02 s a step the car covers 0.18 m forward per step. The bump lasts from step 101 to
        // 109, so a short run such as WithPoses(10) has neither it nor the spin.
        const glm::vec3 at{3.0f * std::sin(t), i > 100 && i < 110 ? 0.3f : 0.0f, -9.0f * t};
        // From step 150 to 151 the heading jumps by about 3 radians, just short of a half turn.
        // The dot product of the two rotations is then near 0.07: still positive, but only if the
        // sign was chosen well.
        const glm::quat turn = glm::angleAxis(0.4f * std::sin(t) + (i > 150 ? 3.0f : 0.0f), glm::vec3(0, 1, 0));
        // q and -q alike: the kept rotation stays close to the one before.
        r.RecordPose(i, at, i % 2 ? -turn : turn);
    }
    return r;
}

TEST(ReplayFile, PosesComeBackExactlyAsKeptAndCloseToTheCar) {
    const Replay r = WithPoses(400);
    ASSERT_EQ(r.poses.size(), 400u);
    EXPECT_TRUE(r.HasPoses());
    const std::string bytes = r.Bytes();
    ASSERT_EQ(bytes.rfind("starlap-replay 2\n", 0), 0u) << "a look at the file says what it is";
    const Replay back = Replay::Parse(bytes, "1.2.3");
    EXPECT_EQ(back.startStep, 3);
    EXPECT_EQ(back.end, r.end);
    EXPECT_EQ(back.changes.size(), r.changes.size());
    // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(back.poses.size(), r.poses.size());
    for (std::size_t i = 0; i < r.poses.size(); ++i) {
        // Comparing the raw bytes is stricter than ==, which takes 0 and -0 for equal.
        ASSERT_EQ(std::memcmp(&back.poses[i], &r.poses[i], sizeof(RunPose)), 0) << "pose " << i << " bit for bit";
        const float t = static_cast<float>(i) * 0.02f;
        // Rounding to the nearest grid point moves a coordinate by at most half a grid step.
        EXPECT_NEAR(back.poses[i].position.x, 3.0f * std::sin(t), 0.5f / PoseGrid::kPerMetre);
        if (i > 0) {
            EXPECT_GT(glm::dot(back.poses[i].rotation, back.poses[i - 1].rotation), 0.0f) << "no sign flip at " << i;
        }
    }
    // A rotation rounded to a grid is no longer exactly of length 1, and the angle below needs
    // unit quaternions. Step 200 is at t = 4 and after the spin, hence the 4.0 and the 3.0 in the
    // next line.
    const glm::quat kept = glm::normalize(back.poses[200].rotation);
    const glm::quat car = glm::angleAxis(0.4f * std::sin(4.0f) + 3.0f, glm::vec3(0, 1, 0));
    // The angle between two rotations is twice the arc cosine of their dot product. abs treats q
    // and -q as the same rotation, and min keeps a product rounded to just above 1 from giving
    // NaN.
    const double apart = 2.0 * std::acos(std::min(1.0, static_cast<double>(std::abs(glm::dot(kept, car)))));
    EXPECT_LT(apart, glm::radians(0.02)) << "within two hundredths of a degree";
    StepInput held;
    std::size_t cursor = 0;
    // Jumping straight to step 3 with a fresh cursor takes in the changes of the steps before it
    // as well.
    back.Apply(3, cursor, held);
    EXPECT_EQ(held, (StepInput{-1.1f, -std::nextafter(0.25f, 1.0f), 0.5f, true}));
}

TEST(ReplayFile, TheOldTextFormatStillReadsWithoutPoses) {
    const Replay r = WithPoses(10);
    const std::string text = r.Text();
    ASSERT_EQ(text.rfind("starlap-replay 1\n", 0), 0u);
    const Replay back = Replay::Parse(text, "1.2.3");
    EXPECT_EQ(back.end, r.end);
    EXPECT_EQ(back.changes.size(), r.changes.size());
    EXPECT_TRUE(back.poses.empty());
    // The text form carries the inputs and the end but no start step, so the 3 set in WithPoses
    // comes back as -1.
    EXPECT_EQ(back.startStep, -1);
    EXPECT_FALSE(back.HasPoses()) << "it plays back, but drives no ghost";
}

TEST(ReplayFile, ADamagedPackedFileIsRefusedSayingHow) {
    const std::string good = WithPoses(300).Bytes();
    struct Row {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string flipped = good;
    // The packed data runs to the end of the file, so this bit lies inside what the checksum
    // covers.
    flipped[good.size() - 7] ^= 0x10;
    std::string lying = good;  // the header's sizes no longer match the contents
    // The first byte after the opening line is the low byte of the packed size. Flipping its
    // lowest bit makes an even size one too large and an odd one too small, so the row expects
    // just "damaged" and not a particular reason.
    lying[std::string("starlap-replay 2\n").size()] ^= 0x01;
    // The opening line is 17 bytes long, so cutting at 20 leaves 3 of the 12 header bytes that
    // follow it.
    const Row rows[] = {
        {"cut short", good.substr(0, good.size() - 40), "damaged: cut short"},
        {"cut in the header", good.substr(0, 20), "damaged: cut short"},
        {"one byte changed", flipped, "damaged: the checksum does not match"},
        {"bytes after it", good + "junk", "damaged: more bytes than the contents announce"},
        {"sizes that lie", lying, "damaged"},
        {"another game version", good, "recorded by starlap 1.2.3; this is starlap 2.0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Replay::Parse(row.bytes, std::string(row.name) == std::string("another game version") ? "2.0.0" : "1.2.3");
            // Reached only when Parse returns, which means the file was taken.
            ADD_FAILURE() << "accepted";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// Contents behind a sound checksum can still hold numbers no game wrote: a change or a pose so
// far off that adding it up would overflow is refused as damage.
TEST(ReplayFile, NumbersTooLargeBehindASoundChecksumAreRefused) {
    // Seven bits per byte, the lowest first, with the top bit set while more follow: 300 becomes
    // 0xAC 0x02.
    auto varint = [](std::string& out, std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    };
    auto wrapped = [](const std::string& body) {
        // compressBound gives room for the worst case; compress2 then writes the true length back
        // into size, and the resize below drops the unused tail.
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_BEST_SPEED);
        packed.resize(size);
        std::string file = "starlap-replay 2\n";
        // The header holds the packed size, the plain size and the checksum, four bytes each, low
        // byte first. The checksum is taken over the packed bytes, not the plain ones.
        for (std::uint32_t v : {static_cast<std::uint32_t>(packed.size()), static_cast<std::uint32_t>(body.size()),
                                static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(packed.data()),
                                                                 static_cast<uInt>(packed.size())))}) {
            for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
        return file + packed;
    };
    // The fields up to the input changes: version "1", level 0, car 0, 2 steps, start step 0,
    // a finish, then the time, the coins and the end position.
    auto head = [&] {
        std::string b;
        varint(b, 1);
        b += "1";
        for (std::uint64_t v : {0u, 0u, 2u, 1u, 1u}) varint(b, v);
        b.append(4, '\0');
        varint(b, 0);
        b.append(12, '\0');
        return b;
    };
    const std::uint64_t huge = 0x7FFFFFFFFFFFFFF0ull;  // zigzag: far beyond any value or pose
    std::string change = head();
    // One change is announced, and the body ends right after its value, so the value must be
    // refused before anything further is read.
    for (std::uint64_t v : {std::uint64_t{1}, std::uint64_t{0}, std::uint64_t{0}, huge}) varint(change, v);
    std::string pose = head();
    varint(pose, 0);  // no changes
    varint(pose, 2);  // two poses, their first coordinate far off
    varint(pose, huge);
    // A zero byte is a complete varint, so the body has its full length and cannot be refused as
    // cut short instead.
    pose.append(13, '\0');  // the rest of the two poses' fourteen numbers
    struct Row {
        const char* name;
        std::string body;
        const char* message;
    };
    for (const Row& row : {Row{"a change", change, "damaged: a change's value is out of range"},
                           Row{"a pose", pose, "damaged: a pose is out of range"}}) {
        SCOPED_TRACE(row.name);
        try {
            // An empty expected version lets the "1" in the body pass, so that reading gets as far
            // as the contents.
            Replay::Parse(wrapped(row.body), "");
            ADD_FAILURE() << "accepted";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// The shipped reference runs are real drives with the bot's steering changing every step: each
// keeps to 16 KB for a minute of driving (one of 60 s in 16 KB or less), poses included.
TEST(ReplayFile, AMinuteOfDrivingKeepsTo16KB) {
    namespace fs = std::filesystem;
    int read = 0;
    for (const auto& e : fs::directory_iterator(engine::Paths::AssetRoot() / "replays")) {
        if (e.path().extension() != ".replay") continue;
        SCOPED_TRACE(e.path().filename().string());
        const Replay r = Replay::Load(e.path(), "");
        if (!r.HasPoses()) continue;  // a run of the old format: its size is not this format's
        ++read;
        // A minute is 3000 steps of 0.02 s. A run of 1500 steps in 8 KB would come to exactly 16
        // KB a minute.
        const double perMinute = static_cast<double>(fs::file_size(e.path())) * 3000.0 / r.steps;
        EXPECT_LE(perMinute, 16.0 * 1024.0) << r.steps << " steps in " << fs::file_size(e.path()) << " bytes";
    }
    // Without this the test would pass with nothing measured if no run had poses.
    EXPECT_GT(read, 0);
}

TEST(ReplayFile, RecordsOnlyChangesAndPlaysBackEveryStepExactly) {
    const Replay r = Sample();
    EXPECT_EQ(r.steps, 4);
    // Step 0 writes all four inputs although they are zero, step 1 the two that differ, step 2
    // none and step 3 all four. Step 2 still counts in steps.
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
        // held must survive from one round to the next: step 2 has no changes, so its input is
        // what step 1 left there.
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
    // The sum covers everything before its own line, so the body is cut at the last "check ".
    const std::string body = good.substr(0, good.rfind("check "));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = body;
        // Changes the first match only, in a fresh copy. The searched text must occur in the body,
        // or replace throws out_of_range.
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
    // Turns the level's digit into a 5 and leaves the old checksum line in place.
    flipped[good.find("level 4") + 6] = '5';
    const Row rows[] = {
        {"cut short", good.substr(0, good.size() / 2), "1.2.3", "checksum line is missing"},
        {"one byte changed", flipped, "1.2.3", "checksum does not match"},
        {"not a replay", "hello\n", "1.2.3", "not a replay file"},
        {"another game version", good, "1.3.0", "recorded by starlap 1.2.3; this is starlap 1.3.0"},
        {"another format", replaced("starlap-replay 1", "starlap-replay 9"), "1.2.3", "replay format 9, this game reads formats 1 and 2"},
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
    // Neither the test folder nor "nested" exists at this point, so Save has to create both.
    Sample().Save(file);
    EXPECT_EQ(Replay::Load(file, "1.2.3").end, Sample().end);
    // The temporary stream closes at the end of this statement, so the junk is on disk before Load
    // reads the file.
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
    // The process id keeps two test runs at the same time out of each other's folder.
    const auto dir = fs::temp_directory_path() / ("starlap-replay-target-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "old.replay") << "an older run";
    // Opening a pipe for writing normally blocks until a reader comes, so Save has to look at the
    // target's kind before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The link leads to a regular file, so a check that followed links would let it through.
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
        // symlink_status looks at the link itself, and reports a new path as not found instead of
        // throwing.
        const auto kindBefore = fs::symlink_status(c.target).type();
        try {
            Sample().Save(c.target);
            EXPECT_TRUE(c.refused.empty()) << "written";
            // If this Load threw, the handler below would compare its message with the empty
            // refused text and fail.
            EXPECT_EQ(Replay::Load(c.target, "1.2.3").end, Sample().end);
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.what(), c.refused);
            EXPECT_EQ(fs::symlink_status(c.target).type(), kindBefore) << "left as it was";
        }
    }
    int leftovers = 0;
    // Searches the whole tree after all the cases, so it covers the refused saves as well as the
    // written ones.
    for (const auto& e : fs::recursive_directory_iterator(dir)) leftovers += e.path().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(leftovers, 0) << "no temporary file is left behind";
    fs::remove_all(dir);
}

}  // namespace
