// The event client and its store: order, kinds and parameter order survive the store and the
// exported line; name-only and empty-list events stay apart; events survive reopening and a
// killed writer; bad stores give clear errors and never stop the game.
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventJson.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/analytics/SdkLog.h"

#include "AnalyticsTempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace sdk;
namespace fs = std::filesystem;

namespace {

// The tests log through Analytics into a SQLite file in a directory of their own and read back in
// two ways: EventsSince on the live object, or ReadEvents on the path, as an outside reader would.
// Stored events are numbered from 1 without gaps, and EventsSince(n) returns those numbered above
// n. What was sent is kept as a list to compare with; it needs its own name-only flag because an
// empty parameter list is a different kind of event. Inner scopes destroy the writer before the
// file is read or opened again.
struct Logged {
    std::string name;
    bool nameOnly;
    std::vector<AnalyticsParameter> params;
};

// What the game sends, by kind: name-only, empty list, one of each kind, order that is not sorted,
// extreme integers and doubles, texts that need escaping or are not ASCII.
std::vector<Logged> SampleEvents() {
    // In "wide" the names z, a, m, b are out of alphabetical order, so sorting the parameters
    // would show, and 1 << 40 does not fit in 32 bits, so a narrower integer would too.
    return {
        {"open_app", true, {}},
        {"inter_attempt", false, {}},
        {"start_level", false, {{"level_0", 9}}},
        {"ad_impresstion", false,
         {{"ad_platform", "applovin"}, {"value", 0.0123}, {"currency", "USD"}, {"ad_format", "interstitial"}}},
        {"check_point_time", false, {{"checkpoint_0", 3}, {"name_game_cur", ""}, {"name_game_max", "关卡 \"max\"\n"}}},
        {"wide", false,
         {{"z", std::numeric_limits<std::int64_t>::min()}, {"a", std::int64_t{1} << 40}, {"m", -1.5e300}, {"b", -0.0}}},
        {"Play_Level_01", true, {}},
    };
}

// Picks the overload by the flag, not by whether params is empty, because an event with an empty
// list must go through the two-argument call.
void LogAll(Analytics& a, const std::vector<Logged>& events) {
    for (const auto& e : events) {
        if (e.nameOnly) {
            a.LogEvent(e.name);
        } else {
            a.LogEvent(e.name, e.params);
        }
    }
}

// firstSeq is the number expected for the first event, for comparing a tail of the list. The size
// is asserted first, so the loop cannot index past the end of stored.
void ExpectSame(const std::vector<Logged>& sent, const std::vector<StoredEvent>& stored, std::int64_t firstSeq = 1) {
    ASSERT_EQ(stored.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(sent[i].name);
        EXPECT_EQ(stored[i].seq, firstSeq + static_cast<std::int64_t>(i));
        EXPECT_EQ(stored[i].name, sent[i].name);
        EXPECT_EQ(stored[i].nameOnly, sent[i].nameOnly);
        EXPECT_EQ(stored[i].params, sent[i].params);
    }
}

class EventStoreTest : public ::testing::Test {
protected:
    AnalyticsTempDir dir;
    // Built from dir, so dir has to stay declared above it.
    fs::path store = dir / Analytics::kStoreFileName;
    // Log history and log level are shared by the whole process. Old lines are dropped so that a
    // check for a warning cannot be met by an earlier test.
    void SetUp() override {
        engine::Log::ClearHistory();
        SdkLog::SetLevel(SdkLogLevel::Info);
    }
    // Some tests fake the process-wide clock; this gives the real one back even when a test stops
    // early.
    void TearDown() override { engine::WallClock::UseSystem(); }
};

TEST_F(EventStoreTest, EventsRoundTripInOrderWithKindsAndParameterOrder) {
    auto sent = SampleEvents();
    {
        Analytics a(store);
        LogAll(a, sent);
        ExpectSame(sent, a.EventsSince(0));
        // The event at index 5 has number 6, so EventsSince(5) leaves out the first five of the
        // seven and returns the last two.
        ExpectSame({sent.begin() + 5, sent.end()}, a.EventsSince(5), 6);
    }
    // Another process reading the file after a normal quit sees exactly the same.
    ExpectSame(sent, ReadEvents(store));
}

TEST_F(EventStoreTest, NameOnlyAndEmptyListEventsStayDistinctInTheExportedLine) {
    // A fixed clock makes the time in the expected lines exact, down to the milliseconds.
    engine::WallClock::Fake(*engine::WallClock::ParseLocal("2026-03-01 12:00:05"));
    Analytics a(store);
    a.LogEvent("open_app");
    a.LogEvent("inter_attempt", {});
    a.LogEvent("reward_click", {{"placement", "01"}, {"level", 7}, {"value", 0.5}});
    auto events = a.EventsSince(0);
    ASSERT_EQ(events.size(), 3u);
    // A name-only event has no "params" key, while an empty list is written as "params":[]. That
    // key is what keeps the two kinds apart for a reader of the export.
    EXPECT_EQ(EventJsonLine(events[0]), R"({"seq":1,"time":"2026-03-01 12:00:05.000","name":"open_app"})");
    EXPECT_EQ(EventJsonLine(events[1]), R"({"seq":2,"time":"2026-03-01 12:00:05.000","name":"inter_attempt","params":[]})");
    EXPECT_EQ(EventJsonLine(events[2]),
              R"({"seq":3,"time":"2026-03-01 12:00:05.000","name":"reward_click","params":[)"
              R"({"name":"placement","type":"text","value":"01"},{"name":"level","type":"int","value":7},)"
              R"({"name":"value","type":"double","value":0.5}]})");
}

TEST_F(EventStoreTest, ExportedLinesAreOneValidJsonObjectEvenForHostileText) {
    Analytics a(store);
    // The text holds a tab and quotes, which JSON must escape, and the bytes ff and fe, which are
    // not valid UTF-8. JSON has no NaN either, so the line carries null where the store keeps the
    // value.
    a.LogEvent("bad_text", {{"t", std::string("tab\t\"quote\" \xff\xfe end")}, {"nan", std::nan("")}});
    auto events = a.EventsSince(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::isnan(std::get<double>(events[0].params[1].value)));  // NaN survives the store
    std::string line = EventJsonLine(events[0]);
    // One event per line is what lets a reader split the export at line breaks.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto parsed = engine::json::Parse(line);
    ASSERT_TRUE(parsed.has_value()) << line;
    EXPECT_EQ((*parsed)["params"][0]["name"], "t");
    EXPECT_TRUE((*parsed)["params"][1]["value"].is_null());
}

TEST_F(EventStoreTest, EventsSurviveReopeningAndSeqContinues) {
    {
        Analytics a(store);
        a.LogEvent("first");
    }
    Analytics again(store);
    again.LogEvent("second", {{"n", 2}});
    auto events = again.EventsSince(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "first");
    EXPECT_EQ(events[1].seq, 2);
    EXPECT_EQ(again.EventsSince(1).size(), 1u);
}

// Opening happens on the game's start-up path: a store already set up must not be written (a
// durable commit there costs a disk sync before the first frame).
TEST_F(EventStoreTest, ReopeningAStoreThatIsSetUpWritesNothing) {
    { Analytics a(store); }
    EventStore reopened(store.string(), EventStore::Open::CreateIfMissing);
    const fs::path wal = store.string() + "-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << fs::file_size(wal) << " bytes in the write-ahead log";
}

TEST_F(EventStoreTest, ReadingFiltersByNamePrefixCaseSensitively) {
    {
        Analytics a(store);
        // "play_level_x" differs from the prefix in case alone and must stay out. A plain SQL LIKE
        // would let it in, since it ignores ASCII case by default and reads _ as a wildcard.
        for (const char* n : {"Play_Level_01", "open_app", "Play_Level_Win_01", "play_level_x", "Play_Level_Fail_02"}) a.LogEvent(n);
    }
    std::vector<std::string> names;
    for (const auto& e : ReadEvents(store, "Play_Level_")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Play_Level_01", "Play_Level_Win_01", "Play_Level_Fail_02"}));
    EXPECT_TRUE(ReadEvents(store, "nothing").empty());
}

TEST_F(EventStoreTest, EventsLoggedFromManyThreadsAreAllStoredEachInItsOwnOrder) {
    constexpr int kThreads = 4, kEach = 200;
    Analytics a(store, StoreDurability::Normal);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&a, t] {
            for (int i = 0; i < kEach; ++i) a.LogEvent("thread_" + std::to_string(t), {{"i", i}});
        });
    }
    for (auto& th : threads) th.join();
    auto events = a.EventsSince(0);
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
    // Threads may interleave freely, but the counter of each thread must come back as 0, 1, 2 and
    // so on, while seq runs without gaps over the 800 events together.
    std::vector<std::int64_t> next(kThreads, 0);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].seq, static_cast<std::int64_t>(i + 1));
        // The thread number is the last character of the name, which works while kThreads is at
        // most 10.
        int t = events[i].name.back() - '0';
        EXPECT_EQ(std::get<std::int64_t>(events[i].params[0].value), next[t]++);
    }
}

