/*
 * Keeps key/value settings in memory and copies changes to an SQLite file from a background
 * thread. Opening loads the rows into values_, which answers the reads from then on; a change
 * updates values_ and leaves a note in pending_, which the writer thread takes as one batch and
 * commits in one transaction. One mutex guards both maps and the flags that steer the writer, and
 * it is released during disk work. A file that cannot be written leaves the store working from
 * memory, while a damaged one is set aside and its readable rows go into a new file. The static
 * front at the end forwards to one current store, which must be set before values are used.
 */
#include "engine/core/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/core/PrefsSalvage.h"
#include "engine/core/WallClock.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Set on the handle as soon as it opens, so the reads during opening can wait this long too.
constexpr int kBusyTimeoutMs = 2000;  // the writer thread waits this long for another process's lock
constexpr std::chrono::milliseconds kFirstRetry{500};
constexpr std::chrono::milliseconds kLongestRetry{30'000};
// In a STRICT table an ANY column keeps a value exactly as bound, so the number 5 and the text "5"
// stay different and typeof() can tell the kinds apart on loading.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, WITHOUT ROWID";

// A function-local static is built on first use, so it does not depend on the order in which other
// static objects are set up.
std::shared_ptr<PrefsStore>& Current() {
    static std::shared_ptr<PrefsStore> store;
    return store;
}

PrefsStore& Require() {
    auto& s = Current();
    if (!s) throw PrefsError("prefs store used before one was opened (Prefs::Use)");
    return *s;
}

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Extended result codes are switched on, and their low byte holds the primary code. For example
// 779 (SQLITE_CORRUPT_INDEX) & 0xff is 11, SQLITE_CORRUPT, so each variant of damage is
// recognised.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One prepared statement, finalized when it goes out of scope.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    int rc = SQLITE_OK;
    // A failed prepare leaves s null and the reason in rc, so callers must test rc before they
    // step. Finalizing the null statement does nothing.
    Stmt(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    // A copy would finalize the same statement twice.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

// The text is fetched before its length, since fetching may convert the value and change its byte
// count. Using the length keeps zero bytes inside a value; an SQL NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// What a look at an opened file found, before anything in it is changed.
struct Look {
    bool damaged = false;     // not a database, or it fails the integrity check
    bool unreadable = false;  // could not be read for another reason (I/O, lock)
    std::string problem;
    std::vector<std::string> foreign;  // objects a prefs store does not have
    std::vector<PrefEntry> entries;
};

void Fail(Look& look, int rc, sqlite3* db, const std::string& what) {
    (IsDamage(rc) ? look.damaged : look.unreadable) = true;
    // Only the first problem is kept, as later failures tend to follow from it. Either flag can
    // still be added afterwards, so both may end up true.
    if (look.problem.empty()) look.problem = what + ": " + ErrorOf(db);
}

// Reads in a fixed order: schema, shape of the table, integrity, then rows. A file with foreign
// objects returns before the integrity check, so another program's database is judged by its
// schema alone. An empty or new file has no table and comes back with no flags and no entries.
Look Inspect(sqlite3* db) {
    Look look;
    bool hasTable = false;
    {
        Stmt st(db, "SELECT type, name FROM sqlite_schema");
        if (st.rc != SQLITE_OK) {
            Fail(look, st.rc, db, "cannot read its schema");
            return look;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const std::string type = ColumnText(st.s, 0), name = ColumnText(st.s, 1);
            if (type == "table" && name == "prefs") {
                hasTable = true;
            } else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs", 0) == 0)) {
                // An automatic index of the prefs table is accepted; any other table, index, view
                // or trigger marks the file as somebody else's.
                look.foreign.push_back(type + " " + name);
            }
        }
        if (rc != SQLITE_DONE) {
            Fail(look, rc, db, "cannot read its schema");
            return look;
        }
    }
    if (hasTable) {
        std::set<std::string> columns;
        Stmt st(db, "SELECT name FROM pragma_table_info('prefs')");
        while (st.rc == SQLITE_OK && sqlite3_step(st.s) == SQLITE_ROW) columns.insert(ColumnText(st.s, 0));
        // Compares the column names as a set, so neither their order nor their types matter here.
        if (columns != std::set<std::string>{"key", "value"}) look.foreign.push_back("table prefs of another shape");
    }
    if (!look.foreign.empty()) return look;
    {
        Stmt st(db, "PRAGMA integrity_check(20)");
        // Only the first row is read: it says "ok" for a sound file and otherwise holds the first
        // finding, which is enough to call the file damaged.
        int rc = st.rc == SQLITE_OK ? sqlite3_step(st.s) : st.rc;
        if (rc == SQLITE_ROW) {
            std::string verdict = ColumnText(st.s, 0);
            if (verdict != "ok") {
                look.damaged = true;
                look.problem = "it fails the integrity check (" + verdict + ")";
            }
        } else {
            Fail(look, rc, db, "cannot check it");
        }
    }
    // Damage alone does not stop here, because the rows may still be partly readable; a lock or
    // I/O error does.
    if (!hasTable || look.unreadable) return look;
    // Carry over whatever still reads, row by row, also from a damaged file.
    Stmt st(db, "SELECT key, value, typeof(value) FROM prefs");
    if (st.rc != SQLITE_OK) {
        Fail(look, st.rc, db, "cannot read its values");
        return look;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        PrefEntry e;
        e.key = ColumnText(st.s, 0);
        // The stored type of each row picks the kind. Whatever is neither integer nor real, a blob
        // included, is taken as text.
        const std::string type = ColumnText(st.s, 2);
        if (type == "integer") {
            e.kind = PrefKind::Int;
            e.intValue = sqlite3_column_int64(st.s, 1);
        } else if (type == "real") {
            e.kind = PrefKind::Float;
            e.floatValue = sqlite3_column_double(st.s, 1);
        } else {
            e.kind = PrefKind::Text;
            e.textValue = ColumnText(st.s, 1);
        }
        look.entries.push_back(std::move(e));
    }
    // Rows read before the failure stay in entries, so a scan that breaks at the tenth row still
    // hands over nine.
    if (rc != SQLITE_DONE) Fail(look, rc, db, "cannot read all its values");
    return look;
}

// What SQLite read of a damaged file, and every other row a page-level read still finds there.
// SQLite's own reading comes first: it follows the tree and the log the way a sound file is read.
std::vector<PrefEntry> WithSalvage(std::vector<PrefEntry> read, const std::string& path) {
    std::set<std::string> keys;
    for (const auto& e : read) keys.insert(e.key);
    for (auto& e : PrefsSalvage::Read(path)) {
        // insert() reports true only for a key not seen before, so a row SQLite read wins over the
        // salvaged one, and a key is not added twice.
        if (keys.insert(e.key).second) read.push_back(std::move(e));
    }
    return read;
}

// A path as the path part of an SQLite file: URI.
std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// 20261224-063117: UTC, so names sort and never repeat across time zones.
std::string PrefsTimeStamp() {
    const std::time_t t = static_cast<std::time_t>(WallClock::NowUtcSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}


std::string_view PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::Text: return "text";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "text";
}

// The destructor does not run for an object whose constructor throws, so the handle is closed here
// before the error goes on. The writer thread starts last, once everything it uses is set up;
// until then the members need no lock.
PrefsStore::PrefsStore(const std::string& path, const PrefsOpenOptions& options) : path_(path) {
    try {
        Open(options);
    } catch (...) {
        CloseDb();
        throw;
    }
    if (!notice_.empty()) Log::Error("{}", notice_);
    if (writerRunning_) writer_ = std::thread([this] { Writer(); });
}

PrefsStore::~PrefsStore() {
    if (writer_.joinable()) {
        {
            // The flags are set under the mutex so the writer cannot check them, miss the change
            // and then sleep through the wake-up. kicked_ makes it skip any remaining retry delay.
            std::lock_guard lock(mutex_);
            stop_ = true;
            kicked_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    // The thread has been joined, so pending_ can be read without the lock. What is left in it is
    // what the last attempt failed to write.
    if (writerRunning_ && !pending_.empty()) {
        Log::Error("prefs store '{}': {} value(s) could not be saved: {}", path_, pending_.size(), lastError_);
    }
    CloseDb();
}

// Statements are finalized before their connection is closed. The pointers are then cleared, so
// calling this again, or on a store that never opened a file, does nothing.
void PrefsStore::CloseDb() {
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    put_ = del_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Ends in one of three ways: writable through OpenFresh, in memory only with notice_ set where the
// caller asked for writing, or by throwing. It throws for a missing folder, a foreign file, and a
// read-only request that cannot be met.
void PrefsStore::Open(const PrefsOpenOptions& options) {
    // No SQLite database is opened for this name. Since OpenFresh is not reached, no writer starts
    // and values live only in values_.
    if (path_ == ":memory:") return;
    const fs::path file(path_);
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        throw PrefsError("cannot open prefs store '" + path_ + "': the folder '" + folder.string() + "' does not exist");
    }
    // Asked before the open, which may itself create the file.
    const bool existed = fs::exists(file, ec);
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // An existing file that refuses writing may still be readable, so its values can be loaded
    // even though nothing can be saved.
    if (rc != SQLITE_OK && !options.readOnly && existed) {
        CloseDb();
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the handle is closed.
        const std::string why = ErrorOf(db_);
        CloseDb();
        if (options.readOnly) throw PrefsError("cannot open prefs store '" + path_ + "': " + why);
        notice_ = "cannot open the save file '" + path_ + "' (" + why + "): the game goes on, but nothing is saved";
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Look first; nothing is changed before the file is known to be ours and sound.
    Look look = Inspect(db_);
    if (look.unreadable && existed) {
        // A write-ahead-logged file that SQLite cannot open its shared-memory file for (a folder
        // we cannot write, a file-size limit): read it as immutable and write nothing this run.
        const std::string dirName = folder.empty() ? std::string(".") : folder.string();
        // Worked out now because the second inspection replaces look. It keeps the reason for the
        // first failure, which is what the player needs to hear.
        const std::string why = ::access(dirName.c_str(), W_OK) != 0 ? "the folder '" + dirName + "' is read-only" : look.problem;
        CloseDb();
        const std::string uri = "file:" + UriPath(path_) + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr) ==
            SQLITE_OK) {
            // If this look finds damage or foreign objects, its result falls through to the checks
            // below, just as the first one would.
            look = Inspect(db_);
            if (!look.unreadable && !look.damaged && look.foreign.empty()) {
                for (auto& e : look.entries) values_.emplace(e.key, std::move(e));
                CloseDb();
                if (!options.readOnly) {
                    notice_ = "cannot write the save file '" + path_ + "' (" + why +
                              "): the game goes on with what it holds, but nothing new is saved";
                }
                return;
            }
        }
    }
    if (!look.foreign.empty()) {
        std::string what;
        for (const auto& f : look.foreign) what += (what.empty() ? "" : ", ") + f;
        throw PrefsError("'" + path_ + "' is not a prefs store (it holds " + what + "); left it untouched");
    }
    if (look.unreadable) {
        CloseDb();
        if (options.readOnly) throw PrefsError("cannot read prefs store '" + path_ + "': " + look.problem);
        notice_ = "cannot read the save file '" + path_ + "' (" + look.problem + "): the game goes on, but nothing is saved";
        return;
    }
    if (look.damaged) {
        if (options.readOnly) throw PrefsError("prefs store '" + path_ + "' is damaged: " + look.problem);
        // The arguments are evaluated before the call, so the page-level read still finds the file
        // under its old name; MoveAside then closes the handle and renames it.
        MoveAside(look.problem, WithSalvage(std::move(look.entries), path_));
        return;
    }
    for (auto& e : look.entries) values_.emplace(e.key, std::move(e));
    if (options.readOnly) return;
    // SQLite can open a write-protected file for reading even when writing was asked for, so a
    // successful open does not prove the file is writable.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        notice_ = "the save file '" + path_ + "' is read-only: the game goes on, but nothing new is saved";
        return;
    }
    {
        Stmt wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.rc == SQLITE_OK ? sqlite3_step(wal.s) : wal.rc;
        if (rc != SQLITE_ROW || ColumnText(wal.s, 0) != "wal") {
            notice_ = "cannot write next to the save file '" + path_ + "' (" + ErrorOf(db_) +
                      "): the game goes on, but nothing new is saved";
            return;
        }
    }
    // Must come before OpenFresh, which reads the limit back into maxValueBytes_. Zero or less
    // leaves SQLite's own limit in place.
    if (options.maxValueBytes > 0) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, options.maxValueBytes);
    if (options.maxPageCount > 0) {
        sqlite3_exec(db_, ("PRAGMA max_page_count=" + std::to_string(options.maxPageCount)).c_str(), nullptr, nullptr,
                     nullptr);
    }
    OpenFresh();
}

