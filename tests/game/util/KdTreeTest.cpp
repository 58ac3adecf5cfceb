// The k-d tree: where items hang, what a search returns and visits, the running averages, a
// stale shape until a rebuild, the rate-limited rebuild and removal order.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/util/KdTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using starlap::KdTree;

namespace {

class Item : public engine::Component {};

class KdTreeTest : public ::testing::Test {
protected:
    Item* At(glm::vec3 p) {
        auto* go = engine::GameObject::Create("item");
        go->transform().localPosition = p;
        return &go->AddComponent<Item>();
    }
    std::vector<Item*> Random(int n, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-50.0f, 50.0f);
        std::vector<Item*> items;
        for (int i = 0; i < n; ++i) items.push_back(At({u(rng), u(rng), u(rng)}));
        return items;
    }
    static Item* BruteForce(const std::vector<Item*>& items, glm::vec3 q, bool plane) {
        Item* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (Item* it : items) {
            glm::vec3 d = it->transform().position() - q;
            if (plane) d.y = 0;
            const float dd = glm::dot(d, d);
            if (dd < bestD) bestD = dd, best = it;
        }
        return best;
    }
    engine::Runtime rt;
};

TEST_F(KdTreeTest, ItemsHangByTheSplitAxisOfTheirLevelWithTiesToTheRight) {
    // 3-D mode splits x, y, z, x...; plane mode x, z, x...
    KdTree<Item> tree;
    Item* root = At({0, 0, 0});
    Item* tie = At({0, 5, 5});     // same x as the root: right
    Item* less = At({-1, 0, 0});   // smaller x: left
    Item* deeper = At({1, -1, 9});  // right of the root, then below `tie` on y (level 1): left
    tree.AddAll({root, tie, less, deeper});
    const auto* r = tree.root();
    ASSERT_EQ(r->component, root);
    EXPECT_EQ(r->right->component, tie);
    EXPECT_EQ(r->left->component, less);
    EXPECT_EQ(r->right->left->component, deeper);
    EXPECT_EQ(r->right->left->level, 2);

    KdTree<Item> plane(true);
    plane.AddAll({root, tie, deeper});
    // Level 1 splits z in plane mode: deeper (z 9) goes right of tie (z 5).
    EXPECT_EQ(plane.root()->right->right->component, deeper);
}

TEST_F(KdTreeTest, FindClosestMatchesABruteForceScanInBothModes) {
    const auto items = Random(300, 7);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-60.0f, 60.0f);
    for (bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "plane" : "3-D");
        KdTree<Item> tree(plane);
        tree.AddAll(items);
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 q{u(rng), u(rng), u(rng)};
            ASSERT_EQ(tree.FindClosest(q), BruteForce(items, q, plane)) << i;
        }
    }
}

TEST_F(KdTreeTest, PlaneModeIgnoresHeight) {
    Item* high = At({3, 100, 0});
    Item* near = At({4, 0, 0});
    KdTree<Item> plane(true), space(false);
    plane.AddAll({high, near});
    space.AddAll({high, near});
    EXPECT_EQ(plane._distance({0, 0, 0}, {0, 55, 0}), 0.0f);
    EXPECT_EQ(plane.FindClosest({3, 0, 0}), high);
    EXPECT_EQ(space.FindClosest({3, 0, 0}), near);
}

TEST_F(KdTreeTest, EqualDistancesGoToTheItemVisitedFirst) {
    Item* first = At({0, 0, 0});
    Item* a = At({-2, 0, 0});
    Item* b = At({2, 0, 0});
    KdTree<Item> tree;
    tree.AddAll({first, a, b});
    // From x = 0 the root is visited first, then its right child (ties go right), then left.
    EXPECT_EQ(tree.FindClosest({0, 5, 0}), first);
    const auto visited = tree.FindClose({0, 0, 3});
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], first);
    EXPECT_EQ(visited[1], b);
    EXPECT_EQ(tree.FindClosest({0, 10, 0}), first);
    // a and b alone: equally far from x = 0; b is visited first (the near side on a tie).
    KdTree<Item> two;
    two.AddAll({a, b});
    EXPECT_EQ(two.FindClosest({0, 0, 0}), a) << "the root is visited first";
}

TEST_F(KdTreeTest, FindCloseListsTheVisitOrderBreadthFirst) {
    // A root with two children and a grandchild on each side. Level by level: both children
    // before any grandchild; a far side is skipped when its splitting plane is not nearer than
    // the best distance at that moment.
    Item* r = At({0, 0, 0});
    Item* left = At({-10, 0, 0});
    Item* right = At({10, 0, 0});
    Item* leftUp = At({-10, 5, 0});
    Item* rightUp = At({10, 5, 0});
    KdTree<Item> tree;
    tree.AddAll({r, left, right, leftUp, rightUp});
    EXPECT_EQ(tree.FindClose({1, 1, 0}), (std::vector<Item*>{r, right, left, rightUp, leftUp}));
    EXPECT_EQ(tree.FindClose({10, 0, 0}), (std::vector<Item*>{r, right, rightUp}));
}

