// What the renderer would draw, worked out headless: shared and private materials, material
// slots, culling, ordering, and the shadow casters kept outside the view.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StaticBatching.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

// Tests place renderers with Renderer, call Build to cull and sort them for the camera, then read
// the queue's lists. Batches are a further step: BuildBatches works on the result of the latest
// Build, so it has to come after it.
class RenderQueueTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the runtime already exists when the camera
    // object is created.
    RenderQueueTest() {
        GameObject* go = GameObject::Create("cam");
        cam = &go->AddComponent<engine::Camera>();  // at the origin, looking down -Z
    }
    // Every renderer made here starts with the same box mesh and a single material slot. Tests
    // that need another mesh or more slots change the returned renderer before Build.
    MeshRenderer& Renderer(const char* name, glm::vec3 pos, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = pos;
        auto& r = go->AddComponent<MeshRenderer>();
        r.mesh = box;
        r.sharedMaterials = {std::move(m)};
        return r;
    }
    // The zero vector matches the camera, which is never moved from the origin. Each call replaces
    // the previous contents of the queue, so a test may change the scene and build again.
    void Build(const glm::mat4* shadowBox = nullptr) {
        queue.Build(cam->projectionMatrix() * cam->worldToCameraMatrix(), glm::vec3(0.0f), shadowBox);
    }
    // Names come out in draw order; sort them when only the set matters.
    std::vector<std::string> Names(const std::vector<engine::DrawCommand>& cmds) {
        std::vector<std::string> out;
        for (const auto& c : cmds) out.push_back(c.material->name);
        return out;
    }

    engine::Runtime rt;
    engine::Camera* cam = nullptr;
    std::shared_ptr<engine::Mesh> box = engine::MeshPrimitives::Box();
    engine::RenderQueue queue;
};

