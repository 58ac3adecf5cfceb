/*
 * Keeps typed key-value pairs in one SQLite table and puts a static front over a shared store.
 * Setters fill a PrefEntry and write it through Put; typed getters read through Get and fall back
 * to the default. Both use statements prepared once in the constructor, while deletes and listings
 * prepare their own. The store's mutex guards each use of a statement and is not recursive, so a
 * method holding it must not call another that locks. The static calls need Prefs::Use to have
 * supplied a store first.
 */
#include "engine/core/PrefsStore.h"

#include <sqlite3.h>

#include <limits>

namespace engine {

namespace {

// A statement prepared once per store and reused; Use() hands it out reset and unbound.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            throw PrefsError(std::string("prefs store: cannot prepare statement: ") + sqlite3_errmsg(db));
        }
    }
    // Borrows a statement that the store owns. The destructor then resets it and clears its
    // bindings instead of finalizing it, so the next user starts afresh even if this one threw.
    explicit Statement(sqlite3_stmt* reused) : stmt(reused), owned(false) {}
    ~Statement() {
        if (owned) {
            sqlite3_finalize(stmt);
        } else {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
    // Passing the size keeps embedded zero bytes.
    void BindText(int i, const std::string& s) { sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
    bool owned = true;
};

std::shared_ptr<PrefsStore>& Current() {
    static std::shared_ptr<PrefsStore> store;
    return store;
}

// Turns a call made with no store set into a PrefsError instead of a null dereference.
PrefsStore& Require() {
    auto& s = Current();
    if (!s) throw PrefsError("prefs store used before one was opened (Prefs::Use)");
    return *s;
}

}  // namespace

std::string_view PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::Text: return "text";
    }
    return "text";
}

PrefsStore::PrefsStore(const std::string& path) : path_(path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails; it carries the message and
        // must still be closed. The text is copied first because closing frees it.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw PrefsError("cannot open prefs store '" + path + "': " + msg);
    }
    // When another process holds the lock, calls retry for up to 5000 ms before failing as busy.
    sqlite3_busy_timeout(db_, 5000);
    // An in-memory database cannot use write-ahead logging, so the check below would reject it.
    if (path != ":memory:") {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (sqlite3_step(wal.stmt) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(wal.stmt, 0))) != "wal") {
            throw PrefsError("prefs store '" + path + "' could not switch to write-ahead logging");
        }
    }
    Exec("PRAGMA synchronous=FULL");
    // In a STRICT table an ANY column stores values without converting them, so a float 2.0 stays
    // "real" and does not turn into an integer. Get relies on this to recover the kind.
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, WITHOUT ROWID");
    // Must follow the table's creation, because preparing a statement against a missing table
    // fails. On a conflict the new value replaces the old one along with its kind.
    Prepare(put_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Prepare(get_, "SELECT value, typeof(value) FROM prefs WHERE key = ?1");
}

PrefsStore::~PrefsStore() {
    // Statements are finalized before the connection closes; finalizing a null one does nothing.
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close_v2(db_);
}

void PrefsStore::Prepare(sqlite3_stmt*& slot, const char* sql) {
    if (sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) {
        throw PrefsError(std::string("prefs store: cannot prepare statement: ") + sqlite3_errmsg(db_));
    }
}

void PrefsStore::Exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw PrefsError("prefs store '" + path_ + "': " + msg);
    }
}

void PrefsStore::Put(const std::string& key, const PrefEntry& v) {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed first and the shared statement is reset while
    // the mutex is still held.
    Statement st(put_);
    st.BindText(1, key);
    switch (v.kind) {
        case PrefKind::Int: sqlite3_bind_int64(st.stmt, 2, v.intValue); break;
        case PrefKind::Float: sqlite3_bind_double(st.stmt, 2, v.floatValue); break;
        case PrefKind::Text: st.BindText(2, v.textValue); break;
    }
    if (sqlite3_step(st.stmt) != SQLITE_DONE) {
        throw PrefsError("prefs store: cannot write '" + key + "': " + sqlite3_errmsg(db_));
    }
}

void PrefsStore::SetInt(const std::string& key, std::int64_t value) {
    PrefEntry e;
    e.kind = PrefKind::Int;
    e.intValue = value;
    Put(key, e);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    PrefEntry e;
    e.kind = PrefKind::Float;
    // Widening a float to double is exact, so GetFloat's narrowing returns the same value.
    e.floatValue = static_cast<double>(value);
    Put(key, e);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    PrefEntry e;
    e.kind = PrefKind::Text;
    e.textValue = value;
    Put(key, e);
}

std::optional<PrefEntry> PrefsStore::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    Statement st(get_);
    st.BindText(1, key);
    int rc = sqlite3_step(st.stmt);
    // The key is unique, so the query gives one row or none; no row means the key is absent.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) throw PrefsError("prefs store: cannot read '" + key + "': " + sqlite3_errmsg(db_));
    PrefEntry e;
    e.key = key;
    // Column 1 is SQLite's own name for the stored type; anything other than "integer" or "real"
    // is read as text.
    std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 1));
    if (type == "integer") {
        e.kind = PrefKind::Int;
        e.intValue = sqlite3_column_int64(st.stmt, 0);
    } else if (type == "real") {
        e.kind = PrefKind::Float;
        e.floatValue = sqlite3_column_double(st.stmt, 0);
    } else {
        e.kind = PrefKind::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        // The byte count is asked for after column_text, so it measures the UTF-8 form and keeps
        // embedded zero bytes.
        e.textValue.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.stmt, 0)));
    }
    return e;
}

// Kinds are not converted: after SetFloat(key, 3.0f), GetInt(key, 7) returns 7.
std::int64_t PrefsStore::GetInt(const std::string& key, std::int64_t def) const {
    auto e = Get(key);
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

bool PrefsStore::HasKey(const std::string& key) const { return Get(key).has_value(); }

void PrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "DELETE FROM prefs WHERE key = ?1");
    st.BindText(1, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it is not an error.
    if (sqlite3_step(st.stmt) != SQLITE_DONE) throw PrefsError("prefs store: cannot delete '" + key + "'");
}

// Collects the keys under the lock, then releases it, because Get takes the same mutex and would
// deadlock. The result is therefore no single snapshot: a key deleted in between is skipped, and a
// changed one shows its newer value.
std::vector<PrefEntry> PrefsStore::List() const {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(mutex_);
        Statement st(db_, "SELECT key FROM prefs ORDER BY key");
        while (sqlite3_step(st.stmt) == SQLITE_ROW) {
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0)));
        }
    }
    std::vector<PrefEntry> out;
    for (const auto& k : keys) {
        if (auto e = Get(k)) out.push_back(*e);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

void Prefs::Use(std::shared_ptr<PrefsStore> store) { Current() = std::move(store); }
std::shared_ptr<PrefsStore> Prefs::Store() { return Current(); }
bool Prefs::IsOpen() { return Current() != nullptr; }

namespace {
// 4294967297 (2^32 + 1) becomes 1 and 2147483648 becomes -2147483648, while values that fit an
// int, such as -1, come through unchanged.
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
bool Prefs::HasKey(const std::string& key) { return Require().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Require().DeleteKey(key); }

}  // namespace engine
