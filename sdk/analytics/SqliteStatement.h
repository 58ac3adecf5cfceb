// A prepared SQLite statement that finalizes itself, with the few binds and reads the event
// store needs. Errors surface as AnalyticsStoreError naming the store and what was being done.
#pragma once

#include "sdk/analytics/AnalyticsStoreError.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, std::string_view text);
    void Bind(int index, std::int64_t number);
    void Bind(int index, double number);
    // True while a row is available; false when done. Throws on any error.
    bool Step();
    // Makes the statement ready to run again with new binds.
    void Reset();

    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements that return no rows (pragmas, schema, transaction control).
void SqliteExec(sqlite3* db, const char* sql);

}  // namespace sdk