// The writable set-up of an opened, checked file.
void PrefsStore::OpenFresh() {
    auto exec = [this](const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            // The text is copied before SQLite's buffer is freed.
            std::string msg = err ? err : ErrorOf(db_);
            sqlite3_free(err);
            throw PrefsError("prefs store '" + path_ + "': " + msg);
        }
    };
    // With write-ahead logging this syncs the log at each commit, so a committed batch is meant to
    // survive a power cut.
    exec("PRAGMA synchronous=FULL");
    exec(kCreateTable);
    auto prepare = [this](sqlite3_stmt*& slot, const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) {
            throw PrefsError("prefs store '" + path_ + "': cannot prepare statement: " + ErrorOf(db_));
        }
    };
    // Prepared after the table exists, since preparing checks the table name. One statement serves
    // both new and existing keys.
    prepare(put_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    prepare(del_, "DELETE FROM prefs WHERE key = ?1");
    // A limit of -1 changes nothing and returns the current value.
    maxValueBytes_ = sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1);
    // Set last, so the constructor starts the thread only when the table and both statements are
    // ready.
    writerRunning_ = true;
}

void PrefsStore::MoveAside(const std::string& why, std::vector<PrefEntry> salvaged) {
    CloseDb();
    const std::string aside = path_ + ".damaged-" + PrefsTimeStamp();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    // The log and shared-memory files move with the database under matching names, such as
    // "x.damaged-20261224-063117-wal". The copy keeps its newest changes, and the old log does not
    // end up beside the new file. If the main rename failed, they stay where they are.
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code sideEc;
        if (!ec && fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, aside + side, sideEc);
    }
    // Copied, not moved, because the same entries are queued for the new file at the end. Filling
    // values_ first means the game keeps them even if that file cannot be created.
    for (auto& e : salvaged) values_.emplace(e.key, e);
    if (ec) {
        notice_ = "the save file '" + path_ + "' is damaged (" + why + ") and cannot be moved aside (" + ec.message() +
                  "): the game goes on with the " + std::to_string(salvaged.size()) + " value(s) it could read, but nothing is saved";
        return;
    }
    damagedCopy_ = aside;
    notice_ = "the save file '" + path_ + "' was damaged (" + why + "): moved it aside to '" + aside + "' and carried over " +
              std::to_string(salvaged.size()) + " value(s) that could still be read";
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        notice_ += "; cannot start a new save file (" + ErrorOf(db_) + "), so nothing is saved";
        CloseDb();
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    OpenFresh();
    // Goes straight into pending_ without the lock, as the writer thread has not started yet. Its
    // first batch writes these rows to the new file.
    for (auto& e : salvaged) pending_.emplace(e.key, std::move(e));
}

