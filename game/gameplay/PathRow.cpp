/*
 * Reads rows of items from level data, checks them against the track and turns them into positions
 * with headings. ReadPathRow gathers the values, CheckPathRow takes the track's length as well,
 * and LayPathRows puts each row's anchors on the track, runs a Path2 curve through them and
 * samples it. The Path2 serves for its points alone; the sampling is done here because each result
 * also carries a yaw.
 */
#include "game/gameplay/PathRow.h"

#include "engine/core/GameObject.h"
#include "game/core/DataReader.h"
#include "game/gameplay/Bezier.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/Path2.h"
#include "game/gameplay/TrackPath.h"

#include <cmath>

namespace starlap {

namespace {

constexpr float kTangentStep = 0.01f;  // of a segment's t, either side, for the direction of the curve

PathRowAnchor ReadAnchor(DataReader& r) {
    PathRowAnchor a;
    r.Require("at", a.at, "metres along the track");
    r.Optional("side", a.side, "metres right of the centre line");
    r.Optional("up", a.up, "metres above the road");
    return a;
}

// Gives 0 along -Z and 90 toward +X; the slope of the direction is ignored.
float YawOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, -direction.z));
}

}  // namespace

int PathRow::Segments() const {
    const int n = static_cast<int>(anchors.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

PathRow ReadPathRow(DataReader& r) {
    PathRow row;
    std::string kind;
    if (r.Require("kind", kind, "coins or cones")) {
        if (kind == "coins") {
            row.kind = PathRowKind::Coins;
        } else if (kind == "cones") {
            row.kind = PathRowKind::Cones;
        } else {
            r.Fail("kind", "expected coins or cones, found \"" + kind + "\"");
        }
    }
    // The range is tested just when Require succeeds, so a count that was not read draws no second
    // complaint.
    if (r.Require("count", row.count, "items per segment, a whole number above 0") && row.count < 1) {
        r.Fail("count", "expected items per segment, a whole number above 0");
    }
    r.Optional("closed", row.closed, "true or false");
    // Tested before the items are read, so a list over the budget is not turned into anchors.
    if (!ListWithin(r, "anchors", LevelBudget::kAnchors, "anchors")) return row;
    for (DataReader& a : r.Items("anchors", true)) row.anchors.push_back(ReadAnchor(a));
    // With two anchors the closing segment would only lead back between the same pair, so a closed
    // row needs a third.
    const std::size_t least = row.closed ? 3 : 2;
    if (r.Has("anchors") && row.anchors.size() < least) {
        r.Fail("anchors", std::string("needs at least ") + (row.closed ? "3 anchors for a closed row" : "2 anchors"));
    }
    return row;
}

void CheckPathRow(DataReader& r, const PathRow& row, float trackLength) {
    for (std::size_t i = 0; i < row.anchors.size(); ++i) {
        const float at = row.anchors[i].at;
        if (at < 0.0f || at > trackLength) {
            r.Fail("anchors[" + std::to_string(i) + "].at",
                   "lies outside the track (0 to " + std::to_string(static_cast<int>(trackLength)) + " m)");
        }
    }
}

std::vector<PathRowPlace> LayPathRows(const std::vector<PathRow>& rows, PathRowKind kind, const TrackPath& path,
                                      engine::Transform* parent) {
    std::vector<PathRowPlace> places;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const PathRow& row = rows[n];
        // Coins and cones are laid by separate calls; the object's name still uses the row's index
        // in the full list.
        if (row.kind != kind || row.Segments() == 0) continue;
        // Kept inactive during the setup, so that the Path2 does not start before it has its
        // anchors and is disabled.
        auto* go = engine::GameObject::Create("Path Row " + std::to_string(n), parent, false);
        auto& p2 = go->AddComponent<Path2>();
        for (const PathRowAnchor& a : row.anchors) {
            auto* anchor = engine::GameObject::Create("Anchor", &go->transform());
            anchor->transform().SetPosition(path.At(a.at).At(a.side, a.up));
            p2.trans.emplace_back(&anchor->transform());
        }
        p2.numPoint.assign(static_cast<std::size_t>(row.Segments()), row.count);
        // Built open without automatic controls (as the path builds itself), then closed and
        // smoothed: the automatic controls replace the first segment's sag.
        p2.BuildPoints();
        p2.SetClosed(row.closed);
        // Comes after closing: turning this on recomputes every control, and the end anchors of a
        // closed row then have neighbours on both sides.
        p2.SetAutoSetControlPoints(true);
        p2.SetEnabled(false);  // its points are laid here; it must not place copies of its own
        for (int s = 0; s < p2.NumSegments(); ++s) {
            const auto seg = p2.GetPointsInSegment(s);
            for (int j = 1; j <= row.count; ++j) {
                // A count of 3 gives t = 0.25, 0.5 and 0.75, leaving out both anchors; the heading
                // at 0.25 comes from the curve at 0.26 and 0.24.
                const float t = static_cast<float>(j) / static_cast<float>(row.count + 1);
                const glm::vec3 ahead = Bezier::EvaluateCubic(seg[0], seg[1], seg[2], seg[3], t + kTangentStep);
                const glm::vec3 behind = Bezier::EvaluateCubic(seg[0], seg[1], seg[2], seg[3], t - kTangentStep);
                places.push_back({row.kind, Bezier::EvaluateCubic(seg[0], seg[1], seg[2], seg[3], t), YawOf(ahead - behind)});
            }
        }
        go->SetActive(true);
    }
    return places;
}

}  // namespace starlap
