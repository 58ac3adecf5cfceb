/*
 * Converts a zero-based level to its file stem, asset path and table record, and a file number
 * back to a level. The same two offsets serve every conversion, so changing one shifts them
 * together.
 */
#include "game/core/LevelIndex.h"

#include <limits>

namespace starlap {

// Sums in 64 bits: a level near INT_MAX (outside input) must not overflow into a wrong name.
std::string LevelIndex::FileStem(int level) { return "level" + std::to_string(static_cast<long long>(level) + kFileOffset); }

std::string LevelIndex::AssetPath(int level) { return "level/" + FileStem(level); }

std::optional<int> LevelIndex::FromFileNumber(long long number) {
    const long long level = number - kFileOffset;
    // File number 2 gives level 0; file number 1 gives -1 and is refused.
    if (level < 0 || level > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(level);
}

const LevelData* LevelIndex::Record(const std::vector<LevelData>& table, int level) {
    // Tested before the cast: -1 would wrap around and, with the offset added, land on entry 0,
    // the placeholder.
    if (level < 0) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(level) + kRecordOffset;
    return entry < table.size() ? &table[entry] : nullptr;
}

int LevelIndex::Count(const std::vector<LevelData>& table) {
    return table.size() > static_cast<std::size_t>(kRecordOffset) ? static_cast<int>(table.size()) - kRecordOffset : 0;
}

}  // namespace starlap
