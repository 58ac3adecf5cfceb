// MiniPool: reuse in creation order, what counts as free, release, and use before OnInit.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/util/MiniPool.h"

#include <gtest/gtest.h>

namespace {

class Marker : public engine::Component {};

// The template counts its calls in made, which lets a test tell a new copy from a reused one. It
// creates each object under the transform the pool passes in, so copies end up below parent.
class MiniPoolTest : public ::testing::Test {
protected:
    MiniPoolTest() {
        rt.RegisterTemplate("test/marker", [this](engine::Transform* parent) {
            ++made;
            auto* go = engine::GameObject::Create("Marker", parent);
            go->AddComponent<Marker>();
            return go;
        });
        parent = engine::GameObject::Create("Parent");
        pool.OnInit("test/marker", &parent->transform());
    }
    engine::Runtime rt;
    engine::GameObject* parent = nullptr;
    starlap::MiniPool<Marker> pool;
    int made = 0;
};

TEST_F(MiniPoolTest, CollectedCopiesAreReusedInCreationOrder) {
    std::vector<Marker*> first;
    for (int i = 0; i < 3; ++i) first.push_back(pool.Spawn({float(i), 0, 0}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(first[2]->transform().parent(), &parent->transform());
    EXPECT_EQ(first[1]->transform().position(), glm::vec3(1, 0, 0));
    // Collect switches the copies off but keeps them, so the next three spawns need no call to the
    // template.
    pool.Collect();
    for (Marker* m : first) EXPECT_FALSE(m->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) {
        Marker* again = pool.Spawn({0, 0, float(i)}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        // The first free copy in creation order is handed out, with its position set anew and
        // switched on again.
        EXPECT_EQ(again, first[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(again->gameObject().activeSelf());
        EXPECT_EQ(again->transform().position(), glm::vec3(0, 0, float(i)));
    }
    EXPECT_EQ(made, 3);
}

TEST_F(MiniPoolTest, ACopyIsFreeWhenInactiveInTheHierarchyWhoeverSwitchedItOff) {
    Marker* a = pool.Spawn({}, glm::quat(1, 0, 0, 0));
    Marker* b = pool.Spawn({}, glm::quat(1, 0, 0, 0));
    b->gameObject().SetActive(false);  // from outside the pool
    // The older copy a is still active, so the search passes over it and takes b.
    EXPECT_EQ(pool.Spawn({}, glm::quat(1, 0, 0, 0)), b);
    // The parent switched off: every copy is free though each is still switched on itself.
    parent->SetActive(false);
    // Both copies are now inactive in the hierarchy, so the older one comes first and no third is
    // made.
    EXPECT_EQ(pool.Spawn({}, glm::quat(1, 0, 0, 0)), a);
    EXPECT_EQ(made, 2);
}

TEST_F(MiniPoolTest, ReleaseDestroysEveryCopyAndTheNextSpawnMakesAFreshOne) {
    Marker* a = pool.Spawn({}, glm::quat(1, 0, 0, 0));
    // A raw pointer cannot tell that its object is gone; the Ref turns false once the component is
    // destroyed.
    engine::Ref<Marker> old(a);
    pool.Release();
    // A frame runs before the check, so that a destruction put off until the frame's end has taken
    // place.
    rt.Frame(0.02f);
    EXPECT_FALSE(old) << "destroyed";
    EXPECT_EQ(pool.size(), 0);
    pool.Spawn({}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.size(), 1);
}

TEST_F(MiniPoolTest, ACopyDestroyedFromOutsideIsDroppedNotHandedOut) {
    Marker* a = pool.Spawn({}, glm::quat(1, 0, 0, 0));
    a->gameObject().SetActive(false);
    engine::GameObject::Destroy(&a->gameObject());
    // No frame runs between the Destroy and this spawn, so the pool has to notice a copy that is
    // already marked for destruction. The size of 1 shows that the old entry was removed and not
    // just skipped.
    Marker* b = pool.Spawn({}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(b, a);
    EXPECT_EQ(pool.size(), 1);
}

// This stands outside the fixture because the fixture's constructor already calls OnInit.
TEST(MiniPoolBeforeInit, SpawnWithoutATemplateIsAClearError) {
    engine::Runtime rt;
    starlap::MiniPool<Marker> pool;
    EXPECT_THROW(pool.Spawn({}, glm::quat(1, 0, 0, 0)), std::logic_error);
    pool.Collect();  // harmless on an empty pool
    pool.Release();
}

}  // namespace
