// The Bezier path: the first segment's sag and AddSegment's reflection, placing copies, and
// every edit with the layout it must keep (anchors at multiples of 3, 3n-2 points open, 3n
// closed).
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/gameplay/Bezier.h"
#include "game/gameplay/Path2.h"

#include <gtest/gtest.h>

using namespace starlap;
using V = glm::vec3;
using Points = std::vector<glm::vec3>;

namespace {

// Builds Path2 objects from a few anchors, applies one edit at a time and compares the resulting
// point list with values worked out by hand or with the list before the edit. The list runs
// anchor, control, control, anchor, so segment i starts at index 3i, and on a closed path the last
// two controls lead back to point 0. ExpectNear compares positions within a tolerance, while
// ExpectLayout checks that an edit left the right number of points and segments. Where points must
// stay untouched, the tests compare exactly instead.
void ExpectNear(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(glm::distance(actual[i], expected[i]), 0.0f, 1e-4f) << "point " << i << ": (" << actual[i].x << ", "
                                                                       << actual[i].y << ", " << actual[i].z << ")";
    }
}

// Takes the number of anchors expected after the edit. Three open anchors mean 7 points and 2
// segments; four closed ones mean 12 points and 4 segments.
void ExpectLayout(const Path2& p, int anchors) {
    EXPECT_EQ(p.NumPoints(), p.IsClosed() ? 3 * anchors : 3 * anchors - 2);
    EXPECT_EQ(p.NumSegments(), p.IsClosed() ? anchors : anchors - 1);
}

class Path2Test : public ::testing::Test {
protected:
    Path2& Build(const Points& anchors, bool closed = false, bool automatic = false) {
        // Made inactive, so that Start does not place copies while the path is still being set up.
        // The one test that wants them activates the object itself.
        auto* go = engine::GameObject::Create("Path", nullptr, false);
        auto& path = go->AddComponent<Path2>();
        for (const V& a : anchors) {
            auto* anchor = engine::GameObject::Create("Anchor", &go->transform());
            anchor->transform().localPosition = a;
            path.trans.emplace_back(&anchor->transform());
        }
        // Both modes are set while the path has no points yet, so BuildPoints lays out the list
        // for them in one go.
        path.SetClosed(closed);
        path.SetAutoSetControlPoints(automatic);
        path.BuildPoints();
        return path;
    }
    Path2& Straight3() { return Build({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}); }
    engine::Runtime rt;
};

TEST_F(Path2Test, ThreeAnchorsGiveSevenPointsWithASaggingFirstSegment) {
    Path2& p = Straight3();
    // The first segment's controls lie a quarter and three quarters along, 50 down. AddSegment
    // mirrors (7.5, -50) across the anchor (10, 0) to get (12.5, 50), and the next control is half
    // way from there to the new anchor: (16.25, 25).
    ExpectNear(p.points, {{0, 0, 0}, {2.5f, -50, 0}, {7.5f, -50, 0}, {10, 0, 0}, {12.5f, 50, 0}, {16.25f, 25, 0}, {20, 0, 0}});
    ExpectLayout(p, 3);
    const auto seg = p.GetPointsInSegment(1);
    EXPECT_EQ(seg[0], V(10, 0, 0));
    EXPECT_EQ(seg[3], V(20, 0, 0));
}

