/*
 * Dumps unit tables to the log: Start picks a column list by the asset's position, then LogRows
 * parses the asset, joins each row's cells in that list's order and logs them as one line.
 */
#include "game/util/TestReadData.h"

#include "engine/core/Log.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace starlap {

namespace {

using T = TestReadData;
constexpr std::initializer_list<const char*> kMinerColumns = {
    T::INDEX, T::UNIT_ID, T::STANDING_GROUP, T::HP, T::MOVE_SPEED, T::FIND_TARGET_TYPE, T::PRICE,
    T::BODY_SIZE, T::SPACE, T::SPAWN_TIME, T::PRODUCTION, T::CAPACITY, T::MINING_CAPACITY};
constexpr std::initializer_list<const char*> kSoldierColumns = {
    T::INDEX, T::UNIT_ID, T::STANDING_GROUP, T::HP, T::MOVE_SPEED, T::FIND_TARGET_TYPE, T::PRICE, T::BODY_SIZE,
    T::SPACE, T::SPAWN_TIME, T::DAMAGE, T::ATTACK_SPEED, T::ATTACK_RANGE, T::TRIGGER_DAMAGE, T::VIEW_RANGE};

void LogRows(const TextAsset& asset, std::initializer_list<const char*> columns) {
    const CSVReader::Table table = CSVReader::Read(asset);
    for (std::size_t r = 0; r < table.size(); ++r) {
        std::string line;
        for (const char* column : columns) {
            auto it = table[r].find(column);
            // A missing column ends the whole run: earlier rows are already logged, later rows and
            // assets are not read. Row numbers count from 1, so r = 0 is reported as row 1.
            if (it == table[r].end()) {
                throw std::out_of_range(asset.name + ": row " + std::to_string(r + 1) + " has no column '" + column + "'");
            }
            line += it->second;
        }
        engine::Log::Info("{}", line);
    }
}

}  // namespace

void TestReadData::Start() {
    // Checked first because indexing assets[0] in an empty vector is undefined behaviour.
    if (assets.empty()) throw std::out_of_range("TestReadData has no assets to read");
    LogRows(assets[0], kMinerColumns);
    for (std::size_t i = 1; i < assets.size(); ++i) {
        engine::Log::Error("{}", i);
        LogRows(assets[i], kSoldierColumns);
    }
}

}  // namespace starlap
