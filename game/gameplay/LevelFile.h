// A level as written in assets/levels/levelN.json (format by example in assets/levels/README.md).
// The track is a chain of pieces, each starting where the last one ended: authors write lengths
// and angles, never coordinates. Everything else is placed along the track: `at` metres from
// the start of the track, `side` metres to the right (negative: left) of its centre line.
//
// A file with any problem is refused whole: every problem is logged, naming the file and the
// field, and the level is not built (the game goes back to "Home").
#pragma once

#include "game/gameplay/PathRow.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace starlap {

class DataReader;

enum class PieceKind { Straight, Curve, Ramp, Gap, Bridge, Plank };
enum class Rails { Both, Left, Right, None };

struct TrackPiece {
    PieceKind kind = PieceKind::Straight;
    float length = 0.0f;   // m along the centre line (a curve's arc length is worked out)
    float angle = 0.0f;    // curve: degrees, positive turns right
    float radius = 0.0f;   // curve: m, of the centre line
    float rise = 0.0f;     // m gained over the piece (negative goes down); a gap's drop is -rise
    float width = 0.0f;    // m; 0: the level's width (planks: their own default)
    Rails rails = Rails::Both;
    float botSpeed = 0.0f; // m/s the bot holds here; 0: worked out from the bends
    float botSide = 0.0f;  // m right of the centre line the bot drives along
};

// Something placed along the track, repeated `count` times every `every` metres.
struct Placement {
    float at = 0.0f;
    float side = 0.0f;
    float sideTo = 0.0f;  // side of the last of a row (sweeps across the road); equals side by default
    float up = 0.0f;      // m above the road surface (or the sea, for islands)
    int count = 1;
    float every = 4.0f;
};

enum class HazardKind { Spikes, Water };

struct Hazard {
    HazardKind kind = HazardKind::Spikes;
    Placement where;
    float length = 3.0f;  // m along the track
    float width = 3.0f;   // m across
};

// A barrier is the one solid prop: a striped wall across the road, its face at `at` toward the
// finish, tagged "fence" (the buffer behind the start that a reversing car stops against).
enum class PropKind { Tree, Rock, Cone, Flag, Island, Arch, Buoy, Barrier };

struct Prop {
    PropKind kind = PropKind::Tree;
    Placement where;
    float size = 1.0f;    // scale; an island's radius in metres
};

struct LevelTheme {
    glm::vec3 skyTop{0.30f, 0.58f, 0.95f};
    glm::vec3 skyHorizon{0.80f, 0.90f, 1.0f};
    glm::vec3 sea{0.16f, 0.50f, 0.74f};
    glm::vec3 road{0.27f, 0.29f, 0.34f};
};

struct LevelFile {
    std::string file;
    std::string title;
    glm::vec3 position{0.0f};  // where the track begins
    float heading = 0.0f;      // degrees, 0 faces -z, positive turns right
    float width = 9.0f;        // default road width, m
    float startAt = 9.0f;      // m: the start line
    float finishAt = 0.0f;     // m: the finish line; 0: 12 m before the track's end
    int cointAmount = 0;
    std::string coinKey = "cointAmount";  // how the file spells the coin count: cointAmount or coinAmount
    float seaBelow = 6.0f;     // m from the track's lowest point down to the sea
    LevelTheme theme;
    std::vector<TrackPiece> track;
    std::vector<Placement> coins;
    std::vector<Hazard> hazards;
    std::vector<Prop> props;
    std::vector<PathRow> pathRows;  // coins or cones along smooth curves (PathRow.h)
    // m along the track where a run's split times are taken, in order, between the start and
    // the finish lines; empty: at each quarter of the way from the start line to the finish.
    std::vector<float> splits;

    // Reads and checks a level; nothing when it has problems (each logged).
    static std::optional<LevelFile> Load(const std::string& assetPath);
    // The same from a reader, with the problems left in it (tests, tools).
    static LevelFile Parse(DataReader& reader);

    int CoinsPlaced() const;
    // Where the split times are taken: `splits`, or the quarters of the way.
    std::vector<float> SplitPoints() const;
};

// A resource path such as "level/level7" to its file, "levels/level7.json".
std::string LevelAssetFile(const std::string& resourcePath);

}  // namespace starlap
