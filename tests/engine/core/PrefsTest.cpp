// The prefs store: typed values, defaults, durability across reopen and a killed writer.
#include "engine/core/PrefsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the prefs store against real files and checks what the caller reads, what the file holds
// and what the store reports. A value set is readable at once from memory, while the file is
// written behind the caller; Flush or closing the store therefore comes before a look at the file.
// Several tests use SQLite directly to make foreign, locked or half-written files, and others cut
// or overwrite bytes to imitate damage. The helpers generate rows from a number, so carried-over
// values can be compared with the originals. Each test works in a directory named after its
// process and itself.
class PrefsTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("starlap-prefs-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path() const { return (dir / "prefs.db").string(); }
    // Clears the directory first, because a run that died before TearDown may have left files
    // under the same name.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PrefsTest, TypedValuesReadBackAndOtherKindsReadAsTheDefault) {
    PrefsStore s(path());
    s.SetInt("i", -7);
    s.SetFloat("f", 0.1f);
    s.SetString("t", "关卡 ok");
    EXPECT_EQ(s.GetInt("i"), -7);
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetString("t"), "关卡 ok");
    // The key exists but holds text, so reading it as an int gives the default, not a converted
    // value.
    EXPECT_EQ(s.GetInt("t", 42), 42);
    EXPECT_EQ(s.GetString("i", "def"), "def");
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    s.SetString("i", "now text");
    // Setting a key again replaces its kind along with its value.
    EXPECT_EQ(s.Get("i")->kind, PrefKind::Text);
    s.DeleteKey("i");
    EXPECT_FALSE(s.HasKey("i"));
}

TEST_F(PrefsTest, ValuesSurviveReopenAndAreSeenByASecondConnection) {
    {
        PrefsStore s(path());
        s.SetInt("FirstGame", 1);
        // The second store below reads the file while this one is still open, so the value has to
        // be written out first.
        ASSERT_TRUE(s.Flush());
        PrefsStore other(path());
        EXPECT_EQ(other.GetInt("FirstGame"), 1);
    }
    PrefsStore again(path());
    EXPECT_EQ(again.GetInt("FirstGame"), 1);
    ASSERT_EQ(again.List().size(), 1u);
}

TEST_F(PrefsTest, AKilledWriterLeavesTheOldOrTheNewValueNeverATornOne) {
    const std::string big(200000, 'x');
    {
        PrefsStore s(path());
        s.SetString("blob", "old");
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore s(path());
        // The loop has no end, so the child cannot fall through into the rest of the test; only
        // the kill stops it. Each value is a counter followed by the same 200000 characters, large
        // enough to span many pages.
        for (int i = 0;; ++i) s.SetString("blob", std::to_string(i) + big);
    }
    usleep(150000);
    // SIGKILL cannot be caught, so the child runs no destructor and no last flush.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that it can neither write nor hold a lock when the store
    // is opened here.
    waitpid(child, &status, 0);
    PrefsStore s(path());
    std::string v = s.GetString("blob");
    // Either outcome is allowed, depending on how far the child got. A new value must be longer
    // than the fill, because of its leading digits, and must end in the complete fill; a torn one
    // would fail one of the two checks.
    if (v != "old") {
        ASSERT_GT(v.size(), big.size());
        EXPECT_EQ(v.substr(v.size() - big.size()), big);
    }
}

TEST_F(PrefsTest, StaticFrontNeedsAnOpenStore) {
    Prefs::Use(nullptr);
    EXPECT_THROW(Prefs::GetInt("x"), PrefsError);
    // SQLite keeps a database with this name in memory, so no file is involved.
    Prefs::Use(std::make_shared<PrefsStore>(":memory:"));
    Prefs::SetInt("x", 3);
    EXPECT_EQ(Prefs::GetInt("x"), 3);
    // The store behind the static calls is shared by the whole process, so it is detached again at
    // the end.
    Prefs::Use(nullptr);
}

TEST_F(PrefsTest, UnopenablePathIsAClearError) {
    EXPECT_THROW(PrefsStore((dir / "no" / "such" / "dir" / "p.db").string()), PrefsError);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening checks the file before it changes anything; writing never blocks the caller.

namespace {

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the copies the store sets aside, by the mark in their file names.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    }
    return out;
}

