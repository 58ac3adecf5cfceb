/*
 * Keeps events, their parameters and user properties in SQLite through one connection. The
 * constructor opens the file, then either prepares it for writing (journal mode, damage check,
 * tables, three reusable statements) or, for an existing store, only checks that its tables are
 * there. Append runs the Insert overloads inside one transaction; the read methods prepare a
 * statement per call and turn rows back into structs. Failures inside these steps pass through
 * Rethrow, which adds the path and the action.
 */
#include "sdk/analytics/EventStore.h"

#include "sdk/analytics/SqliteStatement.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

namespace sdk {

namespace {

constexpr int kSchemaVersion = 1;

// Parameters live in their own table so kinds and order survive exactly; a double that is not a
// number is the only NULL value (SQLite cannot store NaN), recognised by its kind.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS event(
  seq INTEGER PRIMARY KEY,
  time_ms INTEGER NOT NULL,
  name TEXT NOT NULL,
  name_only INTEGER NOT NULL CHECK(name_only IN (0, 1))
) STRICT;
CREATE TABLE IF NOT EXISTS event_param(
  seq INTEGER NOT NULL,
  ord INTEGER NOT NULL,
  name TEXT NOT NULL,
  kind TEXT NOT NULL CHECK(kind IN ('text', 'int', 'double')),
  value ANY,
  PRIMARY KEY(seq, ord)
) STRICT, WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS user_property(
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  time_ms INTEGER NOT NULL
) STRICT, WITHOUT ROWID;
)sql";

// The left join keeps events without parameters: they give one row whose p columns are NULL, which
// the last column flags. The prefix is compared with substr, so case counts and % or _ are
// ordinary characters: 'level_' matches 'level_up' but not 'levelup'. Events relies on the
// ordering by seq and then ord to group rows.
constexpr const char* kSelectEvents = R"sql(
SELECT e.seq, e.time_ms, e.name, e.name_only, p.name, p.kind, p.value, p.ord IS NULL
FROM event e LEFT JOIN event_param p ON p.seq = e.seq
WHERE e.seq > ?1 AND (?2 = '' OR substr(e.name, 1, length(?2)) = ?2)
ORDER BY e.seq, p.ord
)sql";

// Columns 4 to 6 are the parameter's name, kind and value in kSelectEvents. A kind that does not
// parse is read as text, and a NULL double comes back as NaN.
AnalyticsParameter ReadParam(const SqliteStatement& row) {
    std::string name = row.Text(4);
    auto kind = ParseParameterKind(row.Text(5)).value_or(ParameterKind::Text);
    switch (kind) {
        case ParameterKind::Integer: return {std::move(name), row.Int(6)};
        case ParameterKind::Double:
            return {std::move(name), row.IsNull(6) ? std::numeric_limits<double>::quiet_NaN() : row.Double(6)};
        case ParameterKind::Text: break;
    }
    return {std::move(name), row.Text(6)};
}

// The visit picks the Bind overload for the type held. The ANY column of a STRICT table converts
// nothing, so the text "007" stays text.
void BindValue(SqliteStatement& st, int index, const AnalyticsParameter::Value& value) {
    std::visit([&](const auto& v) { st.Bind(index, v); }, value);
}

}  // namespace

EventStore::EventStore(const std::string& path, Open mode, StoreDurability durability) : path_(path) {
    std::error_code ec;
    if (mode == Open::ExistingOnly && !std::filesystem::is_regular_file(path, ec)) {
        throw AnalyticsStoreError("no analytics store at '" + path + "'");
    }
    int flags = SQLITE_OPEN_READWRITE | (mode == Open::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and the message belongs to it,
        // so the text is copied before the close. The handle is null only when memory ran out.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsStoreError("cannot open analytics store '" + path + "': " + msg);
    }
    try {
        Configure(mode, durability);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection must be closed
        // here. The statements go first because they were prepared on it.
        insertEvent_.reset();
        insertParam_.reset();
        upsertProperty_.reset();
        sqlite3_close_v2(db_);
        throw;
    }
}

