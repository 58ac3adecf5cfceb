// Geometry: the procedural primitives are closed and face outwards (the renderer culls back
// faces, so a flipped face is a hole), and OBJ files split into material slots and survive
// broken input.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ObjMeshLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

using engine::Mesh;

using Key = std::tuple<long, long, long>;
// Rounds to thousandths, so vertices that share a place but differ in normal or UV get the same
// key: 0.5 becomes 500, and 0.4999 does too. Both helpers below compare corners this way rather
// than by index.
Key Quantise(glm::vec3 p) { return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)}; }

// Every directed edge must be matched by exactly one edge running the other way: the surface
// is closed and consistently wound.
int UnmatchedEdges(const Mesh& m) {
    // Counts how often each directed edge, from one position to another, is used across the whole
    // index list, whatever sub-mesh it belongs to.
    std::map<std::pair<Key, Key>, int> edges;
    // Writing the bound as t + 2 < size keeps an empty index list from wrapping the unsigned
    // subtraction, and leaves out an incomplete last triangle.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const Key a = Quantise(m.vertices[m.indices[t + k]].position);
            const Key b = Quantise(m.vertices[m.indices[t + (k + 1) % 3]].position);
            // A side whose ends coincide is no edge. The other two sides of such a collapsed
            // triangle run a to b and b to a, so they match each other.
            if (a != b) ++edges[{a, b}];
        }
    }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        // A missing triangle scores 3, because its neighbours' edges have no partner. A flipped
        // one also scores 3, because each of its edges now runs the same way as the neighbour's
        // and is counted twice.
        if (n != 1 || back == edges.end() || back->second != 1) ++bad;
    }
    return bad;
}

// Faces of a convex solid point away from a point inside it (the mean of its corners), and
// vertex normals agree with the faces.
int InwardFaces(const Mesh& m) {
    std::map<Key, glm::vec3> corners;
    // Keyed by position so that a corner repeated for several faces counts once; otherwise the
    // mean would be pulled towards the corners with the most copies.
    for (const auto& v : m.vertices) corners[Quantise(v.position)] = v.position;
    glm::vec3 c(0.0f);
    for (const auto& [_, p] : corners) c += p / static_cast<float>(corners.size());
    int bad = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& d = m.vertices[m.indices[t + 2]];
        // For counter-clockwise corners this points out of the front of the face, and its length
        // is twice the triangle's area.
        const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle without area has no direction. Its dot products would be about 0 and the test
        // below would count it as bad.
        if (glm::length(n) < 1e-9f) continue;
        const glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
        // The first test checks the winding against the inside point, the second checks that the
        // stored normals lie on the same side as the winding. A face that fails both is still
        // counted once.
        if (glm::dot(n, centroid - c) <= 0.0f || glm::dot(n, a.normal + b.normal + d.normal) <= 0.0f) ++bad;
    }
    return bad;
}

// Holds a factory rather than a finished mesh, so the mesh is built inside the running test. The
// size is the full extent along each axis, not half of it.
struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;
};

// The parameterised tests are registered as Shapes/Primitives, which is why the plain TESTs
// further down can use the suite name Primitives as well.
class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreClosedFaceOutwardsAndFillTheirSize) {
    const auto mesh = GetParam().make();
    // Checked first because a mesh without triangles would score 0 in both helpers and pass.
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->subMeshes.size(), 1u);
    EXPECT_EQ(mesh->subMeshes[0].indexCount, mesh->indices.size());
    EXPECT_EQ(UnmatchedEdges(*mesh), 0);
    EXPECT_EQ(InwardFaces(*mesh), 0);
    const glm::vec3 size = mesh->bounds().max - mesh->bounds().min;
    // A round shape reaches its full width on x and z only if vertices land on both axes. The 12
    // and 16 segments used below are multiples of four, which makes that possible.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], GetParam().size[i], 1e-4f);
}