// Returns an empty string on success. Everything is in one transaction, so a failure on any key
// leaves the file without the whole batch. Runs on the writer thread without the mutex, and so
// must not touch values_ or pending_.
std::string PrefsStore::WriteBatch(const Pending& batch) {
    auto failed = [this](const std::string& what) {
        // The error text is taken before ROLLBACK, which would replace it.
        std::string msg = what + ": " + ErrorOf(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return "cannot write the save file '" + path_ + "' (" + msg + ")";
    };
    // IMMEDIATE takes the write lock at once, so waiting for another process happens here and not
    // halfway through the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
    for (const auto& [key, value] : batch) {
        // An entry without a value stands for a deletion; the key is parameter 1 in both
        // statements.
        sqlite3_stmt* st = value ? put_ : del_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        int rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK && value) {
            switch (value->kind) {
                case PrefKind::Int: rc = sqlite3_bind_int64(st, 2, value->intValue); break;
                case PrefKind::Float: rc = sqlite3_bind_double(st, 2, value->floatValue); break;
                case PrefKind::Text:
                    rc = sqlite3_bind_text64(st, 2, value->textValue.data(), value->textValue.size(), SQLITE_TRANSIENT,
                                             SQLITE_UTF8);
                    break;
            }
        }
        if (rc != SQLITE_OK) return failed("'" + key + "'");
        rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return failed("'" + key + "'");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    return {};
}

// Holds the mutex except while a batch is being written. Waits have no predicate because each
// wake-up, spurious or not, goes back to the top, where the conditions are checked again.
void PrefsStore::Writer() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pending_.empty()) {
            // Checked only when nothing is pending, so values queued before closing still get an
            // attempt.
            if (stop_) return;
            wake_.wait(lock);
            continue;
        }
        // After a failure the writer sleeps until the retry time, unless a new change, Flush or
        // the destructor has set kicked_.
        if (failing_ && !kicked_ && std::chrono::steady_clock::now() < nextRetry_) {
            wake_.wait_until(lock, nextRetry_);
            continue;
        }
        // Cleared before the batch is taken. A change that arrives during the write sets it again
        // and so is not held back by the retry delay.
        kicked_ = false;
        Pending batch;
        // Taking the whole map empties pending_ in one step. Several changes to one key before
        // this point have already collapsed into the last.
        batch.swap(pending_);
        writing_ = true;
        // Other threads can read and change values while the disk is busy.
        lock.unlock();
        std::string error = WriteBatch(batch);
        lock.lock();
        writing_ = false;
        ++attempts_;
        if (error.empty()) {
            if (failing_) Log::Info("prefs store '{}': saving works again", path_);
            failing_ = false;
            lastError_.clear();
            backoff_ = std::chrono::milliseconds{0};
        } else {
            // Keep what did not reach the file, under anything set since.
            for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
            // Logged only when failing starts, so a long outage gives one error line and one line
            // when saving works again.
            if (!failing_) Log::Error("{}; the game goes on, keeps the values in memory and tries again", error);
            failing_ = true;
            lastError_ = error;
            // The delay doubles from 500 ms: 1, 2, 4, 8 and 16 seconds, then 30 instead of 32,
            // where it stays until a write succeeds.
            backoff_ = std::min(kLongestRetry, backoff_.count() == 0 ? kFirstRetry : backoff_ * 2);
            nextRetry_ = std::chrono::steady_clock::now() + backoff_;
        }
        done_.notify_all();
        if (stop_ && failing_) return;  // one last try at close, no more
    }
}

