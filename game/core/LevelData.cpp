/*
 * Turns the level table's JSON text into records, all or nothing: the first bad entry discards
 * those already read and leaves the reason in `error`.
 */
#include "game/core/LevelData.h"

namespace starlap {

std::vector<LevelData> LevelData::ParseTable(const std::string& text, std::string& error) {
    auto doc = engine::json::Parse(text);
    if (!doc || !doc->is_array()) {
        error = "the level table is not a JSON array";
        return {};
    }
    std::vector<LevelData> table;
    for (const auto& entry : *doc) {
        LevelData d;
        bool ok = entry.is_object() && engine::json::Read(entry, "time3Star", d.time3Star) &&
                  engine::json::Read(entry, "time2Star", d.time2Star);
        // The table's size is the index of the failing entry: with entries 0 and 1 stored, a bad
        // third one is reported as record 2. The placeholder is checked like the rest, so it needs
        // both times too.
        if (!ok) {
            error = "level record " + std::to_string(table.size()) + " lacks time3Star or time2Star";
            return {};
        }
        engine::json::Read(entry, "bestTime", d.bestTime);
        engine::json::Read(entry, "coin", d.coin);
        engine::json::Read(entry, "bonus", d.bonus);
        engine::json::Read(entry, "success", d.success);
        table.push_back(d);
    }
    return table;
}

}  // namespace starlap