TEST_F(Path2Test, CubicEvaluationHoldsItsEndsOutsideZeroToOne) {
    const V a{0, 0, 0}, b{0, 10, 0}, c{10, 10, 0}, d{10, 0, 0};
    EXPECT_EQ(Bezier::EvaluateCubic(a, b, c, d, -1.0f), a);
    EXPECT_EQ(Bezier::EvaluateCubic(a, b, c, d, 2.0f), d);
    // At one half a cubic weighs its points 1, 3, 3, 1 over 8: x = (30 + 10) / 8 = 5 and y = (30 +
    // 30) / 8 = 7.5. The quadratic below weighs them 1, 2, 1 over 4.
    EXPECT_NEAR(glm::distance(Bezier::EvaluateCubic(a, b, c, d, 0.5f), V(5, 7.5f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(Bezier::EvaluateQuadratic(a, b, c, 0.5f), V(2.5f, 7.5f, 0));
}

TEST_F(Path2Test, StartPlacesCopiesEvenlyInTWithoutTheAnchors) {
    rt.RegisterTemplate("test/coin", [](engine::Transform* parent) { return engine::GameObject::Create("Coin", parent); });
    Path2& p = Straight3();
    auto* parent = engine::GameObject::Create("Coins");
    p.parentTrans = &parent->transform();
    p.obj_template = "test/coin";
    // Copies per segment: n of them sit at t = k / (n + 1), so 3 give 0.25, 0.5 and 0.75, and 1
    // gives 0.5.
    p.numPoint = {3, 1};
    // Comes last because Start reads the parent, template and counts set above.
    p.gameObject().SetActive(true);
    rt.Frame(0.02f);
    ASSERT_EQ(parent->transform().childCount(), 4);
    const auto s0 = p.GetPointsInSegment(0), s1 = p.GetPointsInSegment(1);
    const Points expected = {Bezier::EvaluateCubic(s0[0], s0[1], s0[2], s0[3], 0.25f),
                             Bezier::EvaluateCubic(s0[0], s0[1], s0[2], s0[3], 0.5f),
                             Bezier::EvaluateCubic(s0[0], s0[1], s0[2], s0[3], 0.75f),
                             Bezier::EvaluateCubic(s1[0], s1[1], s1[2], s1[3], 0.5f)};
    Points placed;
    for (auto* c : parent->transform().children()) placed.push_back(c->position());
    ExpectNear(placed, expected);
    // Both controls are 50 down and carry 3/8 each: -50 * 0.75 = -37.5.
    EXPECT_NEAR(placed[1].y, -37.5f, 1e-4f) << "the sag";
}

TEST_F(Path2Test, DeletingKeepsTheLayoutAndRefusesToShortenTooFar) {
    Path2& one = Build({{0, 0, 0}, {10, 0, 0}});
    const Points before = one.points;
    one.DeleteSegment(0);
    // Both anchors of the single segment are tried, since the first and the last take different
    // paths when deleted.
    one.DeleteSegment(3);
    EXPECT_EQ(one.points, before) << "one segment stays";

    struct Row {
        const char* what;
        int anchor;
        std::vector<int> kept;  // indices into the points before the delete
    };
    // Three points go in each case. The first anchor takes 1 and 2 along, the last takes 7 and 8,
    // and an inner one takes the controls on either side of it, 2 and 4, so its neighbours keep
    // theirs.
    for (const Row& r : {Row{"first anchor", 0, {3, 4, 5, 6, 7, 8, 9}}, Row{"last anchor", 9, {0, 1, 2, 3, 4, 5, 6}},
                         Row{"inner anchor", 3, {0, 1, 5, 6, 7, 8, 9}}}) {
        SCOPED_TRACE(r.what);
        Path2& p = Build({{0, 0, 0}, {10, 0, 0}, {20, 0, 5}, {30, 0, 0}});
        const Points old = p.points;
        p.DeleteSegment(r.anchor);
        Points expected;
        for (int i : r.kept) expected.push_back(old[static_cast<std::size_t>(i)]);
        // Exact on purpose: without automatic controls the surviving points must not be
        // recomputed.
        EXPECT_EQ(p.points, expected);
        ExpectLayout(p, 3);
    }
}

TEST_F(Path2Test, MovingWithoutAutomaticControlsCarriesAndTurnsTheControls) {
    Path2& p = Straight3();
    const Points old = p.points;
    // Moves the anchor by (1, 0, 0); the controls on both sides must shift by the same amount.
    p.MovePoint(3, {11, 0, 0});
    EXPECT_EQ(p.points[2], old[2] + V(1, 0, 0));
    EXPECT_EQ(p.points[4], old[4] + V(1, 0, 0));
    EXPECT_EQ(p.points[3], V(11, 0, 0));
    p.MovePoint(6, {20, 0, 2});  // the last anchor has one control
    EXPECT_EQ(p.points[5], old[5] + V(0, 0, 2));

    // A control: its partner across the anchor turns to the opposite side, keeping its length.
    Path2& q = Straight3();
    // About 50.06, the length from (10, 0) to (12.5, 50). The moved control ends up 4 from the
    // anchor, but its partner keeps this length and takes over just the direction.
    const float keep = glm::distance(q.points[4], q.points[3]);
    q.MovePoint(2, {10, 0, -4});  // enters anchor 3 from -z
    EXPECT_NEAR(glm::distance(q.points[4], V(10, 0, keep)), 0.0f, 1e-4f);
    q.MovePoint(1, {0, 3, 0});  // leaves anchor 0: no partner
    EXPECT_EQ(q.points[1], V(0, 3, 0));
}

TEST_F(Path2Test, AutomaticControlsSitOnTheBisectingTangentAtHalfTheDistance) {
    Path2& p = Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    // Switching the mode on recomputes the controls at once, with no second BuildPoints.
    p.SetAutoSetControlPoints(true);
    // Anchor (10,0,0): neighbours at -x (10 away) and +z (10 away): the tangent runs along (1,0,1).
    const V t = glm::normalize(V(1, 0, 1));
    EXPECT_NEAR(glm::distance(p.points[2], V(10, 0, 0) - t * 5.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p.points[4], V(10, 0, 0) + t * 5.0f), 0.0f, 1e-4f);
    // The end controls sit half way between their anchor and the next control.
    EXPECT_EQ(p.points[1], (p.points[0] + p.points[2]) / 2.0f);
    EXPECT_EQ(p.points[5], (p.points[6] + p.points[4]) / 2.0f);

    const Points before = p.points;
    // Index 4 is a control, not a multiple of 3, so the move is refused. Moving anchor 6 below is
    // still allowed.
    p.MovePoint(4, {50, 50, 50});
    EXPECT_EQ(p.points, before) << "controls are not moved by hand while automatic";
    p.SetAutoSetControlPoints(true);
    EXPECT_EQ(p.points, before) << "setting the same value does nothing";
    p.MovePoint(6, {20, 0, 0});  // back on the line: every control lies on it
    for (const V& c : p.points) EXPECT_NEAR(c.y + c.z, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p.points[4], V(15, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(Path2Test, SplittingInsertsAnAnchorWithItsOwnControls) {
    Path2& p = Straight3();
    const Points old = p.points;
    // The new anchor goes in at index 6 with its controls at 5 and 7, so the old last anchor moves
    // from 6 to 9.
    p.SplitSegment({15, 0, 4}, 1);
    ExpectLayout(p, 4);
    EXPECT_EQ(p.points[6], V(15, 0, 4));
    EXPECT_EQ(p.points[3], old[3]);
    EXPECT_EQ(p.points[4], old[4]) << "without automatic controls only the new anchor's are set";
    EXPECT_EQ(p.points[9], old[6]);
    // The new anchor's controls: toward each neighbour along the bisector, half way.
    const V dir = glm::normalize(glm::normalize(V(10, 0, 0) - V(15, 0, 4)) - glm::normalize(V(20, 0, 0) - V(15, 0, 4)));
    EXPECT_NEAR(glm::distance(p.points[5], V(15, 0, 4) + dir * glm::length(V(-5, 0, -4)) * 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p.points[7], V(15, 0, 4) - dir * glm::length(V(5, 0, -4)) * 0.5f), 0.0f, 1e-4f);
}

TEST_F(Path2Test, AClosedPathLoopsBackToItsFirstAnchor) {
    Path2& p = Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, true);
    ExpectLayout(p, 4);
    // The closing segment uses points 9, 10 and 11 and then wraps round to 0.
    const auto back = p.GetPointsInSegment(3);
    EXPECT_EQ(back[0], V(0, 0, 10));
    EXPECT_EQ(back[3], V(0, 0, 0));
    EXPECT_EQ(p.LoopIndex(-1), p.NumPoints() - 1);
    // A square: every anchor's controls are symmetric, none of them left at an end.
    EXPECT_NEAR(glm::distance(p.points[1], V(0, 0, 0) + glm::normalize(V(1, 0, -1)) * 5.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p.points[11], V(0, 0, 0) - glm::normalize(V(1, 0, -1)) * 5.0f), 0.0f, 1e-4f);

    // Controls follow an anchor by the same offset just in manual mode; automatic mode would
    // compute them anew. Switching off leaves the points as they are.
    p.SetAutoSetControlPoints(false);
    const Points old = p.points;
    p.MovePoint(0, {0, 1, 0});  // its controls at 1 and at the end move with it
    EXPECT_EQ(p.points[1], old[1] + V(0, 1, 0));
    EXPECT_EQ(p.points[11], old[11] + V(0, 1, 0));

    const Points beforeDelete = p.points;
    p.DeleteSegment(0);  // the closing segment now enters anchor 3 (was 1's entry control)
    ExpectLayout(p, 3);
    // Of the 12 points, 0, 1 and the old closing control 11 are gone. Old point 2, which led into
    // anchor 3, takes the last place, and anchor 3 becomes the start.
    EXPECT_EQ(p.points.back(), beforeDelete[2]);
    EXPECT_EQ(p.points[0], beforeDelete[3]);

    Path2& two = Build({{0, 0, 0}, {10, 0, 0}}, true);
    const Points kept = two.points;
    two.DeleteSegment(0);
    EXPECT_EQ(two.points, kept) << "a closed path keeps at least two segments";
    // Opening drops the two controls of the closing segment: 6 points become 4.
    two.SetClosed(false);
    ExpectLayout(two, 2);
}

TEST_F(Path2Test, AddingToAClosedPathKeepsItClosed) {
    Path2& p = Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    // Adds three points, 9 to 12. The new anchor lands at index 9 and so becomes the start of the
    // closing segment.
    p.AddSegment({0, 0, 10});
    ExpectLayout(p, 4);
    EXPECT_EQ(p.GetPointsInSegment(3)[0], V(0, 0, 10));
}

}  // namespace
