/*
 * Carries out one prefs action on prefs.db in the data folder and turns the outcome into an exit
 * status: 0 for success, 1 for a failure, 2 for a bad value or action. A check works on the path
 * and opens no store here; list and get open the store read-only, while set and delete open it for
 * writing. A change counts as done only when the flush after it succeeds. Exceptions end as a
 * message and status 1.
 */
#include "app/PrefsCommand.h"

#include "engine/core/PrefsStore.h"
#include "game/core/DataManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace app {

namespace {

// The value is narrowed to float first, so to_chars writes the shortest text that reads back as
// the same float: a stored 0.1 prints as 0.1, not as 0.10000000149011612.
std::string FormatFloat(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, r.ptr);
}

std::string ValueText(const engine::PrefEntry& e) {
    switch (e.kind) {
        case engine::PrefKind::Int: return std::to_string(e.intValue);
        case engine::PrefKind::Float: return FormatFloat(e.floatValue);
        case engine::PrefKind::Text: return e.textValue;
    }
    return {};
}

// The whole text has to be a number: "12a" stops early, and from_chars takes neither a leading
// space nor a plus sign. A number too large for 64 bits is refused through the error code. Use the
// result only on true, since "12a" still leaves 12 in it.
bool ParseInt(const std::string& s, std::int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// from_chars also reads "inf" and "nan", which the last test turns away; 1e39 is beyond a float
// and fails through the error code.
bool ParseFloat(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// The value is parsed before the store is touched, so a bad number returns 2 with the key
// unchanged. Without a kind flag, "abc" for a key that holds floats is refused, while the same
// text for a new key is stored as text.
int Set(engine::PrefsStore& store, const PrefsRequest& r) {
    std::string kind = r.kind;
    if (kind.empty()) {
        auto existing = store.Get(r.key);
        kind = existing ? std::string(engine::PrefKindName(existing->kind)) : "text";
    }
    if (kind == "int") {
        std::int64_t v = 0;
        if (!ParseInt(r.value, v)) {
            std::cerr << "starlap prefs set: '" << r.value << "' is not an integer (key '" << r.key << "' holds ints)\n";
            return 2;
        }
        store.SetInt(r.key, v);
    } else if (kind == "float") {
        float v = 0;
        if (!ParseFloat(r.value, v)) {
            std::cerr << "starlap prefs set: '" << r.value << "' is not a number (key '" << r.key << "' holds floats)\n";
            return 2;
        }
        store.SetFloat(r.key, v);
    } else {
        store.SetString(r.key, r.value);
    }
    return 0;
}

// Reads the file without changing it: SQLite's integrity check, then the player record.
int Check(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::cout << "no save file at '" << path << "' (a first run makes one)\n";
        return 0;
    }
    auto check = engine::PrefsStore::Check(path);
    if (!check.ok) {
        std::cerr << "starlap prefs check: " << check.problem << '\n';
        if (!check.entries.empty()) {
            std::cerr << "starlap prefs check: " << check.entries.size()
                      << " value(s) still read; the next start moves the file aside and carries them over\n";
        }
        return 1;
    }
    for (const auto& e : check.entries) {
        // Other keys are not examined, and a store without a player record passes. If the record
        // has the wrong kind it is not parsed, so the message then ends without a reason.
        if (e.key != starlap::DataManager::PLAYER_DATA) continue;
        std::string error;
        if (e.kind != engine::PrefKind::Text || !starlap::PlayerData::FromJsonText(e.textValue, nullptr, &error)) {
            std::cerr << "starlap prefs check: '" << path << "': PLAYER_DATA is not a readable record"
                      << (error.empty() ? "" : ": " + error) << '\n';
            return 1;
        }
    }
    std::cout << "ok: '" << path << "' holds " << check.entries.size() << " value(s)\n";
    return 0;
}

}  // namespace

int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& r) {
    const std::string path = (dataDir / "prefs.db").string();
    try {
        if (r.action == "check") return Check(path);
        engine::PrefsOpenOptions open;
        open.readOnly = r.action == "list" || r.action == "get";
        // With no file there is nothing to open: list succeeds with no output, and get reports the
        // key as missing.
        if (open.readOnly && !std::filesystem::exists(path)) {
            if (r.action == "list") return 0;
            std::cerr << "starlap prefs get: no key '" << r.key << "'\n";
            return 1;
        }
        engine::PrefsStore store(path, open);
        if (r.action == "list") {
            for (const auto& e : store.List()) {
                std::cout << e.key << '\t' << engine::PrefKindName(e.kind) << '\t' << ValueText(e) << '\n';
            }
            return 0;
        }
        if (r.action == "get") {
            auto e = store.Get(r.key);
            if (!e) {
                std::cerr << "starlap prefs get: no key '" << r.key << "'\n";
                return 1;
            }
            std::cout << ValueText(*e) << '\n';
            return 0;
        }
        // Ends both set and delete. A failed status passes straight through without a flush;
        // otherwise the flush decides between success and 1, with the store's notice standing in
        // when it has no write error to show.
        auto written = [&store](int status) {
            if (status != 0 || store.Flush()) return status;
            const std::string why = store.lastWriteError();
            std::cerr << "starlap prefs: nothing was changed: " << (why.empty() ? store.notice() : why) << '\n';
            return 1;
        };
        if (r.action == "set") return written(Set(store, r));
        if (r.action == "delete") {
            if (!store.HasKey(r.key)) {
                std::cerr << "starlap prefs delete: no key '" << r.key << "'\n";
                return 1;
            }
            store.DeleteKey(r.key);
            return written(0);
        }
        std::cerr << "starlap prefs: unknown action '" << r.action << "'\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "starlap prefs: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
