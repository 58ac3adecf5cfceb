// The persistent key-value store (ints, floats, texts) on SQLite. Each Set is its own durable
// transaction (WAL, synchronous FULL): when it returns, the value is on disk, and a process killed
// at any moment leaves the previous or the new value, never a torn one. Other processes opening
// the same file (the `starlap prefs` commands) see what the game wrote.
// Prefs is the game-facing static front of the store that the runner opened.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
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

class PrefsStore {
public:
    // Opens (creating if needed) the store at `path`; ":memory:" gives a private in-memory store.
    explicit PrefsStore(const std::string& path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // A missing key, or a value of another kind, reads as the default.
    std::int64_t GetInt(const std::string& key, std::int64_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    std::optional<PrefEntry> Get(const std::string& key) const;
    std::vector<PrefEntry> List() const;
    const std::string& path() const { return path_; }

private:
    void Put(const std::string& key, const PrefEntry& value);
    void Exec(const char* sql) const;
    void Prepare(sqlite3_stmt*& slot, const char* sql);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;  // reused: a save happens on every background notice
    sqlite3_stmt* get_ = nullptr;
    mutable std::mutex mutex_;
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
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
};

std::string_view PrefKindName(PrefKind kind);

}  // namespace engine
