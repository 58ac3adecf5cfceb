// Scene loads and templates: what survives, when new objects start, missing names.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts Start and Update calls, so the tests can tell a surviving object from a newly built one.
// The fixture registers two scene builders by name; registering builds nothing, and the objects
// appear when a scene is loaded. LoadScene leaves the current objects in place until the end of
// the frame, then removes those not marked to survive and builds the new scene.
struct Counter : Component {
    int starts = 0;
    int updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

class SceneTest : public ::testing::Test {
protected:
    Runtime rt;
    void SetUp() override {
        rt.RegisterScene("One", [] {
            auto* keep = GameObject::Create("Keeper");
            keep->AddComponent<Counter>();
            GameObject::DontDestroyOnLoad(*keep);
            GameObject::Create("Local")->AddComponent<Counter>();
        });
        rt.RegisterScene("Two", [] { GameObject::Create("Fresh")->AddComponent<Counter>(); });
    }
};

TEST_F(SceneTest, LoadingASceneDestroysWhatDoesNotSurviveAndKeepsWhatDoes) {
    rt.LoadSceneImmediate("One");
    rt.Frame(0.01f);
    // Held as weak references, since one of the two objects is freed during the test and a raw
    // pointer to it would dangle.
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    Ref<GameObject> local = GameObject::Find("Local");
    // The child isn't marked to survive; it is kept because its parent is.
    auto* keptChild = GameObject::Create("Child", &keeper->transform());
    rt.LoadScene("Two");
    EXPECT_TRUE(local) << "the load waits for the end of the frame";
    rt.Frame(0.01f);
    EXPECT_EQ(rt.activeSceneName(), "Two");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(GameObject::Find("Keeper/Child"), keptChild);
    auto* fresh = GameObject::Find("Fresh")->GetComponent<Counter>();
    EXPECT_EQ(fresh->starts, 0) << "new scene objects start on the next frame";
    rt.Frame(0.01f);
    EXPECT_EQ(fresh->starts, 1);
    // Start and the first Update fall in the same frame.
    EXPECT_EQ(fresh->updates, 1);
    EXPECT_EQ(keeper->GetComponent<Counter>()->starts, 1) << "a surviving object does not start again";
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsAtEachLoad) {
    rt.LoadSceneImmediate("One");
    rt.RunFor(1.0, 0.1f);
    rt.LoadScene("Two");
    rt.Frame(0.1f);
    // The load lands at the end of the 0.1 s frame, so none of that frame counts towards the new
    // scene.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-5f);
    rt.RunFor(0.5, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
}

TEST_F(SceneTest, UnknownSceneOrTemplateIsAClearErrorNamingIt) {
    try {
        rt.LoadScene("Nowhere");
        // Reached only if nothing was thrown. The unknown name is reported by the call itself,
        // although a load is otherwise deferred.
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
    try {
        rt.Instantiate("UI/UICMissing", nullptr);
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("UI/UICMissing"), std::string::npos);
    }
    // Neither failed call left an object behind.
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST_F(SceneTest, TemplatesBuildUnderTheGivenParent) {
    rt.RegisterTemplate("UI/Panel", [](Transform* parent) {
        auto* go = GameObject::Create("Panel", parent);
        GameObject::Create("Label", &go->transform());
        // The builder returns the top object of what it made, and Instantiate hands that on to its
        // caller.
        return go;
    });
    auto* root = GameObject::Create("Root");
    auto* a = rt.Instantiate("UI/Panel", &root->transform());
    auto* b = rt.Instantiate("UI/Panel", &root->transform());
    EXPECT_NE(a, b);
    // Only direct children count: the two panels, not their labels.
    EXPECT_EQ(root->transform().childCount(), 2);
    // Goes down to the label and back up; both copies use the same names, so this shows that the
    // label belongs to this copy.
    EXPECT_EQ(&a->transform().Find("Label")->gameObject().transform().parent()->gameObject(), a);
}

}  // namespace
