// The persistent key-value store (ints, floats, texts) on SQLite.
//
// Reads never touch the disk: the store reads every value when it opens and answers from memory.
// Writes update that memory at once and reach the file on a writer thread, so a save costs the
// frame a copy, never a disk sync or a wait on a lock held by another process. The writer takes
// everything changed since its last write and commits it as one durable transaction (WAL,
// synchronous FULL), so the file always holds a state the game really had: a process killed at
// any moment leaves the last completed write, never a torn one. Flush() waits for the writer.
//
// Opening checks the file before changing anything: a file of another program is refused
// untouched; a damaged one (not a database, or failing SQLite's integrity check) is moved aside
// whole, what could still be read is carried over (what SQLite reads, and every other row a
// page-level read of the file and its log still finds: PrefsSalvage), and notice() says so once. A data directory
// that cannot be written (read-only, full) never stops the game: values stay in memory, the
// failure is logged once, and the writer tries again later and when the next value is set.
// Prefs is the game-facing static front of the store that the runner opened.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefKind { Int, Float, Text };

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Text;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string textValue;
};

class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PrefsOpenOptions {
    // Opens the file read-only and never writes it (the `prefs check` tool).
    bool readOnly = false;
    // Caps the file at this many pages (SQLite's own limit), as a full disk would: for tests.
    int maxPageCount = 0;
    // Lowers SQLite's largest value (bytes) below its default of a billion: for tests.
    int maxValueBytes = 0;
};

// What a read-only look at a store file found (PrefsStore::Check).
struct PrefsCheck {
    bool ok = false;
    std::string problem;            // empty when ok
    std::vector<PrefEntry> entries;  // what could be read
};

class PrefsStore {
public:
    // Opens (creating if needed) the store at `path`; ":memory:" gives a private in-memory store.
    // Throws PrefsError when the folder does not exist or the file belongs to another program.
    explicit PrefsStore(const std::string& path, const PrefsOpenOptions& options = {});
    // Writes what is still pending (waiting for the writer), then closes the file.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Throw PrefsError only for a value larger than the store can hold.
    void SetInt(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void Set(const PrefEntry& entry);
    // A missing key, or a value of another kind, reads as the default.
    std::int64_t GetInt(const std::string& key, std::int64_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    std::optional<PrefEntry> Get(const std::string& key) const;
    std::vector<PrefEntry> List() const;
    const std::string& path() const { return path_; }

    // Moves the value of `key` out of the store into a new file `name` beside the store file
    // (name.2, name.3... when that is taken; nothing is ever replaced): the file is written and
    // synced first, then the key is deleted. Returns the file's path; throws PrefsError when the
    // file cannot be written, and the key then stays.
    std::string MoveOut(const std::string& key, const std::string& name);

    // Waits until everything set so far is in the file. False when the file cannot be written
    // (read-only, full, locked for longer than the writer waits); the values stay in memory.
    bool Flush();
    // Something the player should be told once about this store (a damaged file moved aside,
    // a folder that cannot be written); empty when all is well.
    const std::string& notice() const { return notice_; }
    // Where a damaged file was moved aside at open; empty when it was not.
    const std::string& damagedCopy() const { return damagedCopy_; }
    // Whether values set now can reach the file (false for read-only folders and files).
    bool persistent() const { return writerRunning_; }
    // The last write failure, empty once a write succeeds again.
    std::string lastWriteError() const;

    // Looks at a store file without changing it: SQLite's integrity check, the schema, and every
    // value it can read.
    static PrefsCheck Check(const std::string& path);

private:
    using Pending = std::map<std::string, std::optional<PrefEntry>>;  // nullopt: delete

    void Open(const PrefsOpenOptions& options);
    void OpenFresh();
    void MoveAside(const std::string& why, std::vector<PrefEntry> salvaged);
    void Queue(const std::string& key, std::optional<PrefEntry> value);
    void Writer();
    std::string WriteBatch(const Pending& batch);
    void CloseDb();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string notice_;
    std::string damagedCopy_;
    std::int64_t maxValueBytes_ = 1'000'000'000;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work for the writer
    std::condition_variable done_;  // the writer finished an attempt
    std::map<std::string, PrefEntry> values_;
    Pending pending_;
    bool writing_ = false;
    bool kicked_ = false;  // a new value arrived: retry a failing write now
    bool stop_ = false;
    bool failing_ = false;
    std::uint64_t attempts_ = 0;
    std::string lastError_;
    std::chrono::steady_clock::time_point nextRetry_{};
    std::chrono::milliseconds backoff_{0};
    bool writerRunning_ = false;
    std::thread writer_;
};

// Static front over one opened store, as game code uses it.
class Prefs {
public:
    static void Use(std::shared_ptr<PrefsStore> store);
    static std::shared_ptr<PrefsStore> Store();
    static bool IsOpen();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int def = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def = {});
    static std::optional<PrefEntry> Get(const std::string& key);
    static void Set(const PrefEntry& entry);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
};

std::string_view PrefKindName(PrefKind kind);
// The wall-clock time as 20261224-063117 (UTC), for names of kept copies.
std::string PrefsTimeStamp();

}  // namespace engine
