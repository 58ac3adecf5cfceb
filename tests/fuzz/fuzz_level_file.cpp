// A level file: any text is either a level or a list of problems naming where, never a crash; a
// level that reads as sound is within the level budget (the totals are checked while reading).
#include "game/core/DataReader.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/LevelFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using B = starlap::LevelBudget;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto reader = starlap::DataReader::FromText("levels/fuzz.json", text);
    auto level = starlap::LevelFile::Parse(reader);
    if (!reader.ok()) return 0;
    (void)level.CoinsPlaced();
    const auto t = starlap::LevelTotals::Of(level);
    if (t.roadMetres > B::kRoadMetres || t.pieces > B::kPieces || t.coins > B::kCoins || t.props > B::kProps ||
        t.hazardParts > B::kHazardParts || t.railPosts > B::kRailPosts || t.anchors > B::kAnchors ||
        t.colliders > B::kColliders) {
        std::abort();  // a level over the budget was taken
    }
    return 0;
}
