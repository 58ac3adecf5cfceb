// World values of transforms are cached; these cases change what the cache was built from in
// each way game code can (a field write, a parent's move, a new parent, a grandparent's scale)
// and check the world values follow at once.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks cached world values on a three-level chain, A over B over C, where C starts at world (1,
// 1, 0). The tests read a world value first so that there is something cached to go stale, then
// change a transform and read again with no frame run in between. Comparison is per axis within
// 1e-4, which absorbs rounding from rotations and inverses.
void ExpectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
protected:
    Runtime rt;
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B", &a)->transform();
    Transform& c = GameObject::Create("C", &b)->transform();
    void SetUp() override {
        b.localPosition = {1, 0, 0};
        c.localPosition = {0, 1, 0};
    }
};

TEST_F(TransformTest, WorldValuesFollowEveryKindOfChangeAbove) {
    ExpectNear(c.position(), {1, 1, 0}, "first read builds the cache");
    a.localPosition.x += 10.0f;  // a field write two levels up
    ExpectNear(c.position(), {11, 1, 0}, "grandparent moved");
    a.localScale = glm::vec3(2.0f);
    // A is at x = 10 and doubles the offset (1, 1, 0) beneath it: (10 + 2, 2, 0).
    ExpectNear(c.position(), {12, 2, 0}, "grandparent scaled");
    ExpectNear(c.lossyScale(), glm::vec3(2.0f), "scale inherited");
    b.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The quarter turn takes C's local (0, 1, 0) to (-1, 0, 0), which cancels B's (1, 0, 0). C
    // therefore lands on A's own position.
    ExpectNear(c.position(), {10, 0, 0}, "parent turned");
    ExpectNear(c.up(), {-1, 0, 0}, "rotation inherited");
    ExpectNear(c.InverseTransformPoint(c.position()), {0, 0, 0}, "the inverse follows too");
    ExpectNear(glm::vec3(c.localToWorldMatrix()[3]), c.position(), "matrix and position agree");
}

TEST_F(TransformTest, ReparentingRebuildsTheSubtreeUnderTheNewChain) {
    Transform& d = GameObject::Create("D")->transform();
    d.localPosition = {0, 0, 5};
    ExpectNear(c.position(), {1, 1, 0}, "cached under A");
    // False keeps the local values, so the world position changes; true, used further down, keeps
    // the world pose and rewrites the local values.
    b.SetParent(&d, false);
    ExpectNear(c.position(), {1, 1, 5}, "kept local values under D");
    d.localPosition.z = 7.0f;
    ExpectNear(c.position(), {1, 1, 7}, "the new parent's moves reach the grandchild");
    a.localPosition = {100, 0, 0};
    ExpectNear(c.position(), {1, 1, 7}, "the old parent no longer matters");
    b.SetParent(nullptr, true);
    ExpectNear(c.position(), {1, 1, 7}, "world pose kept when made a root");
    ExpectNear(b.localPosition, {1, 0, 7}, "its local values are now world values");
}

TEST_F(TransformTest, SettingWorldValuesUnderAMovedParentLandsWhereAsked) {
    (void)c.position();
    a.localPosition = {3, 0, 0};
    c.SetPosition({0, 0, 0});
    ExpectNear(c.position(), {0, 0, 0}, "placed through the parent's fresh inverse");
    // B now sits at x = 3 + 1 = 4, hence -4. An inverse left over from before the move would have
    // given -1.
    ExpectNear(c.localPosition, {-4, 0, 0}, "local value relative to the moved chain");
}

TEST_F(TransformTest, HierarchyOrderIsDepthFirstWithRootsInCreationOrder) {
    Transform& b2 = GameObject::Create("B2", &a)->transform();
    Transform& root2 = GameObject::Create("Root2")->transform();
    EXPECT_TRUE(a.IsBefore(c));
    // The full order at this point is A, B, C, B2, Root2.
    EXPECT_TRUE(c.IsBefore(b2)) << "a whole subtree comes before the next sibling";
    EXPECT_TRUE(b2.IsBefore(root2));
    EXPECT_FALSE(root2.IsBefore(c));
    b2.SetAsFirstSibling();
    EXPECT_TRUE(b2.IsBefore(b));
    // The order is strict: a transform does not come before itself.
    EXPECT_FALSE(b.IsBefore(b));
}

}  // namespace