// The caller must hold mutex_. Without a writer nothing is queued, so pending_ does not grow in a
// store that cannot save. A later change to a key replaces the one waiting.
void PrefsStore::Queue(const std::string& key, std::optional<PrefEntry> value) {
    if (!writerRunning_) return;
    pending_[key] = std::move(value);
    kicked_ = true;
    wake_.notify_one();
}

void PrefsStore::Set(const PrefEntry& entry) {
    // Refused here, on the caller's thread: a value the file cannot take would block every later write.
    constexpr std::size_t kRowOverhead = 64;
    const std::size_t bytes = entry.key.size() + entry.textValue.size() + kRowOverhead;
    // With a limit of 1000 and a 10-byte key, a text of 926 bytes gives 926 + 10 + 64 = 1000 and
    // passes; 927 is refused. values_ is still unchanged when this throws.
    if (static_cast<std::int64_t>(bytes) > maxValueBytes_) {
        throw PrefsError("prefs store '" + path_ + "': the value for '" + entry.key.substr(0, 64) + "' is " +
                         std::to_string(entry.textValue.size()) + " bytes, more than the " +
                         std::to_string(maxValueBytes_) + " a value may hold");
    }
    std::lock_guard lock(mutex_);
    values_[entry.key] = entry;
    Queue(entry.key, entry);
}