TEST_F(RenderQueueTest, ASharedPaintChangeShowsOnEveryRendererUsingIt) {
    auto paint = std::make_shared<Material>("paint");
    paint->mainColorProperty = "_Car_Color";
    MeshRenderer& a = Renderer("a", {0, 0, -5}, paint);
    MeshRenderer& b = Renderer("b", {1, 0, -5}, paint);
    // Set after both renderers hold the material, so the new colour can reach them only through
    // the shared object. The color() call reads whichever property mainColorProperty names.
    paint->SetColor("_Car_Color", {0, 0, 1, 1});
    EXPECT_EQ(a.MaterialForSlot(0).color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.MaterialForSlot(0).color(), glm::vec4(0, 0, 1, 1));
    // A private copy breaks away from the shared one, and only for its own renderer.
    a.material().SetColor("_Car_Color", {0, 1, 0, 1});
    EXPECT_EQ(paint->GetColor("_Car_Color"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.MaterialForSlot(0).color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(a.MaterialForSlot(0).color(), glm::vec4(0, 1, 0, 1));
    // Asking for the private material replaced what the renderer holds, so its shared material is
    // now the copy as well.
    EXPECT_NE(a.sharedMaterial(), paint);
}

TEST_F(RenderQueueTest, EachSubMeshDrawsWithItsSlotAndExtraSlotsReuseTheLast) {
    auto mesh = std::make_shared<engine::Mesh>();
    // Each Append adds one sub-mesh, giving three sub-meshes against the two slots filled below.
    for (int i = 0; i < 3; ++i) mesh->Append(*engine::MeshPrimitives::Box(), glm::mat4(1.0f));
    ASSERT_EQ(mesh->subMeshes.size(), 3u);
    MeshRenderer& r = Renderer("multi", {0, 0, -5}, std::make_shared<Material>("body"));
    r.mesh = mesh;
    r.sharedMaterials.push_back(std::make_shared<Material>("glass"));
    Build();
    std::vector<std::string> names = Names(queue.opaque());
    // Sorted because the three parts stand at the same place and their order is not the point. The
    // third sub-mesh has no slot of its own and takes the last one, glass.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"body", "glass", "glass"}));
    r.sharedMaterials.clear();
    Build();
    ASSERT_EQ(queue.opaque().size(), 3u);
    // Compared by address: the fallback is one shared object, not a fresh material for each draw.
    EXPECT_EQ(queue.opaque()[0].material, &MeshRenderer::DefaultMaterial()) << "no materials: drawn plain, not dropped";
}

TEST_F(RenderQueueTest, OnlyWhatTheCameraCanSeeIsDrawn) {
    auto m = std::make_shared<Material>("m");
    Renderer("ahead", {0, 0, -10}, m);
    Renderer("behind", {0, 0, 10}, m);
    Renderer("far left", {-100, 0, -10}, m);
    Renderer("beyond the far plane", {0, 0, -2000}, m);
    Renderer("edge", {0, 0, -0.5f}, m);  // overlaps the near plane
    MeshRenderer& off = Renderer("disabled", {0, 0, -12}, m);
    off.SetEnabled(false);
    Renderer("hidden", {0, 0, -12}, m).gameObject().SetActive(false);
    Build();
    // Drawn are "ahead" and "edge". The culled count covers the three that are enabled but out of
    // view: behind, far left and beyond the far plane. The disabled and hidden ones are not
    // counted at all.
    EXPECT_EQ(queue.opaque().size(), 2u);
    EXPECT_EQ(queue.culledRenderers(), 3);
}

TEST_F(RenderQueueTest, CastersOutsideTheViewStillThrowShadowsIntoIt) {
    auto m = std::make_shared<Material>("m");
    Renderer("behind, near the shadow box", {0, 0, 8}, m);
    Renderer("behind, far away", {0, 0, 300}, m);
    // In view and drawn, but it must not appear among the casters.
    Renderer("ahead", {0, 0, -10}, m).castShadows = false;
    auto clear = std::make_shared<Material>("clear");
    clear->blend = engine::BlendMode::Transparent;
    Renderer("glass", {2, 0, -10}, clear);
    // The sun straight overhead, its box 40 units wide around the origin.
    const glm::mat4 sun = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, 0.1f, 100.0f) *
                          glm::lookAt(glm::vec3(0, 50, 0), glm::vec3(0.0f), glm::vec3(0, 0, -1));
    // The sun box spans 20 units each way in x and z, so the renderer at z = 8 falls inside it and
    // the one at 300 does not. The sun's up vector is -Z because it looks straight down, and a Y
    // up vector would be parallel to the view and give no valid matrix.
    Build(&sun);
    EXPECT_EQ(queue.opaque().size(), 1u);
    ASSERT_EQ(queue.casters().size(), 1u) << "see-through and non-casting renderers throw no shadow";
    // Column 3 of the model matrix is the translation, and z = 8 identifies the renderer behind
    // the camera.
    EXPECT_EQ(queue.casters()[0].model[3].z, 8.0f);
}

TEST_F(RenderQueueTest, OpaqueDrawsFrontToBackAndSeeThroughBackToFront) {
    auto clear = std::make_shared<Material>("clear");
    clear->blend = engine::BlendMode::Transparent;
    // Added in neither near-to-far nor far-to-near order, so the expected order can only come from
    // sorting.
    for (float z : {-5.0f, -20.0f, -10.0f}) Renderer("glass", {0, 0, z}, clear);
    auto red = std::make_shared<Material>("red"), blue = std::make_shared<Material>("blue");
    // The two materials alternate and the renderers are added out of order, so the check does not
    // lean on creation order.
    for (int i : {3, 1, 0, 2}) Renderer("solid", {static_cast<float>(i), 0, -8}, i % 2 ? red : blue);
    Build();
    ASSERT_EQ(queue.transparent().size(), 3u);
    EXPECT_GT(queue.transparent()[0].distance, queue.transparent()[1].distance);
    EXPECT_GT(queue.transparent()[1].distance, queue.transparent()[2].distance);
    ASSERT_EQ(queue.opaque().size(), 4u);
    // Equal distances are allowed here, whereas the see-through draws above stand at clearly
    // different depths and must strictly decrease.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_LE(queue.opaque()[i - 1].distance, queue.opaque()[i].distance);
}

// A batch says whether any of its instances takes shadows: a see-through draw that takes none is
// drawn without the shadow lookups, which the software rasteriser would run for every pixel.
TEST_F(RenderQueueTest, BatchesSayWhetherTheyTakeShadows) {
    auto clear = std::make_shared<Material>("clear");
    clear->blend = engine::BlendMode::Transparent;
    Renderer("ghost", {0, 0, -6}, clear).receiveShadows = false;
    Renderer("pool", {0, 0, -8}, clear);
    auto red = std::make_shared<Material>("red");
    // Shares its material and mesh with "b", so the two merge. One taker of shadows is enough to
    // turn them on for the whole batch, while the blue batch, whose single instance takes none,
    // stays without.
    Renderer("a", {1, 0, -8}, red).receiveShadows = false;
    Renderer("b", {-1, 0, -8}, red);
    Renderer("c", {2, 0, -8}, std::make_shared<Material>("blue")).receiveShadows = false;
    Build();
    queue.BuildBatches(true);
    ASSERT_EQ(queue.transparentBatches().size(), 2u);
    EXPECT_TRUE(queue.transparentBatches()[0].receivesShadows) << "the pool, farther, first";
    EXPECT_FALSE(queue.transparentBatches()[1].receivesShadows) << "the ghost";
    for (const auto& b : queue.opaqueBatches()) {
        EXPECT_EQ(b.receivesShadows, b.material->name == "red") << b.material->name << ": one of its instances takes them";
    }
}

TEST_F(RenderQueueTest, DestroyedRenderersLeaveTheQueueAtTheEndOfTheFrame) {
    MeshRenderer& r = Renderer("doomed", {0, 0, -5}, std::make_shared<Material>("m"));
    GameObject::Destroy(r.gameObject());
    // Destroy only marks the object; it goes away at the end of a frame, so one has to run before
    // Build. The reference r must not be used after this.
    rt.Frame(0.016f);
    Build();
    EXPECT_TRUE(queue.opaque().empty());
}

TEST_F(RenderQueueTest, WorldBoundsFollowRotationAndScale) {
    MeshRenderer& r = Renderer("turned", {1, 2, 3}, nullptr);
    // Scaled to 2 along its own x and then turned 90 degrees about y, the unit box has its long
    // side along world z: 1 wide in x, 2 in z. The height of its centre stays at 2. Bounds need no
    // material, so the null one does no harm.
    r.transform().localScale = {2, 1, 1};
    r.transform().SetEulerAngles({0, 90, 0});
    const engine::Bounds b = r.worldBounds();
    EXPECT_NEAR(b.max.x - b.min.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max.z - b.min.z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 2.0f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(RenderQueueTest, StaticBatchingDrawsSceneryInOneCallPerMaterialWhereItStood) {
    auto red = std::make_shared<Material>("red"), white = std::make_shared<Material>("white");
    GameObject* root = GameObject::Create("scenery");
    root->transform().localPosition = {0, 1, 0};
    // Starts inside out, with the low corner huge and the high corner hugely negative, so the
    // first box measured replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 10; ++i) {
        MeshRenderer& r = Renderer("kerb", {static_cast<float>(i), 0, -10.0f - static_cast<float>(i)}, i % 2 ? red : white);
        r.transform().SetParent(&root->transform());
        r.transform().SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        // Measured after parenting and turning, so these are the corners of the scenery in its
        // final place, the reference for the combined meshes below.
        lo = glm::min(lo, r.worldBounds().min);
        hi = glm::max(hi, r.worldBounds().max);
    }
    // Red like half of the kerbs but not under the root, so Combine must leave it enabled and
    // drawn by itself.
    MeshRenderer& moving = Renderer("coin", {0, 0, -5}, red);
    // Returns the number of batches made. The cell size of 1000 is far wider than the row of
    // kerbs, so only the material splits them: red and white.
    EXPECT_EQ(engine::StaticBatching::Combine(*root, 1000.0f), 2);
    Build();
    EXPECT_EQ(queue.opaque().size(), 3u) << "two batches and the coin outside the root";
    EXPECT_TRUE(moving.enabled());
    glm::vec3 blo(1e9f), bhi(-1e9f);
    for (const auto& c : queue.opaque()) {
        // The coin still draws the shared box, while each batch has a mesh of its own, so
        // comparing addresses leaves just the batches to measure.
        if (c.mesh->get() == box.get()) continue;
        const engine::Mesh& m = **c.mesh;
        for (const auto& v : m.vertices) {
            // Goes through the draw's own model matrix, so the check holds whichever space the
            // combined vertices are stored in.
            const glm::vec3 w = glm::vec3(c.model * glm::vec4(v.position, 1.0f));
            blo = glm::min(blo, w);
            bhi = glm::max(bhi, w);
        }
    }
    EXPECT_NEAR(glm::distance(blo, lo), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(bhi, hi), 0.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(RenderQueueTest, BatchesAreCutIntoCellsSoFarSceneryIsStillCulled) {
    auto m = std::make_shared<Material>("m");
    GameObject* root = GameObject::Create("scenery");
    for (float z : {-10.0f, -12.0f, 100.0f, 104.0f}) Renderer("post", {0, 0, z}, m).transform().SetParent(&root->transform());
    // With the default cell size the posts at -10 and -12 share one cell and those at 100 and 104
    // another, which gives two batches from a single material.
    EXPECT_EQ(engine::StaticBatching::Combine(*root), 2);
    Build();
    ASSERT_EQ(queue.opaque().size(), 1u) << "the batch behind the camera is not drawn";
    // A box has 12 triangles, so 24 means both nearby posts are in the batch that is drawn.
    EXPECT_EQ((*queue.opaque()[0].mesh)->triangleCount(), 24u);
}

}  // namespace

namespace {

// Reads one instance's model matrix back from the flat instance array. Each instance takes
// kInstanceTexels entries, so instance 3 starts at 3 * kInstanceTexels, and its first four entries
// are the matrix columns.
glm::mat4 InstanceModel(const engine::RenderQueue& q, int instance) {
    const auto& d = q.instanceData();
    const auto at = static_cast<std::size_t>(instance) * engine::RenderQueue::kInstanceTexels;
    return glm::mat4(d[at], d[at + 1], d[at + 2], d[at + 3]);
}

TEST_F(RenderQueueTest, RepeatedPropsDrawAsOneRunOfInstancesNearestFirst) {
    auto gold = std::make_shared<Material>("gold"), red = std::make_shared<Material>("red");
    auto clear = std::make_shared<Material>("clear");
    clear->blend = engine::BlendMode::Transparent;
    // The coins stand at depths -6 to -55, one per whole number, so each can be recognised later
    // by its z alone.
    for (int i = 0; i < 50; ++i) Renderer("coin", {static_cast<float>(i % 5) - 2.0f, 0, -6.0f - static_cast<float>(i)}, gold);
    Renderer("sign", {0, 0, -3}, red);
    for (int i = 0; i < 3; ++i) Renderer("glass", {0, 1, -4.0f - static_cast<float>(i)}, clear);
    Build();
    struct Case {
        bool instancing;
        std::size_t opaqueBatches;
    };
    // Merged, the 50 coins form one batch and the sign another, making 2; unmerged, each draw is
    // its own batch, making 51. Both cases reuse the single Build above.
    for (const Case c : {Case{true, 2}, Case{false, 51}}) {
        SCOPED_TRACE(c.instancing);
        queue.BuildBatches(c.instancing);
        ASSERT_EQ(queue.opaqueBatches().size(), c.opaqueBatches);
        EXPECT_EQ(queue.opaqueBatches()[0].material->name, "red") << "the nearest batch first";
        EXPECT_EQ(queue.transparentBatches().size(), 3u) << "see-through draws are never merged: they stay back to front";
        // Every instance's data is the model matrix of the renderer it stands for, each once.
        std::vector<float> zs;
        int total = 0;
        for (const auto& b : queue.opaqueBatches()) {
            if (b.material->name != "gold") continue;
            // A batch covers count consecutive instances from firstInstance on, so its matrices
            // are read as one run.
            for (int k = 0; k < b.count; ++k) zs.push_back(InstanceModel(queue, b.firstInstance + k)[3].z);
            total += b.count;
        }
        EXPECT_EQ(total, 50);
        std::sort(zs.begin(), zs.end());
        // Sorted upwards, the depths run from -55 to -6. Exact comparison works because whole
        // numbers this small have no rounding error in a float. A missing or repeated coin would
        // shift the sequence.
        for (int i = 0; i < 50; ++i) EXPECT_EQ(zs[static_cast<std::size_t>(i)], -55.0f + static_cast<float>(i));
        const auto& last = queue.transparentBatches().back();
        EXPECT_EQ(InstanceModel(queue, last.firstInstance)[3].z, -4.0f) << "the nearest glass last";
    }
}

}  // namespace

namespace {

TEST_F(RenderQueueTest, RegistryKeepsEnableOrderAndStaysSmallUnderTogglingAndDestroys) {
    using Registry = engine::ComponentRegistry<MeshRenderer>;
    auto m = std::make_shared<Material>("m");
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 4; ++i) rs.push_back(&Renderer("r", {0, 0, -5}, m));
    // Switching off and on again moves a renderer to the end, turning 0, 1, 2, 3 into 0, 2, 3, 1.
    // Hiding number 2 then leaves 0, 3, 1.
    rs[1]->SetEnabled(false);
    rs[1]->SetEnabled(true);
    rs[2]->gameObject().SetActive(false);
    EXPECT_EQ(Registry::All(), (std::vector<MeshRenderer*>{rs[0], rs[3], rs[1]}));
    for (int k = 0; k < 1000; ++k) {
        rs[0]->SetEnabled(false);
        rs[0]->SetEnabled(true);
    }
    // Capacity counts slots, including the holes. If each of the 1000 toggles used up a new slot,
    // it would be in the thousands instead of close to the three live entries.
    EXPECT_LE(Registry::Capacity(), 8u) << "holes left by removals are squeezed out";
    GameObject::Destroy(rs[3]->gameObject());
    rt.Frame(0.016f);
    // The toggles sent rs[0] to the end, giving 3, 1, 0, and the destroyed rs[3] drops out once
    // the frame ends. Its pointer in rs is dead from then on and is not used here.
    EXPECT_EQ(Registry::All(), (std::vector<MeshRenderer*>{rs[1], rs[0]}));
}

}  // namespace