// Ad notices log from their own threads while the main loop advances a fake clock; they must not
// read the runtime's time, yet their events carry the time of the frame they arrived in.
TEST_F(EventStoreTest, OtherThreadsStampEventsWithTheClockTheMainLoopSampled) {
    engine::Runtime rt;
    const std::int64_t start = *engine::WallClock::ParseLocal("2026-03-01 12:00:00");
    engine::WallClock::Fake(start);
    Analytics a(store);
    // Sampled before the thread starts, so that even the first notice finds a time to carry.
    a.SampleClock();
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::thread notices([&] {
        while (!stop) {
            a.LogEvent("from_notice");
            ++logged;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // 50 frames of 0.1 seconds move the clock by 5 seconds, which gives the time bounds below.
    // Each pass also waits for a new notice, so there are at least 50, and 51 with the event
    // logged at the end.
    for (int i = 0; i < 50; ++i) {
        rt.Frame(0.1f);
        a.SampleClock();
        // Every frame overlaps with at least one notice, however fast the frames run.
        for (int seen = logged; logged == seen;) std::this_thread::yield();
    }
    stop = true;
    notices.join();
    a.LogEvent("from_main");
    auto events = a.EventsSince(0);
    ASSERT_GE(events.size(), 51u);
    for (const auto& e : events) {
        EXPECT_GE(e.timeMs, start * 1000);
        EXPECT_LE(e.timeMs, (start + 5) * 1000);
    }
    // Logged after the last sample, so it carries the final clock value exactly; start is in
    // seconds and timeMs in milliseconds.
    EXPECT_EQ(events.back().timeMs, (start + 5) * 1000);
}

TEST_F(EventStoreTest, UserPropertiesKeepTheLastValuePerName) {
    Analytics a(store);
    a.SetUserProperty("level_max", "3");
    a.SetUserProperty("level_max", "4");
    a.SetUserProperty("country", "VN");
    auto props = a.UserProperties();
    ASSERT_EQ(props.size(), 2u);
    // "country" was set last but comes first: the properties are returned by name, not in the
    // order they were set.
    EXPECT_EQ(props[0].name, "country");
    EXPECT_EQ(props[1].value, "4");
}

TEST_F(EventStoreTest, BrokenNamingRulesAreWarnedAboutButTheEventIsKept) {
    struct Case { const char* name; std::vector<AnalyticsParameter> params; const char* warning; };
    // The rows break one naming or length rule each, some by a narrow margin: 101 characters of
    // text against a limit of 100, a name of 43 against 40.
    const std::vector<Case> cases = {
        {"", {}, "event name '' is empty"},
        {"1st_event", {}, "does not begin with a letter"},
        {"firebase_x", {}, "reserved prefix 'firebase_'"},
        {"session_start", {}, "event name 'session_start' is reserved"},
        {"has space", {}, "holds characters other than"},
        {"ok_event", {{"bad-name", 1}}, "parameter name 'bad-name'"},
        {"long_text", {{"t", std::string(101, 'x')}}, "longer than 100 characters"},
        {"a_name_that_is_much_longer_than_forty_chars", {}, "longer than 40 characters"},
    };
    Analytics a(store);
    for (const auto& c : cases) a.LogEvent(c.name, c.params);
    EXPECT_EQ(a.EventsSince(0).size(), cases.size());
    for (const auto& c : cases) EXPECT_TRUE(engine::Log::Contains(c.warning)) << c.warning;
}

TEST_F(EventStoreTest, ReadingAMissingForeignOrDamagedStoreIsAClearError) {
    // make is a function so that the file is created when its row is reached. The message must
    // name the problem and, as checked below, the path.
    struct Case { const char* label; std::function<fs::path()> make; const char* message; };
    const std::vector<Case> cases = {
        {"missing", [&] { return dir / "nope.db"; }, "no analytics store at"},
        {"not a database", [&] { return dir.Write("text.db", std::string(5000, 'z')); }, "not a database"},
        {"foreign database", [&] {
             fs::path p = dir / "other.db";
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // SQLite writes nothing to a new file until something is stored. The table makes this
             // a valid database that just lacks the analytics tables, a different case from the
             // text file above.
             sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return p;
         }, "not an analytics store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path p = c.make();
        try {
            ReadEvents(p);
            ADD_FAILURE() << "no error";
        } catch (const AnalyticsStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(EventStoreTest, ADamagedStoreIsMovedAsideAndAFreshOneStarted) {
    dir.Write(Analytics::kStoreFileName, std::string(8192, '\x42'));
    Analytics a(store);
    EXPECT_TRUE(a.persistent());
    a.LogEvent("after_repair");
    EXPECT_EQ(a.EventsSince(0).size(), 1u);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // The size of 8192 matches what was written above, so the file found under the new name is
        // the damaged one, whole.
        kept |= entry.path().filename().string().starts_with("analytics.db.corrupt-") && fs::file_size(entry) == 8192;
    }
    EXPECT_TRUE(kept) << "the damaged file must be kept, not overwritten";
    EXPECT_TRUE(engine::Log::Contains("moved aside"));
}

TEST_F(EventStoreTest, AnUnusableStorePathFallsBackToMemoryForTheRun) {
    dir.Write("file", "x");
    Analytics a(dir / "file" / "analytics.db");  // a directory that cannot exist
    // Opening for writing does not throw, unlike ReadEvents on a bad path: the object works on,
    // and persistent() tells that its events will be gone after the run.
    EXPECT_FALSE(a.persistent());
    a.LogEvent("kept_in_memory", {{"n", 1}});
    ASSERT_EQ(a.EventsSince(0).size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("kept in memory only"));
}

// The child logs, flushes, logs more and dies without any clean-up; whatever it flushed must be
// in the store, and whatever else made it in must be an unbroken continuation.
TEST_F(EventStoreTest, AKilledWriterKeepsEverythingFlushedAndNothingTorn) {
    constexpr int kFlushed = 300, kLater = 2000;
    // The fork comes before the parent opens a store, because an SQLite connection must not be
    // carried into a child and a child gets no copy of the parent's other threads.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* a = new Analytics(store);  // never destroyed: the process just ends
        for (int i = 0; i < kFlushed; ++i) a->LogEvent("before", {{"i", i}, {"pad", std::string(50, 'p')}});
        a->Flush();
        for (int i = 0; i < kLater; ++i) a->LogEvent("after", {{"i", i}});
        // _exit skips destructors and exit handlers, so the store is not closed in an orderly way,
        // and the child does not delete the temporary directory the parent is about to read.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    auto events = ReadEvents(store);
    ASSERT_GE(events.size(), static_cast<std::size_t>(kFlushed));
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Index 299 is the last "before" event and index 300 the first "after", whose counter
        // starts again at 0. How many "after" events arrived is left open, but they must follow on
        // without a gap.
        bool before = i < kFlushed;
        ASSERT_EQ(events[i].name, before ? "before" : "after") << i;
        ASSERT_EQ(events[i].params.size(), before ? 2u : 1u) << i;
        EXPECT_EQ(std::get<std::int64_t>(events[i].params[0].value), static_cast<std::int64_t>(before ? i : i - kFlushed));
    }
    // The store is still a healthy one that a new run can append to.
    Analytics next(store);
    next.LogEvent("next_run");
    EXPECT_EQ(next.EventsSince(0).back().seq, static_cast<std::int64_t>(events.size() + 1));
}

// A stuck store (another connection holds the write lock) while events keep coming: the queue
// stops at its bound, a caller waits at most once, briefly, then records are dropped and counted;
// once the store is free again everything that was queued is stored.
TEST_F(EventStoreTest, AFullQueueDropsAndCountsInsteadOfGrowingAndKeepsWhatItQueued) {
    constexpr std::size_t kBound = 64;
    constexpr int kTotal = 3 * static_cast<int>(kBound);
    EventWriter writer(std::make_unique<EventStore>(store.string(), EventStore::Open::CreateIfMissing),
                       EventQueueLimits{kBound, std::chrono::milliseconds(5)});
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(store.string().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < kTotal; ++i) writer.Push(StoredEvent{0, 0, "burst", false, {{"i", i}}});
    // The writer took a first batch of k (1..kBound, all of it when it woke late) and is stuck
    // committing it; kBound more wait behind it; the rest was dropped.
    const std::uint64_t dropped = writer.droppedRecords();
    EXPECT_GE(dropped, kBound);
    EXPECT_LE(dropped, 2 * kBound);
    ASSERT_EQ(sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);
    writer.Flush();
    EXPECT_EQ(writer.lostRecords(), 0u);
    EXPECT_EQ(writer.Events(0, "").size() + dropped, static_cast<std::size_t>(kTotal));
    writer.Push(StoredEvent{0, 0, "after", true, {}});
    writer.Flush();
    EXPECT_EQ(writer.Events(0, "after").size(), 1u) << "room again: nothing more is dropped";
    EXPECT_EQ(writer.droppedRecords(), dropped);
}

}  // namespace