void PrefsStore::SetInt(const std::string& key, std::int64_t value) {
    PrefEntry e;
    e.key = key;
    e.kind = PrefKind::Int;
    e.intValue = value;
    Set(e);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    PrefEntry e;
    e.key = key;
    e.kind = PrefKind::Float;
    // A double holds every float exactly, so GetFloat returns the same number after a round trip.
    e.floatValue = static_cast<double>(value);
    Set(e);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    PrefEntry e;
    e.key = key;
    e.kind = PrefKind::Text;
    e.textValue = value;
    Set(e);
}

namespace {
// Writes `bytes` to a file of its own at `path` (never over one that exists), synced with its
// folder; 0, or the errno of what failed.
int WriteNewFile(const fs::path& path, const std::string& bytes) {
    // O_EXCL makes creation fail with EEXIST when the name is taken, which MoveOut relies on to
    // try the next one. The file is readable and writable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size() && err == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // write() may take only part of the data, so the loop goes on from done. A result of zero
        // is turned into EIO, since it would otherwise loop without progress.
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    // A partly written file is removed, so it neither passes for a full copy nor keeps its name
    // occupied.
    if (err != 0) {
        std::error_code ec;
        fs::remove(path, ec);
        return err;
    }
    // Syncing the folder makes the new name durable as well as the contents. This is best effort:
    // its failure is not reported.
    if (const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}
}  // namespace

// Writes the value to its own file and only then deletes the key, so a failure in between leaves
// two copies and not none. Returns the path that was used.
std::string PrefsStore::MoveOut(const std::string& key, const std::string& name) {
    const auto entry = Get(key);
    if (!entry) throw PrefsError("prefs store '" + path_ + "': no value '" + key + "' to move out");
    if (path_ == ":memory:") throw PrefsError("prefs store '" + path_ + "' has no folder to move '" + key + "' into");
    std::string bytes = entry->textValue;
    if (entry->kind == PrefKind::Int) bytes = std::to_string(entry->intValue);
    // to_string gives six decimals, so 0.5 is written as "0.500000".
    if (entry->kind == PrefKind::Float) bytes = std::to_string(entry->floatValue);
    const fs::path folder = fs::path(path_).parent_path().empty() ? fs::path(".") : fs::path(path_).parent_path();
    int err = EEXIST;
    // Tries name, then name.2 up to name.999. Any error other than a taken name ends the loop at
    // once and is reported below.
    for (int n = 1; n < 1000 && err == EEXIST; ++n) {
        const fs::path file = folder / (n == 1 ? name : name + "." + std::to_string(n));
        err = WriteNewFile(file, bytes);
        if (err == 0) {
            DeleteKey(key);
            return file.string();
        }
    }
    throw PrefsError("cannot move '" + key + "' out of the save file into '" + (folder / name).string() + "': " +
                     std::strerror(err));
}

// Returns a copy, so the caller can use it after the lock is released.
std::optional<PrefEntry> PrefsStore::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::int64_t PrefsStore::GetInt(const std::string& key, std::int64_t def) const {
    auto e = Get(key);
    // Kinds are not converted: a value stored as a float gives def here, just as a missing key
    // does.
    return e && e->kind == PrefKind::Int ? e->intValue : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    auto e = Get(key);
    return e && e->kind == PrefKind::Float ? static_cast<float>(e->floatValue) : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto e = Get(key);
    return e && e->kind == PrefKind::Text ? e->textValue : def;
}

bool PrefsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    // Queued even when the key was not in values_; deleting an absent row is no error in SQL.
    Queue(key, std::nullopt);
}