// Expected sizes follow from the arguments: a cylinder of radius 0.5 and height 2 fills 1 x 2 x 1.
// The last lambda turns the name into part of the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(PrimitiveCase{"Box", [] { return engine::MeshPrimitives::Box({2, 3, 4}); }, {2, 3, 4}},
                      PrimitiveCase{"Cylinder", [] { return engine::MeshPrimitives::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}},
                      PrimitiveCase{"Sphere", [] { return engine::MeshPrimitives::Sphere(1.0f, 16, 10); }, {2, 2, 2}},
                      PrimitiveCase{"Wedge", [] { return engine::MeshPrimitives::Wedge({2, 1, 4}); }, {2, 1, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, WedgeRisesTowardsTheForwardEnd) {
    const auto wedge = engine::MeshPrimitives::Wedge({2, 1, 4});
    // Starts below any height the wedge can have, so if no vertex is found at an end, the value
    // stays -1 and the check fails.
    float heightFront = -1, heightBack = -1;
    for (const auto& v : wedge->vertices) {
        // A length of 4 centred on the origin puts the ends at z = -2 and z = 2, so 1.9 picks just
        // the end vertices. Forward is -Z, so this is the high end.
        if (v.position.z < -1.9f) heightFront = std::max(heightFront, v.position.y);
        if (v.position.z > 1.9f) heightBack = std::max(heightBack, v.position.y);
    }
    EXPECT_FLOAT_EQ(heightFront, 0.5f);
    // Even the highest vertex at the back lies on the bottom, at half the height of 1 below the
    // centre.
    EXPECT_FLOAT_EQ(heightBack, -0.5f);
}

TEST(Primitives, PlaneFacesUp) {
    const auto plane = engine::MeshPrimitives::Plane(4, 6);
    for (const auto& v : plane->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    const auto& p = plane->vertices;
    const auto& i = plane->indices;
    for (std::size_t t = 0; t < i.size(); t += 3) {
        // The normals above are only stored data; culling goes by the winding, so that is checked
        // separately through the sign of the cross product's y.
        EXPECT_GT(glm::cross(p[i[t + 1]].position - p[i[t]].position, p[i[t + 2]].position - p[i[t]].position).y, 0.0f);
    }
}

TEST(ObjMeshLoader, GroupsFacesByMaterialInOrderOfFirstUse) {
    const char* text =
        "mtllib car.mtl\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\n"
        "vn 0 0 1\n"
        "usemtl paint\n"
        "f 1/1/1 2/2/1 3/3/1 4//1\n"  // a quad: two triangles
        "usemtl glass\n"
        "f -4 -3 -2\n"                // negative indices count back from the last vertex
        "usemtl paint\n"
        "f 1 3 4\n";
    const engine::ObjModel model = engine::ObjMeshLoader::Parse(text, "test");
    ASSERT_EQ(model.materialNames, (std::vector<std::string>{"paint", "glass"}));
    ASSERT_EQ(model.mesh->subMeshes.size(), 2u);
    // The quad gives two triangles, 6 indices, and the later paint face adds 3, which makes 9.
    EXPECT_EQ(model.mesh->subMeshes[0].indexCount, 9u) << "both paint groups in slot 0";
    EXPECT_EQ(model.mesh->subMeshes[1].indexCount, 3u);
    EXPECT_EQ(model.materialLibrary, "car.mtl");
    EXPECT_EQ(model.skippedLines, 0);
    // The glass face and the last paint face name no normal, so theirs has to come from the
    // winding. Corners -4 -3 -2 are vertices 1 2 3, counter-clockwise in the xy plane, which gives
    // +Z.
    for (const auto& v : model.mesh->vertices) EXPECT_NEAR(v.normal.z, 1.0f, 1e-6f);
}

TEST(ObjMeshLoader, BrokenLinesAreSkippedAndLogged) {
    engine::Runtime rt;
    // Drops earlier messages, so the search at the end can only find what this parse logged.
    engine::Log::ClearHistory();
    const char* text =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
        "v nope 1 2\n"      // not a number
        "f 1 2 9\n"         // index past the end
        "f 1 2\n"           // too few corners
        "f 1 2 3\n";
    const engine::ObjModel model = engine::ObjMeshLoader::Parse(text, "broken");
    EXPECT_EQ(model.skippedLines, 3);
    // The good face comes after the bad lines, so this also shows that parsing carries on past
    // them.
    EXPECT_EQ(model.mesh->triangleCount(), 1u);
    EXPECT_TRUE(engine::Log::Contains("3 line(s) could not be read"));
}

TEST(ObjMeshLoader, AMissingFileGetsABoxAndAnError) {
    engine::Runtime rt;
    engine::Log::ClearHistory();
    const auto mesh = engine::ObjMeshLoader::Load("meshes/no_such_model.obj");
    ASSERT_NE(mesh, nullptr);
    // A box has six sides of two triangles each.
    EXPECT_EQ(mesh->triangleCount(), 12u);
    EXPECT_TRUE(engine::Log::Contains("no_such_model.obj"));
}

TEST(ObjMeshLoader, TheCarBodyIsTwoClosedSlotsColouredFromItsLibrary) {
    const auto mesh = engine::ObjMeshLoader::Load("meshes/car_body.obj");
    // Compares the pointers, so an equal but separately loaded mesh would fail.
    EXPECT_EQ(mesh, engine::ObjMeshLoader::Load("meshes/car_body.obj")) << "loaded once, then shared";
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    // Both slots are walked as one index list. An edge used in the same direction by paint and
    // glass would count as 2 and fail.
    EXPECT_EQ(UnmatchedEdges(*mesh), 0);
    const auto mats = engine::ObjMeshLoader::LoadMaterials("meshes/car_body.obj");
    ASSERT_EQ(mats.size(), 2u);
    // Materials must come in the order of the mesh's slots, since a slot is matched to its
    // material by index.
    EXPECT_EQ(mats[0]->name, "paint");
    EXPECT_GT(mats[0]->color().r, 0.5f);
    EXPECT_EQ(mats[1]->name, "glass");
    EXPECT_LT(mats[1]->color().r, 0.5f);
}

}  // namespace
