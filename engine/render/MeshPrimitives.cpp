/*
 * Builds simple shapes corner by corner and returns each as a finished mesh. Box, Wedge and Plane
 * hand corners to a FlatBuilder, which works out one normal per face; Cylinder and Sphere push
 * their own vertices with smooth normals and then go through the same FinishMesh. Triangles run
 * counter-clockwise seen from outside, so the order of corners and indices decides which way a
 * face looks.
 */
#include "engine/render/MeshPrimitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Collects flat polygons into one mesh; the face normal comes from the winding (counter-clockwise
// seen from outside), so callers only list corners.
class FlatBuilder {
public:
    explicit FlatBuilder(std::shared_ptr<Mesh> m) : mesh_(std::move(m)) {}

    // Corners go round the face in order and must lie in one plane, since the normal comes from
    // the first three alone. Those three must not lie on one line, or the cross product is zero
    // and has no direction. The face becomes triangles a-b-c and a-c-d.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto base = Push({a, n, {0, 0}}, {b, n, {1, 0}}, {c, n, {1, 1}});
        mesh_->vertices.push_back({d, n, {0, 1}});
        Tri(base, base + 1, base + 2);
        Tri(base, base + 2, base + 3);
    }
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto base = Push({a, n, {0, 0}}, {b, n, {1, 0}}, {c, n, {0.5f, 1}});
        Tri(base, base + 1, base + 2);
    }
    std::shared_ptr<Mesh> Finish() { return FinishMesh(mesh_); }

    // Static so that shapes built without a FlatBuilder can end the same way. The sub-mesh covers
    // the indices present now, so this has to run after the last one is added.
    static std::shared_ptr<Mesh> FinishMesh(std::shared_ptr<Mesh> m) {
        m->subMeshes = {{0, static_cast<std::uint32_t>(m->indices.size())}};
        m->MarkChanged();
        return m;
    }

private:
    std::uint32_t Push(Vertex a, Vertex b, Vertex c) {
        const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
        mesh_->vertices.insert(mesh_->vertices.end(), {a, b, c});
        return base;
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_->indices.insert(mesh_->indices.end(), {a, b, c}); }

    std::shared_ptr<Mesh> mesh_;
};

// Adds a disc as a fan around its own centre vertex. The rim is not shared with the cylinder's
// side because the cap needs a straight up or down normal, which gives the hard edge.
void AddCap(Mesh& m, float radius, float y, int segments, bool top) {
    const glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    // One rim vertex more than there are segments: the last repeats the first position, so the fan
    // needs no wrap-around index.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({{c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = center + 1 + static_cast<std::uint32_t>(i);
        // Angles run from +X towards +Z, which is clockwise seen from above, so the top cap lists
        // the rim backwards to face up.
        if (top) {
            m.indices.insert(m.indices.end(), {center, a + 1, a});
        } else {
            m.indices.insert(m.indices.end(), {center, a, a + 1});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    FlatBuilder b(std::make_shared<Mesh>("Box"));
    // Corners 0 to 3 lie on the -Z side and 4 to 7 repeat them on +Z.
    const glm::vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                            {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    b.Quad(p[4], p[5], p[6], p[7]);  // +Z
    b.Quad(p[1], p[0], p[3], p[2]);  // -Z
    b.Quad(p[5], p[1], p[2], p[6]);  // +X
    b.Quad(p[0], p[4], p[7], p[3]);  // -X
    b.Quad(p[7], p[6], p[2], p[3]);  // +Y
    b.Quad(p[0], p[1], p[5], p[4]);  // -Y
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume, and zero would divide by zero below.
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>("Cylinder");
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // The seam at angle 0 is stored twice, with u = 0 and u = 1, so the texture does not run
    // backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = glm::two_pi<float>() * u;
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        m->vertices.push_back({n * radius + glm::vec3(0, y0, 0), n, {u, 0}});
        m->vertices.push_back({n * radius + glm::vec3(0, y1, 0), n, {u, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(i * 2);
        // Even numbers are bottom vertices and odd ones top. Segment 0 gives 0, 1, 3 and 0, 3, 2,
        // both facing outward.
        m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    AddCap(*m, radius, y1, segments, true);
    AddCap(*m, radius, y0, segments, false);
    return FlatBuilder::FinishMesh(m);
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>("Sphere");
    // Rows go from the top pole to the bottom one; 16 segments and 10 rings make 11 rows of 17
    // vertices, 187 in all.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = glm::pi<float>() * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = glm::two_pi<float>() * u;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->vertices.push_back({n * radius, n, {u, 1.0f - v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 16 segments a row is 17 long, so row 1, segment 2 starts at 19 and the vertex
            // below it is 36.
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // The rows at the poles collapse to a point: one triangle per segment there.
            if (r != 0) m->indices.insert(m->indices.end(), {a, a + 1, a + row});
            if (r != rings - 1) m->indices.insert(m->indices.end(), {a + 1, a + row + 1, a + row});
        }
    }
    return FlatBuilder::FinishMesh(m);
}

std::shared_ptr<Mesh> MeshPrimitives::Wedge(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    FlatBuilder b(std::make_shared<Mesh>("Wedge"));
    const glm::vec3 frontL(-h.x, -h.y, -h.z), frontR(h.x, -h.y, -h.z);
    const glm::vec3 backL(-h.x, -h.y, h.z), backR(h.x, -h.y, h.z);
    const glm::vec3 topL(-h.x, h.y, -h.z), topR(h.x, h.y, -h.z);
    // For a unit wedge these corners give the normal (0, 0.71, 0.71), halfway between up and +Z.
    b.Quad(backL, backR, topR, topL);      // slope, facing up and back
    b.Quad(frontR, frontL, topL, topR);    // front wall under the high edge
    b.Quad(frontL, frontR, backR, backL);  // bottom
    b.Triangle(frontL, backL, topL);       // left side
    b.Triangle(frontR, topR, backR);       // right side
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float width, float depth) {
    const float x = width * 0.5f, z = depth * 0.5f;
    FlatBuilder b(std::make_shared<Mesh>("Plane"));
    // Starting along the +Z edge makes the winding give a +Y normal.
    b.Quad({-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z});
    return b.Finish();
}

}  // namespace engine