std::vector<PrefEntry> PrefsStore::List() const {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [k, e] : values_) out.push_back(e);
    return out;
}

// Blocks until everything pending is in the file, or until a full attempt made after this call has
// failed. A memory store answers true at once, any other store without a writer false.
bool PrefsStore::Flush() {
    std::unique_lock lock(mutex_);
    if (!writerRunning_) return path_ == ":memory:";
    if (pending_.empty() && !writing_) return true;
    // Wait for an attempt that starts after this call (one may be under way already).
    const std::uint64_t target = attempts_ + (writing_ ? 2 : 1);
    kicked_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return (pending_.empty() && !writing_) || (attempts_ >= target && failing_); });
    return pending_.empty() && !writing_;
}

std::string PrefsStore::lastWriteError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

// Inspects a file without changing it and reports problems in the result instead of throwing them.
PrefsCheck PrefsStore::Check(const std::string& path) {
    PrefsCheck out;
    auto look = [&out](const std::string& file, int flags) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            out.problem = "cannot open '" + file + "': " + ErrorOf(db);
            // A failed open can still leave a handle, which has to be closed once its message has
            // been read.
            sqlite3_close_v2(db);
            return std::optional<Look>();
        }
        Look l = Inspect(db);
        sqlite3_close_v2(db);
        return std::optional<Look>(std::move(l));
    };
    auto result = look(path, SQLITE_OPEN_READONLY);
    std::error_code ec;
    if (result && result->unreadable && (fs::exists(path + "-journal", ec) || fs::exists(path + "-wal", ec))) {
        // An unfinished write (a process killed mid-commit) leaves a journal that only a writer
        // can roll back. Look at a copy the way the next start will: rolled back or replayed.
        const fs::path copyDir = fs::temp_directory_path() / ("starlap-prefs-check-" + std::to_string(::getpid()));
        fs::create_directories(copyDir, ec);
        const std::string copy = (copyDir / "prefs.db").string();
        // The shared-memory file is left out because SQLite rebuilds it from the log. The copy is
        // opened for writing, so recovery happens there and the original stays as it was.
        for (const char* side : {"", "-journal", "-wal"}) {
            if (fs::exists(path + side, ec)) fs::copy_file(path + side, copy + side, fs::copy_options::overwrite_existing, ec);
        }
        result = look(copy, SQLITE_OPEN_READWRITE);
        fs::remove_all(copyDir, ec);
    }
    if (!result) return out;
    // Salvage reads the original path, as the temporary copy is already gone by now.
    out.entries = result->damaged ? WithSalvage(std::move(result->entries), path) : std::move(result->entries);
    if (!result->foreign.empty()) {
        out.problem = "'" + path + "' is not a prefs store";
    } else if (result->damaged || result->unreadable) {
        out.problem = "'" + path + "': " + result->problem;
    }
    out.ok = out.problem.empty();
    return out;
}

// ---------------------------------------------------------------------------------------------

void Prefs::Use(std::shared_ptr<PrefsStore> store) { Current() = std::move(store); }
// The caller shares ownership, so the store it got stays alive even if Use puts another in its
// place.
std::shared_ptr<PrefsStore> Prefs::Store() { return Current(); }
bool Prefs::IsOpen() { return Current() != nullptr; }

namespace {
int ClampToInt(std::int64_t v) {
    // Values written by other tools may be wider than an int; keep the low 32 bits as a C# int cast would.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Require().SetInt(key, value); }
int Prefs::GetInt(const std::string& key, int def) { return ClampToInt(Require().GetInt(key, def)); }
void Prefs::SetFloat(const std::string& key, float value) { Require().SetFloat(key, value); }
float Prefs::GetFloat(const std::string& key, float def) { return Require().GetFloat(key, def); }
void Prefs::SetString(const std::string& key, const std::string& value) { Require().SetString(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return Require().GetString(key, def); }
std::optional<PrefEntry> Prefs::Get(const std::string& key) { return Require().Get(key); }
void Prefs::Set(const PrefEntry& entry) { Require().Set(entry); }
bool Prefs::HasKey(const std::string& key) { return Require().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Require().DeleteKey(key); }

}  // namespace engine
