/*
 * Wraps a prepared SQLite statement and turns failures of preparing, stepping and executing into
 * AnalyticsStoreError with a corruption flag. A statement is bound, stepped until Step returns
 * false, and Reset before it is bound again. Parameters count from 1, columns from 0.
 */
#include "sdk/analytics/SqliteStatement.h"

#include <sqlite3.h>

namespace sdk {

namespace {
bool IsCorruption(int code) {
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Fail(sqlite3* db, int code, const std::string& what) {
    throw AnalyticsStoreError(what + ": " + sqlite3_errmsg(db), IsCorruption(code));
}
}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    // The destructor does not run after this throw, but a failed prepare leaves stmt_ null, so
    // nothing leaks.
    if (rc != SQLITE_OK) Fail(db, rc, "cannot prepare a statement");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not the empty text.
    const char* data = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void SqliteStatement::Bind(int index, std::int64_t number) { sqlite3_bind_int64(stmt_, index, number); }
void SqliteStatement::Bind(int index, double number) { sqlite3_bind_double(stmt_, index, number); }

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc, "statement failed");
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings; clearing them stops a parameter left unbound next time
    // from reusing its old value.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::Double(int column) const { return sqlite3_column_double(stmt_, column); }
bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string SqliteStatement::Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after the text, since fetching the text may convert it. Using it
    // keeps embedded zero bytes. NULL reads as empty; call IsNull first to tell them apart.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

void SqliteExec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Copied before the free below, because SQLite owns the message buffer.
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw AnalyticsStoreError(msg, IsCorruption(rc));
    }
}

}  // namespace sdk