EventStore::~EventStore() {
    insertEvent_.reset();
    insertParam_.reset();
    upsertProperty_.reset();
    sqlite3_close_v2(db_);
}

void EventStore::Rethrow(const AnalyticsStoreError& e, std::string_view doing) const {
    throw AnalyticsStoreError("analytics store '" + path_ + "': cannot " + std::string(doing) + ": " + e.what(),
                              e.corrupt());
}

void EventStore::Configure(Open mode, StoreDurability durability) {
    sqlite3_busy_timeout(db_, 2000);
    if (mode == Open::ExistingOnly) {
        CheckSchema();
        return;
    }
    try {
        // An in-memory database cannot use write-ahead logging, so asking for it would always end
        // in the error below.
        if (path_ != ":memory:") {
            SqliteStatement wal(db_, "PRAGMA journal_mode=WAL");
            // The pragma answers with the mode now in force; anything else means no crash safety.
            if (!wal.Step() || wal.Text(0) != "wal") throw AnalyticsStoreError("write-ahead logging is unavailable");
        }
        SqliteExec(db_, durability == StoreDurability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // The store is appended to and read back rarely: a small page cache is enough, and it keeps
        // a long session's memory flat instead of growing by SQLite's default 2 MB as events pile up.
        SqliteExec(db_, "PRAGMA cache_size=-256");
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok") throw AnalyticsStoreError("damaged file (" + check.Text(0) + ")", true);
    } catch (const AnalyticsStoreError& e) {
        Rethrow(e, "open");
    }
    // Called outside the try because CreateSchema wraps its own errors; inside, the path would
    // appear twice in the message.
    CreateSchema();
}

void EventStore::CreateSchema() {
    try {
        // Taking the write lock before reading the version keeps two processes from both setting
        // up a new file. The second waits, for up to the 2000 ms busy timeout, and then finds
        // version 1. A fresh file reads as version 0.
        SqliteExec(db_, "BEGIN IMMEDIATE");
        SqliteStatement version(db_, "PRAGMA user_version");
        std::int64_t found = version.Step() ? version.Int(0) : 0;
        if (found > kSchemaVersion) {
            SqliteExec(db_, "ROLLBACK");
            throw AnalyticsStoreError("made by a newer version of the game (schema " + std::to_string(found) + ")");
        }
        // A store already at this version is left as it is: the open writes (and syncs) nothing.
        if (found < kSchemaVersion) {
            SqliteExec(db_, kSchema);
            SqliteExec(db_, "PRAGMA user_version=1");
        }
        SqliteExec(db_, "COMMIT");
    } catch (const AnalyticsStoreError& e) {
        // Autocommit is off only while a transaction is open, so this skips a failed BEGIN and the
        // rollback already done for a newer schema. The rollback's own result is ignored so that
        // the first error is the one reported.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Rethrow(e, "set up its tables");
    }
    // These can be prepared only once the tables exist.
    insertEvent_ = std::make_unique<SqliteStatement>(db_, "INSERT INTO event(time_ms, name, name_only) VALUES(?1, ?2, ?3)");
    insertParam_ = std::make_unique<SqliteStatement>(db_, "INSERT INTO event_param(seq, ord, name, kind, value) VALUES(?1, ?2, ?3, ?4, ?5)");
    upsertProperty_ = std::make_unique<SqliteStatement>(db_,
        "INSERT INTO user_property(name, value, time_ms) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(name) DO UPDATE SET value = excluded.value, time_ms = excluded.time_ms");
}

void EventStore::CheckSchema() const {
    try {
        // Opening does not read the file's content, so a file that is no database at all first
        // fails on this query.
        SqliteStatement st(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('event', 'event_param', 'user_property')");
        if (!st.Step() || st.Int(0) != 3) throw AnalyticsStoreError("it is not an analytics store (its tables are missing)");
    } catch (const AnalyticsStoreError& e) {
        Rethrow(e, "read");
    }
}

void EventStore::Insert(StoredEvent& event) {
    auto& ev = *insertEvent_;
    ev.Reset();
    ev.Bind(1, event.timeMs);
    ev.Bind(2, std::string_view(event.name));
    ev.Bind(3, std::int64_t{event.nameOnly ? 1 : 0});
    ev.Step();
    // seq is the table's rowid, so SQLite assigns it. It is read before the parameters are
    // inserted because their rows need it as key.
    event.seq = sqlite3_last_insert_rowid(db_);
    auto& pr = *insertParam_;
    for (std::size_t i = 0; i < event.params.size(); ++i) {
        const auto& p = event.params[i];
        pr.Reset();
        pr.Bind(1, event.seq);
        pr.Bind(2, static_cast<std::int64_t>(i));
        pr.Bind(3, std::string_view(p.name));
        pr.Bind(4, ParameterKindName(p.kind()));
        BindValue(pr, 5, p.value);
        pr.Step();
    }
}

void EventStore::Insert(const StoredUserProperty& property) {
    auto& st = *upsertProperty_;
    st.Reset();
    st.Bind(1, std::string_view(property.name));
    st.Bind(2, std::string_view(property.value));
    st.Bind(3, property.timeMs);
    st.Step();
}

void EventStore::Append(std::vector<StoreRecord>& records) {
    if (!insertEvent_) throw AnalyticsStoreError("analytics store '" + path_ + "' was opened for reading only");
    try {
        SqliteExec(db_, "BEGIN IMMEDIATE");
        for (auto& r : records) std::visit([this](auto& rec) { Insert(rec); }, r);
        SqliteExec(db_, "COMMIT");
    } catch (const AnalyticsStoreError& e) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback removed these rows and their numbers may be given to later events, so no
        // event may keep one.
        for (auto& r : records) {
            if (auto* ev = std::get_if<StoredEvent>(&r)) ev->seq = 0;
        }
        Rethrow(e, "write");
    }
}

std::vector<StoredEvent> EventStore::Events(std::int64_t afterSeq, std::string_view namePrefix) const {
    std::vector<StoredEvent> out;
    try {
        SqliteStatement st(db_, kSelectEvents);
        st.Bind(1, afterSeq);
        st.Bind(2, namePrefix);
        while (st.Step()) {
            std::int64_t seq = st.Int(0);
            // Rows of one event are adjacent, so a changed seq starts a new event. Event 5 with
            // two parameters and event 6 with none give three rows and two events.
            if (out.empty() || out.back().seq != seq) {
                out.push_back(StoredEvent{seq, st.Int(1), st.Text(2), st.Int(3) != 0, {}});
            }
            if (st.Int(7) == 0) out.back().params.push_back(ReadParam(st));
        }
    } catch (const AnalyticsStoreError& e) {
        Rethrow(e, "read events");
    }
    return out;
}

std::vector<StoredUserProperty> EventStore::UserProperties() const {
    std::vector<StoredUserProperty> out;
    try {
        SqliteStatement st(db_, "SELECT name, value, time_ms FROM user_property ORDER BY name");
        while (st.Step()) out.push_back(StoredUserProperty{st.Text(0), st.Text(1), st.Int(2)});
    } catch (const AnalyticsStoreError& e) {
        Rethrow(e, "read user properties");
    }
    return out;
}

std::int64_t EventStore::LastSeq() const {
    try {
        // max over an empty table is NULL, which becomes 0; passing 0 as afterSeq then returns
        // everything stored later.
        SqliteStatement st(db_, "SELECT coalesce(max(seq), 0) FROM event");
        return st.Step() ? st.Int(0) : 0;
    } catch (const AnalyticsStoreError& e) {
        Rethrow(e, "read events");
    }
}

std::vector<StoredEvent> ReadEvents(const std::filesystem::path& path, std::string_view namePrefix) {
    EventStore store(path.string(), EventStore::Open::ExistingOnly);
    return store.Events(0, namePrefix);
}

std::vector<StoredUserProperty> ReadUserProperties(const std::filesystem::path& path) {
    EventStore store(path.string(), EventStore::Open::ExistingOnly);
    return store.UserProperties();
}

}  // namespace sdk