TEST_F(KdTreeTest, AveragesStartAtZeroAndMoveAHundredthPerSearch) {
    KdTree<Item> tree;
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), nullptr);
    EXPECT_EQ(tree.AverageSearchLength(), 0.0f) << "an empty tree leaves the averages alone";
    EXPECT_EQ(tree.AverageSearchDeep(), 0.0f);
    Item* only = At({1, 2, 3});
    tree.Add(only);
    EXPECT_EQ(tree.FindClosest({9, 9, 9}), only);
    EXPECT_FLOAT_EQ(tree.AverageSearchLength(), 0.01f);
    EXPECT_EQ(tree.AverageSearchDeep(), 0.0f);
    Item* deeper = At({5, 2, 3});
    tree.Add(deeper);  // level 1
    EXPECT_EQ(tree.FindClosest({5, 2, 3}), deeper);
    EXPECT_FLOAT_EQ(tree.AverageSearchLength(), (0.01f * 99 + 2) / 100);
    EXPECT_FLOAT_EQ(tree.AverageSearchDeep(), 0.01f);
}

TEST_F(KdTreeTest, ANotANumberSearchFindsNothingAndLeavesTheDepthAverageAlone) {
    KdTree<Item> tree;
    tree.AddAll({At({0, 0, 0}), At({1, 0, 0})});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(tree.FindClosest({nan, 0, 0}), nullptr);
    EXPECT_GT(tree.AverageSearchLength(), 0.0f) << "the nodes were still visited";
    EXPECT_EQ(tree.AverageSearchDeep(), 0.0f);
    EXPECT_NE(tree.FindClosest({0.9f, 0, 0}), nullptr) << "a later search works as before";
}

TEST_F(KdTreeTest, MovedItemsLeaveTheShapeStaleUntilItIsRebuiltInTheSameOrder) {
    Item* a = At({0, 0, 0});
    Item* b = At({10, 0, 0});
    Item* c = At({-10, 0, 0});
    KdTree<Item> tree;
    tree.AddAll({a, b, c});
    // b moves far to the left: the search still takes the right branch of x = 0 for it.
    b->transform().localPosition = {-30, 0, 0};
    EXPECT_EQ(tree.FindClosest({-29, 0, 0}), c) << "answers from the old shape";
    tree.UpdatePositions();
    EXPECT_EQ(tree.FindClosest({-29, 0, 0}), b);
    EXPECT_EQ(tree.ToList(), (std::vector<Item*>{a, b, c}));
    EXPECT_EQ(tree.root()->left->component, b);
}

TEST_F(KdTreeTest, RateLimitedRebuildRunsAtMostRateTimesASecond) {
    Item* a = At({0, 0, 0});
    Item* b = At({10, 0, 0});
    KdTree<Item> tree;
    tree.AddAll({a, b});
    tree.UpdatePositions(2.0f);  // the first call always rebuilds
    b->transform().localPosition = {-10, 0, 0};
    rt.Frame(0.25f);
    tree.UpdatePositions(2.0f);  // a quarter second later: no
    EXPECT_EQ(tree.root()->right->component, b) << "not rebuilt";
    rt.Frame(0.25f);
    tree.UpdatePositions(2.0f);  // half a second after the first: yes
    EXPECT_EQ(tree.root()->left->component, b);
}

TEST_F(KdTreeTest, RemovalRebuildsTheRestInTheirEarlierOrder) {
    Item* a = At({0, 0, 0});
    Item* b = At({5, 0, 0});
    Item* c = At({-4, 0, 0});
    Item* d = At({6, 0, 0});
    KdTree<Item> tree;
    tree.AddAll({a, b, c, d});
    tree.RemoveAt(0);
    EXPECT_EQ(tree.ToList(), (std::vector<Item*>{b, c, d}));
    EXPECT_EQ(tree.root()->component, b);
    EXPECT_EQ(tree.root()->left->component, c);
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), c);
    EXPECT_THROW(tree.RemoveAt(3), std::out_of_range);
    EXPECT_EQ(tree.Count(), 3) << "a bad index changes nothing";
    tree.RemoveAll([&](const Item* i) { return i != c; });
    EXPECT_EQ(tree.ToList(), (std::vector<Item*>{c}));
    EXPECT_EQ(tree.root()->level, 0);
}

TEST_F(KdTreeTest, ListOperationsFollowInsertionOrder) {
    Item* a = At({0, 0, 0});
    Item* b = At({5, 0, 0});
    Item* c = At({-5, 0, 0});
    KdTree<Item> tree(true);
    tree.AddAll({a, b, c});
    EXPECT_EQ(tree[2], c);
    EXPECT_THROW((void)tree[3], std::out_of_range);
    auto positiveOrZero = [](const Item* i) { return i->transform().position().x >= 0; };
    EXPECT_EQ(tree.Find(positiveOrZero), a);
    EXPECT_EQ(tree.CountAll(positiveOrZero), 2);
    KdTree<Item> found = tree.FindAll(positiveOrZero);
    EXPECT_TRUE(found.just2D());
    EXPECT_EQ(found.ToList(), (std::vector<Item*>{a, b}));
    std::vector<Item*> walked;
    for (Item* i : tree) walked.push_back(i);
    EXPECT_EQ(walked, (std::vector<Item*>{a, b, c}));
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), nullptr);
    tree.Add(b);
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), b);
}

}  // namespace
