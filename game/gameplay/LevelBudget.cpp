/*
 * Adds up what a level would cost to build and refuses it when a sum passes its limit, working
 * from the parsed numbers alone without building anything. `CheckBudget` asks `LevelTotals::Of`
 * for the sums, which walks the level's lists and leaves rails and hazards to the helpers here,
 * then compares each sum with its limit and reports the excess through the `DataReader`.
 * `ListWithin` stands apart: it looks at the raw JSON of one list, so it can run before that list
 * is parsed.
 */
#include "game/gameplay/LevelBudget.h"

#include "game/core/DataReader.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace starlap {

namespace {

using B = LevelBudget;

int RailSides(Rails rails) {
    switch (rails) {
        case Rails::Both: return 2;
        case Rails::Left:
        case Rails::Right: return 1;
        case Rails::None: return 0;
    }
    return 0;
}

// Rail boxes (each a collider) and, on bridges, the posts under the rails.
void CountRails(const TrackPiece& p, double length, LevelTotals& t) {
    // A gap has no road to carry rails, so rails named on it cost nothing.
    if (p.kind == PieceKind::Gap) return;
    const int sides = RailSides(p.rails);
    if (sides == 0) return;
    const double samples = std::max(1.0, std::ceil(length / static_cast<double>(TrackPath::kStep)));
    // Boxes are counted per side and rounded up: 10 samples at 3 per box give 4 boxes, so 8 with
    // rails on both sides.
    const double boxes = std::ceil(samples / B::kRailSamples) * sides;
    t.railPosts += boxes;
    t.colliders += boxes;
    // Posts stand at 0, 4, 8 m and so on, hence the added one: a 10 m bridge counts 3 on each
    // side, 6 in all.
    if (p.kind == PieceKind::Bridge) t.railPosts += 2.0 * (std::floor(length / B::kBridgePostEvery) + 1.0);
}

// The parts one hazard is built from: a bed of spikes on striped plates, or a pool with a striped
// rim and ripple bars; each has one trigger.
double HazardParts(const Hazard& h) {
    // Worked through: a pool 2 m long has 4 stripes and counts 1 + 2.5 * 4 = 11 parts. Spikes 2 m
    // long and 3 m wide count 1 trigger, 6 plates and 3 * 5 spikes, 22 parts.
    const double length = h.length, width = h.width;
    if (h.kind == HazardKind::Water) return 1.0 + 2.5 * std::ceil(length / B::kPoolStripe);
    const double plates = std::max(2.0, std::floor(width / 0.5));
    return 1.0 + plates + std::ceil(length / B::kSpikeEvery) * std::ceil(width / B::kSpikeEvery);
}

// The count applies to each segment, so 5 over 3 segments is 15 items. It is widened first so that
// the product is formed in double and cannot overflow an integer.
double RowItems(const PathRow& row) { return static_cast<double>(row.count) * row.Segments(); }

std::string Whole(double v) {
    // Converting a double beyond the range of long long is undefined, so huge totals are capped at
    // 1e18, which still fits.
    return std::to_string(static_cast<long long>(std::min(v, 1e18)));
}

}  // namespace

LevelTotals LevelTotals::Of(const LevelFile& level) {
    LevelTotals t;
    t.pieces = static_cast<double>(level.track.size());
    for (const TrackPiece& p : level.track) {
        const double length = TrackPath::PieceLength(p);
        t.roadMetres += length;
        if (p.kind != PieceKind::Gap) t.colliders += 1.0;  // the road's own mesh
        CountRails(p, length, t);
    }
    for (const Placement& c : level.coins) t.coins += c.count;
    for (const Hazard& h : level.hazards) {
        t.hazardParts += h.where.count * HazardParts(h);
        t.colliders += h.where.count;
    }
    for (const Prop& p : level.props) t.props += p.where.count;
    for (const PathRow& row : level.pathRows) {
        (row.kind == PathRowKind::Coins ? t.coins : t.props) += RowItems(row);
        t.anchors += static_cast<double>(row.anchors.size());
    }
    // Must follow the loops above, since `t.coins` has to hold both the placed coins and those of
    // the path rows by now.
    t.colliders += t.coins + 3.0;  // each coin's pickup; the start and finish lines, the kill volume
    return t;
}

bool ListWithin(DataReader& r, const char* key, int limit, const char* what) {
    if (!r.Has(key)) return true;
    const engine::Json* v = engine::json::Member(r.value(), key);
    // A value that is not an array passes here, because this check bounds length and not type.
    if (!v->is_array() || v->size() <= static_cast<std::size_t>(limit)) return true;
    r.Fail(key, std::to_string(v->size()) + " entries, more " + what + " than the " + std::to_string(limit) +
                    " a level may have; not read");
    return false;
}

bool CheckBudget(DataReader& r, const LevelFile& level) {
    const LevelTotals t = LevelTotals::Of(level);
    bool ok = true;
    // A total equal to its limit passes. Nothing returns early, so one call reports each total
    // that is over, not just the first.
    auto over = [&](double total, double limit, const char* key, const std::string& what, const char* unit = "") {
        if (total <= limit) return;
        ok = false;
        r.Fail(key, Whole(total) + " " + what + " in all, more than the " + Whole(limit) + unit + " a level may have");
    };
    over(t.roadMetres, B::kRoadMetres, "track", "m of road", " m");
    over(t.pieces, B::kPieces, "track", "pieces");
    over(t.railPosts, B::kRailPosts, "track", "rail posts (rail boxes and bridge posts)");
    over(t.coins, B::kCoins, "coins", "coins (the coin path rows' included)");
    over(t.props, B::kProps, "props", "decorations (the cone path rows' included)");
    over(t.hazardParts, B::kHazardParts, "hazards", "hazard parts (spikes, plates, pool rims, triggers)");
    over(t.anchors, B::kAnchors, "pathRows", "path row anchors");
    // Colliders come from several lists at once, so no single key is named.
    over(t.colliders, B::kColliders, "", "colliders (road, rails, coins, hazards, lines)");
    return ok;
}

}  // namespace starlap
