/*
 * Builds a chain of cubic curves through the anchors and places template copies along it. Start
 * calls BuildPoints, which lays the first segment, appends the others through AddSegment and
 * closes the chain last; then it instantiates a copy at each position PlacementsOf returns. The
 * editing methods work on the same `points` array and find neighbours by index arithmetic, with
 * LoopIndex wrapping the ends of a closed path. They need a built path, since AddSegment starts
 * from the last two points.
 */
#include "game/gameplay/Path2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/gameplay/Bezier.h"

namespace starlap {

namespace {

// Unit length, or zero for a vector too short to have a direction (as for the control points
// of an anchor with no neighbours).
glm::vec3 Normalised(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

// The end anchor wraps: three closed anchors make 9 points, so segment 2 takes 6, 7, 8 and index
// 9, which becomes 0.
std::array<glm::vec3, 4> Path2::GetPointsInSegment(int s) const {
    return {points[static_cast<std::size_t>(3 * s)], points[static_cast<std::size_t>(3 * s + 1)],
            points[static_cast<std::size_t>(3 * s + 2)], points[static_cast<std::size_t>(LoopIndex(3 * s + 3))]};
}

void Path2::AddSegment(const glm::vec3& anchorPos) {
    if (isClosed) {
        // Extend the open chain, then close it again over the new last anchor.
        SetClosed(false);
        AddSegment(anchorPos);
        SetClosed(true);
        return;
    }
    const glm::vec3 last = points.back();
    // The control leaving the old end mirrors the one entering it, which keeps the tangent: an end
    // at x = 10 with its control at 8 gives 12, and a new anchor at 20 then gets its control at
    // 16.
    const glm::vec3 reflected = last + (last - points[points.size() - 2]);
    points.push_back(reflected);
    points.push_back((reflected + anchorPos) / 2.0f);
    points.push_back(anchorPos);
    if (autoSetControlPoints) AutoSetAllAffectedControlPoints(NumPoints() - 1);
}

void Path2::SplitSegment(const glm::vec3& anchorPos, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= NumSegments()) return;
    const int at = 3 * segmentIndex + 2;
    // The new points go between the segment's two controls: for segment 0 the anchor lands at
    // index 3, and the old second control moves from 2 to 5, still just before its own anchor.
    points.insert(points.begin() + at, {glm::vec3(0.0f), anchorPos, glm::vec3(0.0f)});
    if (autoSetControlPoints) {
        AutoSetAllAffectedControlPoints(at + 1);
    } else {
        // Needed even with automatic controls off, as the zero placeholders would pull the curve
        // to the origin.
        AutoSetAnchorControlPoints(at + 1);
    }
}

void Path2::DeleteSegment(int anchorIndex) {
    if ((NumSegments() <= 2 && isClosed) || NumSegments() <= 1) return;
    if (anchorIndex < 0 || anchorIndex >= NumPoints() || anchorIndex % 3 != 0) return;  // not an anchor
    auto erase = [this](int from) { points.erase(points.begin() + from, points.begin() + from + 3); };
    if (anchorIndex == 0) {
        // The last point is the control entering anchor 0. Once the next anchor takes over index
        // 0, that anchor's entering control has to stand there.
        if (isClosed) points.back() = points[2];
        erase(0);
    } else if (anchorIndex == NumPoints() - 1 && !isClosed) {
        erase(anchorIndex - 2);
    } else {
        erase(anchorIndex - 1);
    }
}

void Path2::MovePoint(int i, const glm::vec3& pos) {
    if (i < 0 || i >= NumPoints()) return;
    const bool anchor = i % 3 == 0;
    if (!anchor && autoSetControlPoints) return;
    const glm::vec3 delta = pos - points[static_cast<std::size_t>(i)];
    points[static_cast<std::size_t>(i)] = pos;
    if (autoSetControlPoints) {
        AutoSetAllAffectedControlPoints(i);
        return;
    }
    if (anchor) {
        if (i + 1 < NumPoints() || isClosed) points[static_cast<std::size_t>(LoopIndex(i + 1))] += delta;
        if (i - 1 >= 0 || isClosed) points[static_cast<std::size_t>(LoopIndex(i - 1))] += delta;
        return;
    }
    const bool nextIsAnchor = (i + 1) % 3 == 0;
    // Around anchor 3, control 2 pairs with 4 and 4 with 2.
    const int partner = nextIsAnchor ? i + 2 : i - 2;
    const int anchorIndex = nextIsAnchor ? i + 1 : i - 1;
    if ((partner >= 0 && partner < NumPoints()) || isClosed) {
        const glm::vec3 a = points[static_cast<std::size_t>(LoopIndex(anchorIndex))];
        glm::vec3& p = points[static_cast<std::size_t>(LoopIndex(partner))];
        // The partner keeps its own distance and changes direction only. A control dropped on its
        // anchor has no direction, so the partner lands there too.
        const float keep = glm::length(a - p);
        p = a + Normalised(a - pos) * keep;
    }
}

void Path2::SetAutoSetControlPoints(bool value) {
    if (value == autoSetControlPoints) return;
    autoSetControlPoints = value;
    if (value) AutoSetAllControlPoints();
}

void Path2::SetClosed(bool value) {
    if (value == isClosed) return;
    isClosed = value;
    if (points.size() < 4) return;  // not built yet: Start closes it
    if (value) {
        const glm::vec3 last = points.back(), beforeLast = points[points.size() - 2];
        points.push_back(last + (last - beforeLast));
        points.push_back(points[0] + (points[0] - points[1]));
        if (autoSetControlPoints) {
            AutoSetAnchorControlPoints(0);
            AutoSetAnchorControlPoints(NumPoints() - 3);
        }
    } else {
        points.resize(points.size() - 2);
        if (autoSetControlPoints) AutoSetStartAndEndControls();
    }
}

// `dir` points back toward the previous anchor and d[1] is negative, so the second control goes
// forward. With neighbours at x = 0 and 30 around an anchor at 10, dir is -1 and the controls land
// at 5 and 20.
void Path2::AutoSetAnchorControlPoints(int anchorIndex) {
    const glm::vec3 p = points[static_cast<std::size_t>(anchorIndex)];
    glm::vec3 dir(0.0f);
    float d[2] = {0.0f, 0.0f};
    if (anchorIndex - 3 >= 0 || isClosed) {
        const glm::vec3 v = points[static_cast<std::size_t>(LoopIndex(anchorIndex - 3))] - p;
        dir += Normalised(v);
        d[0] = glm::length(v);
    }
    if (anchorIndex + 3 < NumPoints() || isClosed) {
        const glm::vec3 v = points[static_cast<std::size_t>(LoopIndex(anchorIndex + 3))] - p;
        dir -= Normalised(v);
        d[1] = -glm::length(v);
    }
    dir = Normalised(dir);
    for (int k = 0; k < 2; ++k) {
        const int c = anchorIndex - 1 + 2 * k;
        if ((c >= 0 && c < NumPoints()) || isClosed) points[static_cast<std::size_t>(LoopIndex(c))] = p + dir * d[k] * 0.5f;
    }
}

void Path2::AutoSetAllAffectedControlPoints(int updatedAnchorIndex) {
    // The neighbouring anchors are redone too, since their tangents depend on this one's position.
    for (int i = updatedAnchorIndex - 3; i <= updatedAnchorIndex + 3; i += 3) {
        if ((i >= 0 && i < NumPoints()) || isClosed) AutoSetAnchorControlPoints(LoopIndex(i));
    }
    AutoSetStartAndEndControls();
}

void Path2::AutoSetAllControlPoints() {
    for (int i = 0; i < NumPoints(); i += 3) AutoSetAnchorControlPoints(i);
    AutoSetStartAndEndControls();
}

void Path2::AutoSetStartAndEndControls() {
    if (isClosed || NumPoints() < 4) return;
    const std::size_t n = points.size();
    points[1] = (points[0] + points[2]) / 2.0f;
    points[n - 2] = (points[n - 1] + points[n - 3]) / 2.0f;
}

void Path2::BuildPoints() {
    points.clear();
    if (trans.size() < 2 || !trans[0] || !trans[1]) {
        engine::Log::Warning("Path2 on '{}' needs at least two anchors; it lays no path", gameObject().name);
        return;
    }
    // The flag is lowered while building so that AddSegment does not open and reclose the chain
    // each time, and so that SetClosed at the end sees a change and adds the closing controls.
    const bool closeIt = isClosed;
    isClosed = false;
    const glm::vec3 a0 = trans[0]->position(), a1 = trans[1]->position();
    const glm::vec3 m = (a0 + a1) / 2.0f;
    const glm::vec3 sag(0.0f, kFirstSegmentSag, 0.0f);
    points = {a0, (m + a0) / 2.0f - sag, (m + a1) / 2.0f - sag, a1};
    for (std::size_t i = 2; i < trans.size(); ++i) {
        if (trans[i]) AddSegment(trans[i]->position());
    }
    SetClosed(closeIt);
}

std::vector<glm::vec3> Path2::PlacementsOf(int segment) const {
    std::vector<glm::vec3> out;
    if (segment < 0 || segment >= NumSegments() || segment >= static_cast<int>(numPoint.size())) return out;
    const auto p = GetPointsInSegment(segment);
    const int n = numPoint[static_cast<std::size_t>(segment)];
    // A count of 3 gives t = 0.25, 0.5 and 0.75; a count of 0 gives no positions.
    for (int j = 1; j <= n; ++j) {
        out.push_back(Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], static_cast<float>(j) / static_cast<float>(n + 1)));
    }
    return out;
}

void Path2::Start() {
    BuildPoints();
    if (static_cast<int>(numPoint.size()) < NumSegments()) {
        engine::Log::Warning("Path2 on '{}': numPoint has {} entries for {} segments; the rest get no copies",
                             gameObject().name, numPoint.size(), NumSegments());
    }
    for (int s = 0; s < NumSegments(); ++s) {
        for (const glm::vec3& at : PlacementsOf(s)) {
            engine::GameObject* copy = engine::Runtime::Current().Instantiate(obj_template, parentTrans.Get());
            copy->transform().SetPosition(at);
            placed_.emplace_back(copy);
        }
    }
}

}  // namespace starlap