// A store of two pages or more with a known record, closed cleanly (everything in the main file).
void MakeStore(const std::string& path) {
    PrefsStore s(path);
    s.SetString("PLAYER_DATA", R"({"gold":1234})");
    s.SetInt("FirstGame", 1);
    // Forty texts of 150 bytes make 6000 bytes, more than one page of 4096 can hold.
    for (int i = 0; i < 40; ++i) s.SetString("pad" + std::to_string(i), std::string(150, 'a' + i % 26));
}

}  // namespace

TEST_F(PrefsTest, AForeignDatabaseIsRefusedUntouchedAndTheMessageNamesTheFile) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO photos VALUES(1,'cat')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Taken before the store sees the file, to prove later that the refusal changed not one byte.
    const std::string before = ReadBytes(path());
    try {
        PrefsStore s(path());
        // Reached only if the constructor did not throw. The try block is used because the message
        // has to be checked as well.
        FAIL() << "a foreign database must be refused";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find(path()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("photos"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(path()), before) << "not even switched to write-ahead logging";
    EXPECT_FALSE(fs::exists(path() + "-wal"));
}

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideWholeAndWhatStillReadsIsCarriedOver) {
    MakeStore(path());
    const std::string good = ReadBytes(path());
    // The random-page case overwrites bytes 4096 to 8191, so the store must have at least two
    // pages.
    ASSERT_GE(good.size(), 8192u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string randomPage = good;
    // The bytes are computed from the position, so they look random but are the same on every run.
    for (std::size_t i = 4096; i < 8192; ++i) randomPage[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::vector<Case> cases = {
        {"cut to 4500 bytes", good.substr(0, 4500)},
        {"cut to 6000 bytes", good.substr(0, 6000)},
        {"cut to 8000 bytes", good.substr(0, 8000)},
        {"one page of random bytes", randomPage},
        {"not a database at all", "these are not the bytes of a database, but they are the player's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, since the check below expects exactly one file set
        // aside.
        for (const auto& f : fs::directory_iterator(dir)) fs::remove(f.path());
        WriteBytes(path(), c.bytes);
        {
            PrefsStore s(path());
            EXPECT_NE(s.notice().find(path()), std::string::npos) << s.notice();
            EXPECT_NE(s.notice().find("damaged"), std::string::npos) << s.notice();
            // The store that replaces the damaged one must take new values and keep them.
            s.SetInt("after", 7);
            EXPECT_TRUE(s.Flush());
        }
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << "the damaged file is kept whole";
        auto check = PrefsStore::Check(path());
        EXPECT_TRUE(check.ok) << check.problem;
        PrefsStore again(path());
        // The damage was dealt with at the first opening, so the second one finds a sound file and
        // has nothing to report.
        EXPECT_TRUE(again.notice().empty()) << "told once: " << again.notice();
        EXPECT_EQ(again.GetInt("after"), 7);
    }
}

TEST_F(PrefsTest, ValuesThatStillReadAreCarriedOverFromADamagedStore) {
    MakeStore(path());
    std::string bytes = ReadBytes(path());
    // With whole pages only, size minus 4096 is the start of the last page. The loop below leaves
    // the first 100 bytes of that page alone and overwrites the rest.
    ASSERT_EQ(bytes.size() % 4096, 0u);
    // Scramble the last page (padding rows); the page holding the record stays sound.
    for (std::size_t i = bytes.size() - 4096 + 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 40503u) >> 7);
    WriteBytes(path(), bytes);
    {
        PrefsStore s(path());
        EXPECT_NE(s.notice().find("carried over"), std::string::npos) << s.notice();
        EXPECT_EQ(s.GetString("PLAYER_DATA"), R"({"gold":1234})");
        EXPECT_EQ(s.GetInt("FirstGame"), 1);
    }
    // The first store is closed by now, so these values can come only from the file.
    PrefsStore again(path());
    EXPECT_EQ(again.GetString("PLAYER_DATA"), R"({"gold":1234})") << "the carried-over values are in the new file";
}

TEST_F(PrefsTest, AFullDiskKeepsValuesInMemoryTellsOnceAndKeepsWhatTheFileHad) {
    {
        PrefsStore s(path());
        s.SetString("PLAYER_DATA", "saved before");
    }
    // The log history is shared, so it is emptied before the messages are counted.
    Log::ClearHistory();
    {
        PrefsOpenOptions small;
        // Three pages of 4096 bytes are 12288 bytes, less than a single one of the 20000-byte
        // values below. This imitates a full disk without filling one.
        small.maxPageCount = 3;
        PrefsStore s(path(), small);
        for (int i = 0; i < 5; ++i) s.SetString("big" + std::to_string(i), std::string(20000, 'x'));
        EXPECT_FALSE(s.Flush());
        EXPECT_NE(s.lastWriteError().find(path()), std::string::npos) << s.lastWriteError();
        s.SetString("PLAYER_DATA", "newer");
        // The short value does not get through either while the large ones are still waiting.
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(s.GetString("PLAYER_DATA"), "newer") << "the game keeps playing with what it has";
        EXPECT_EQ(s.GetString("big4").size(), 20000u);
        int told = 0;
        for (const auto& l : Log::Since(0)) told += l.text.find("cannot write the save file") != std::string::npos;
        // Two flushes failed, but the player is told once.
        EXPECT_EQ(told, 1);
    }
    PrefsStore again(path());
    EXPECT_EQ(again.GetString("PLAYER_DATA"), "saved before") << "a failed write loses nothing the file had";
}

TEST_F(PrefsTest, ALockedStoreNeverBlocksTheCallerAndTheValuesLandOnceItIsFree) {
    PrefsStore s(path());
    s.SetInt("n", 1);
    // The first value has to be in the file before the lock is taken, so that only the later ones
    // are held up.
    ASSERT_TRUE(s.Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // A second connection takes the write lock and keeps it until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 2; i <= 50; ++i) s.SetInt("n", i);  // each returns at once: the writer waits, not the game
    EXPECT_EQ(s.GetInt("n"), 50);
    EXPECT_FALSE(s.Flush()) << "the writer gives up for now while the lock is held";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed flush dropped nothing: the waiting value is written by this one, without being
    // set again.
    EXPECT_TRUE(s.Flush());
    PrefsStore reader(path());
    EXPECT_EQ(reader.GetInt("n"), 50);
}

TEST_F(PrefsTest, AValueTooLargeForTheStoreIsAClearErrorAndBlocksNoLaterWrite) {
    PrefsOpenOptions o;
    // The limit lies between the two values used here: 5000 bytes are refused, 1000 are accepted.
    o.maxValueBytes = 4096;
    PrefsStore s(path(), o);
    try {
        s.SetString("huge", std::string(5000, 'x'));
        FAIL() << "too large a value must be refused";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find("huge"), std::string::npos) << e.what();
    }
    // The refusal comes before the value is kept, so memory does not hold something the file could
    // not take.
    EXPECT_FALSE(s.HasKey("huge"));
    s.SetString("fine", std::string(1000, 'y'));
    EXPECT_TRUE(s.Flush());
}

TEST_F(PrefsTest, TheCheckLooksAtAStoreKilledMidWriteAsTheNextStartWill) {
    // A process killed inside a write leaves the file with a journal that only a writer can roll
    // back (as a kill during the very first start does). The read-only check must not call that
    // damage: the next start rolls it back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    // The first row is committed on its own; the second stays inside an open transaction. In this
    // journal mode the journal file exists only while a transaction is writing, hence the check
    // below.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                     "INSERT INTO prefs VALUES('PLAYER_DATA','{}'); BEGIN; INSERT INTO prefs VALUES('half','written');",
                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(fs::exists(path() + "-journal"));
    const fs::path killed = dir / "killed";
    fs::create_directories(killed);
    // The database and its journal are copied while the transaction is open, which gives the same
    // pair of files a killed process would leave. The rollback afterwards touches only the
    // originals.
    fs::copy_file(path(), killed / "prefs.db");
    fs::copy_file(path() + "-journal", killed / "prefs.db-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto check = PrefsStore::Check((killed / "prefs.db").string());
    EXPECT_TRUE(check.ok) << check.problem;
    // Only the committed row counts; the one from the open transaction must not be listed.
    ASSERT_EQ(check.entries.size(), 1u);
    EXPECT_EQ(check.entries[0].key, "PLAYER_DATA");
    EXPECT_TRUE(fs::exists(killed / "prefs.db-journal")) << "the check changes nothing";
    // Opening for real finishes the rollback, and that is not reported as damage.
    PrefsStore next((killed / "prefs.db").string());
    EXPECT_TRUE(next.notice().empty()) << next.notice();
    EXPECT_EQ(next.GetString("PLAYER_DATA"), "{}");
    EXPECT_FALSE(next.HasKey("half"));
}

// ---------------------------------------------------------------------------------------------
// A damaged store of any size carries over every row a page-level read still finds, not only what
// SQLite reads before the first page it cannot follow.

namespace {

// The value of row i: texts of many sizes (some spanning overflow pages), ints and floats.
PrefEntry RowValue(int i) {
    // The same number always gives the same row, so a test can rebuild the expected value instead
    // of storing it. The remainder by 11 picks the kind: 3 is an int, 7 a float, the others are
    // texts.
    PrefEntry e;
    char key[16];
    // Padding with zeros makes the keys sort in the order of their numbers.
    std::snprintf(key, sizeof key, "k%05d", i);
    e.key = key;
    if (i % 11 == 3) {
        e.kind = PrefKind::Int;
        // The shift takes the number beyond 32 bits and odd rows are negative: row 3 becomes
        // -25769803776, row 14 is positive.
        e.intValue = (i % 2 ? -1 : 1) * (std::int64_t{i} << 33);
    } else if (i % 11 == 7) {
        e.kind = PrefKind::Float;
        e.floatValue = i / 3.0;
    } else {
        e.kind = PrefKind::Text;
        // A text of 9000 bytes cannot fit in one 4096-byte page; the others need 60 to 959. Row 1,
        // for example, needs 97.
        const std::size_t size = i % 13 == 0 ? 9000 : 60 + (i * 37) % 900;
        // Numbered pieces that carry the key show up any mix of rows or pieces out of order. The
        // last piece is kept whole, so the text may run a little past the size.
        for (std::size_t c = 0; e.textValue.size() < size; ++c) e.textValue += e.key + "-" + std::to_string(c) + ";";
    }
    return e;
}

// Leaves out the key, which the callers have already matched. Floats are compared exactly, since a
// carried-over value must not change at all.
bool SameValue(const PrefEntry& a, const PrefEntry& b) {
    return a.kind == b.kind && a.intValue == b.intValue && a.floatValue == b.floatValue && a.textValue == b.textValue;
}

// Rows enough for about `pages` pages of 4 KiB, written and closed cleanly.
std::vector<PrefEntry> MakeStoreOf(const std::string& path, int pages) {
    std::vector<PrefEntry> rows;
    PrefsStore s(path);
    // Looks at the main file, not the log. For 10 pages the bound is 38912 bytes, so a file of
    // whole pages stops the loop at 10 or more. The size grows in jumps at each checkpoint and can
    // go past the target.
    for (int i = 0; std::filesystem::file_size(path) < static_cast<std::uintmax_t>(pages) * 4096 - 2048; ++i) {
        rows.push_back(RowValue(i));
        s.Set(rows.back());
        EXPECT_TRUE(s.Flush());
        // Checkpoint now and then so the main file grows as the log fills.
        if (i % 16 == 15) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // Moves the pages from the log into the main file and empties the log.
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
    return rows;
}

// SQLite's own look-up of each row in a file (read as it is, without its log): the rows it still
// finds by key, walking its tree from the root, are the least a page-level read must carry over.
// (A file shorter than its header says is refused whole unless the schema is writable.)
std::vector<std::string> FoundByLookUp(const std::string& path, const std::vector<PrefEntry>& rows) {
    std::vector<std::string> found;
    sqlite3* db = nullptr;
    // The immutable option makes SQLite treat the file as unchanging, so it takes no lock and the
    // look-up does not disturb the file being tested.
    if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (const auto& r : rows) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) break;
            sqlite3_bind_text(st, 1, r.key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                // The row counts as found only if both its type and its value are right. A row
                // that reads back wrong would otherwise be demanded of the store.
                const bool same = r.kind == PrefKind::Int     ? type == "integer" && sqlite3_column_int64(st, 1) == r.intValue
                                  : r.kind == PrefKind::Float ? type == "real" && sqlite3_column_double(st, 1) == r.floatValue
                                                              : type == "text" && std::string(reinterpret_cast<const char*>(
                                                                                      sqlite3_column_text(st, 1))) == r.textValue;
                if (same) found.push_back(r.key);
            }
            sqlite3_finalize(st);
        }
    }
    // Also needed when opening failed, because SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return found;
}

}  // namespace

TEST_F(PrefsTest, ADamagedStoreOfAnySizeCarriesOverEveryRowAPageLevelReadStillFinds) {
    struct Size {
        int pages;
        std::vector<double> cuts;  // where the file is cut, in pages
    };
    const Size sizes[] = {
        {2, {1.1, 1.5, 1.95}},
        {10, {1.5, 3.0, 5.5, 9.0, 9.9}},
        {100, {2.0, 10.0, 37.3, 50.0, 80.5, 99.0}},
    };
    for (const Size& size : sizes) {
        const fs::path source = dir / ("source-" + std::to_string(size.pages));
        fs::create_directories(source);
        const std::vector<PrefEntry> rows = MakeStoreOf((source / "prefs.db").string(), size.pages);
        const std::string whole = ReadBytes(source / "prefs.db");
        ASSERT_FALSE(fs::exists(source / "prefs.db-wal")) << "closed cleanly: everything is in the main file";
        for (double cut : size.cuts) {
            SCOPED_TRACE(std::to_string(whole.size() / 4096) + " pages cut at page " + std::to_string(cut));
            const fs::path caseDir = dir / ("cut-" + std::to_string(size.pages) + "-" + std::to_string(cut));
            fs::create_directories(caseDir);
            const std::string file = (caseDir / "prefs.db").string();
            // Fractions cut inside a page: 1.5 leaves 6144 bytes, one whole page and half of the
            // next.
            WriteBytes(file, whole.substr(0, static_cast<std::size_t>(cut * 4096)));
            // Has to come before the store is opened, because opening moves the damaged file aside
            // and puts a new one in its place.
            const auto mustFind = FoundByLookUp(file, rows);
            PrefsStore s(file);
            ASSERT_NE(s.notice().find("damaged"), std::string::npos) << s.notice();
            const auto carried = s.List();
            // The number told to the player must agree with what the new store really holds.
            EXPECT_NE(s.notice().find("carried over " + std::to_string(carried.size()) + " value(s)"), std::string::npos)
                << s.notice();
            std::set<std::string> keys;
            for (const auto& e : carried) {
                keys.insert(e.key);
                const auto original = std::find_if(rows.begin(), rows.end(), [&](const PrefEntry& r) { return r.key == e.key; });
                // Guards against leftover bytes being taken for a row.
                ASSERT_NE(original, rows.end()) << "a row that was never written: " << e.key;
                EXPECT_TRUE(SameValue(*original, e)) << e.key << " carried over changed";
            }
            // The look-up sets the lower bound. The store may find more, since it can also read
            // pages that the tree no longer leads to.
            for (const auto& key : mustFind) EXPECT_TRUE(keys.count(key)) << key << " still reads, but was not carried over";
            // Nothing at all was carried over from a store cut past its first pages before.
            if (cut >= 3.0) {
                EXPECT_FALSE(carried.empty());
            }
        }
    }
}

TEST_F(PrefsTest, ARecordWhosePageSurvivesIsCarriedOverThoughTheRowsBeforeItAreLost) {
    // As a damaged disk left one: a 30 KB row that sorts first, whose overflow pages are cut off,
    // stops SQLite's reading before the record; the record's own page is whole.
    {
        PrefsStore s(path());
        s.SetString("PLAYER_DATA", R"({"isNew":false,"gold":48250,"level":7})");
        s.SetInt("FirstGame", 1);
        // Set last, but its key sorts before FirstGame and PLAYER_DATA, so a reader going in key
        // order meets it first.
        s.SetString("ANALYTICS_BACKLOG", std::string(30000, 'x'));
    }
    const std::string whole = ReadBytes(path());
    ASSERT_GT(whole.size(), 3u * 4096);
    // Keeps the first three pages. The long row alone needs more than seven, so its end is lost.
    WriteBytes(path(), whole.substr(0, 12288));
    PrefsStore s(path());
    EXPECT_NE(s.notice().find("carried over 2 value(s)"), std::string::npos) << s.notice();
    EXPECT_EQ(s.GetString("PLAYER_DATA"), R"({"isNew":false,"gold":48250,"level":7})");
    EXPECT_EQ(s.GetInt("FirstGame"), 1);
    EXPECT_FALSE(s.HasKey("ANALYTICS_BACKLOG")) << "a row cut short is not carried over in part";
}

TEST_F(PrefsTest, RowsBelowALostRootPageAreFoundOnTheirOwnPages) {
    const fs::path source = dir / "source";
    fs::create_directories(source);
    const std::vector<PrefEntry> rows = MakeStoreOf((source / "prefs.db").string(), 40);
    int rootCells = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open((source / "prefs.db").string().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        // The dbstat table describes the pages of a database, and the path '/' selects the root.
        // The number of cells is wanted because, in a table without row ids, inner pages hold rows
        // of their own, and those go when the root does.
        sqlite3_prepare_v2(db, "SELECT ncell, pageno FROM dbstat WHERE name = 'prefs' AND path = '/'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        rootCells = sqlite3_column_int(st, 0);
        // Pages are counted from 1, so page 2 is bytes 4096 to 8191, the range wiped below.
        ASSERT_EQ(sqlite3_column_int(st, 1), 2) << "the table's root is page 2";
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::string bytes = ReadBytes(source / "prefs.db");
    std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');  // the root page, gone
    WriteBytes(path(), bytes);
    EXPECT_TRUE(FoundByLookUp(path(), rows).empty()) << "SQLite finds nothing without the root";
    PrefsStore s(path());
    const auto carried = s.List();
    // A lower bound: the rows stored in the root may be missing, but everything on the pages below
    // must be found.
    EXPECT_GE(carried.size(), rows.size() - static_cast<std::size_t>(rootCells)) << "only the root's own rows are lost";
    for (const auto& e : carried) {
        const auto original = std::find_if(rows.begin(), rows.end(), [&](const PrefEntry& r) { return r.key == e.key; });
        ASSERT_NE(original, rows.end());
        EXPECT_TRUE(SameValue(*original, e)) << e.key;
    }
}

TEST_F(PrefsTest, ThePageLevelReadTakesTheNewestCopyOfAPageFromTheWriteAheadLog) {
    // A store killed after its last save: the newest record is only in the log. A damaged page of
    // the main file stops SQLite's reading before the record; the log still holds its page.
    const fs::path source = dir / "source";
    fs::create_directories(source);
    const std::string file = (source / "prefs.db").string();
    MakeStoreOf(file, 10);
    { PrefsStore(file).SetString("record", R"({"gold":100})"); }
    const fs::path killed = dir / "killed";
    fs::create_directories(killed);
    {
        PrefsStore s(file);
        s.SetString("record", R"({"gold":900})");
        // Brings the new record into the log. The copies are made while the store is still open,
        // because a clean close would move the log into the main file and leave nothing to test.
        ASSERT_TRUE(s.Flush());
        fs::copy_file(file, killed / "prefs.db");
        fs::copy_file(file + "-wal", killed / "prefs.db-wal");
    }
    std::string bytes = ReadBytes(killed / "prefs.db");
    // Twelve characters reach into the second numbered piece, so this finds the text of row 0 and
    // not just its key.
    const std::size_t first = bytes.find(RowValue(0).textValue.substr(0, 12));
    ASSERT_NE(first, std::string::npos);
    // Whole-number division rounds down to the start of the page: an offset of 9000 gives 8192.
    const std::size_t page = first / 4096 * 4096;
    // Overwrites that page in the main file only; the copied log is left as it was.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page), bytes.begin() + static_cast<std::ptrdiff_t>(page + 4096), '\x5a');
    WriteBytes(killed / "prefs.db", bytes);
    PrefsStore s((killed / "prefs.db").string());
    ASSERT_NE(s.notice().find("damaged"), std::string::npos) << s.notice();
    EXPECT_EQ(s.GetString("record"), R"({"gold":900})") << "the log's copy, not the main file's older one";
}
