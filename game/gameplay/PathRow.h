// PathRow: a row of coins or cones laid along a smooth curve through a few anchors, written in a
// level file as
//   "pathRows": [{"kind": "coins", "count": 3, "closed": false,
//                 "anchors": [{"at": 30, "side": -3}, {"at": 50, "side": 3, "up": 1.5}, {"at": 70, "side": -3}]}]
// `at` is metres along the track, `side` metres right of its centre line, `up` metres above the
// road. The curve is a chain of cubic Bezier segments (Path2) with automatic control points, so
// it bends smoothly through every anchor; `count` items go on each segment, spread evenly and
// leaving the anchors themselves free. A closed row also runs from the last anchor back to the
// first (a ring). A coin row's coins count toward the level's `cointAmount`.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace starlap {

class DataReader;
class TrackPath;

enum class PathRowKind { Coins, Cones };

struct PathRowAnchor {
    float at = 0.0f;
    float side = 0.0f;
    float up = 0.0f;
};

struct PathRow {
    PathRowKind kind = PathRowKind::Coins;
    std::vector<PathRowAnchor> anchors;
    int count = 1;  // items per segment
    bool closed = false;

    int Segments() const;
    int Items() const { return count * Segments(); }
};

// One item of a row: where it stands (on the curve, at the anchors' height above the road) and
// which way the curve runs there (degrees, 0 faces -z, positive turned right).
struct PathRowPlace {
    PathRowKind kind = PathRowKind::Coins;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

// Reads one entry of "pathRows"; problems go to the reader.
PathRow ReadPathRow(DataReader& r);
// Rules that need the track: every anchor on it (0 to `trackLength` m).
void CheckPathRow(DataReader& r, const PathRow& row, float trackLength);

// Lays the rows of one kind along the track: builds each row's Path2 under `parent` (a "Path Row"
// object with its anchors, kept for inspection and disabled so it places nothing itself) and
// returns the places of their items, row by row.
std::vector<PathRowPlace> LayPathRows(const std::vector<PathRow>& rows, PathRowKind kind, const TrackPath& path,
                                      engine::Transform* parent);

}  // namespace starlap
