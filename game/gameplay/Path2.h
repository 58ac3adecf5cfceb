// Path2: a smooth path through a list of anchor transforms, built when its scene starts, with
// copies of a template placed along it; and the editing operations of such a path.
//
// The path is a chain of cubic Bezier segments kept as one flat list of points. Anchors sit at
// the indices divisible by 3; index 3k+1 is the control leaving anchor k and 3k+2 the control
// entering anchor k+1. An open path of n anchors has 3n-2 points; a closed one 3n, the last two
// being the controls of the segment from the last anchor back to anchor 0. Every edit keeps this
// layout. With automatic control points on, each edit recomputes the affected controls so the
// path bends smoothly through its anchors (each control on the bisecting tangent, half way to
// its neighbouring anchor); with it off, moving an anchor carries its controls along and moving
// a control turns its partner so the tangent stays continuous.
//
// At start the first segment is laid with its controls 50 units below the straight line between
// the first two anchors (it sags), and every further anchor is added with AddSegment. Then, per
// segment s, numPoint[s] copies are spread evenly in t, both anchors excluded. Edits made later
// change the points only; copies already placed stay where they are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace starlap {

class Path2 : public engine::Component {
public:
    static constexpr float kFirstSegmentSag = 50.0f;  // how far below the line the first controls sit

    engine::Ref<engine::Transform> parentTrans;   // parent of the placed copies
    std::vector<int> numPoint;                    // copies per segment, one entry per segment
    std::string obj_template;                     // resource path of the copied object
    std::vector<engine::Ref<engine::Transform>> trans;  // the anchors, at least two
    std::vector<glm::vec3> points;

    int NumPoints() const { return static_cast<int>(points.size()); }
    int NumSegments() const { return NumPoints() / 3; }
    int LoopIndex(int i) const { return (i + NumPoints()) % NumPoints(); }
    std::array<glm::vec3, 4> GetPointsInSegment(int s) const;

    void AddSegment(const glm::vec3& anchorPos);
    void SplitSegment(const glm::vec3& anchorPos, int segmentIndex);
    void DeleteSegment(int anchorIndex);
    void MovePoint(int i, const glm::vec3& pos);

    bool AutoSetControlPoints() const { return autoSetControlPoints; }
    void SetAutoSetControlPoints(bool value);
    bool IsClosed() const { return isClosed; }
    // Closing adds the two controls of the segment back to anchor 0; opening removes them.
    void SetClosed(bool value);

    // Lays the first segment from the anchors, adds the rest and places the copies.
    void Start() override;
    // Builds `points` from the anchors' positions as Start does, without placing copies.
    void BuildPoints();
    // Where the copies of one segment go: numPoint[s] points at t = j / (n + 1).
    std::vector<glm::vec3> PlacementsOf(int segment) const;

    // Objects placed by Start, in order (for tests and level checks).
    const std::vector<engine::Ref<engine::GameObject>>& placed() const { return placed_; }

    void AutoSetAnchorControlPoints(int anchorIndex);
    void AutoSetAllAffectedControlPoints(int updatedAnchorIndex);
    void AutoSetAllControlPoints();
    void AutoSetStartAndEndControls();

private:
    bool autoSetControlPoints = false;
    bool isClosed = false;
    std::vector<engine::Ref<engine::Transform>> listPoint;  // kept for the scene data; unused
    std::vector<engine::Ref<engine::GameObject>> placed_;
};

}  // namespace starlap
