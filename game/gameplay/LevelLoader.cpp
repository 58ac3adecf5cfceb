/*
 * Builds the scene objects of a level from a checked LevelFile. Build works out the track's centre
 * line and the palette, then a Builder lays road, lines, coins, hazards, decorations and sea along
 * that line, each placed by distance along the track and metres to the side. Fixed visuals and
 * solid walls go under a scenery node that is merged into batches afterwards; triggers, coins and
 * the finish show go under the root and stay separate. The root is switched off while it is filled
 * and switched on before batching, which takes only shown renderers. Create does the same from a
 * resource path and returns null if the file has problems.
 */
#include "game/gameplay/LevelLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelBudget.h"
#include "game/gameplay/LevelEnd.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/LevelRoute.h"
#include "game/gameplay/Parabol.h"
#include "game/gameplay/PathRow.h"
#include "game/gameplay/Spinner.h"
#include "game/gameplay/TrackPath.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>

namespace starlap {

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// How a level looks and the sizes of its standard parts, in metres.
struct Look {
    static constexpr float kRoadThickness = 0.6f;
    static constexpr float kKerbWidth = 0.5f;
    static constexpr float kStripeLength = 2.0f;      // kerb, ramp and hazard stripes
    static constexpr float kRailHeight = 0.8f;
    static constexpr float kRailThickness = 0.35f;
    // Taken from LevelBudget, as are the post, stripe and spike spacings below, so that the budget
    // counts the same number of parts as the builder makes.
    static constexpr int kRailSamples = LevelBudget::kRailSamples;  // rail boxes span this many track samples
    static constexpr float kPillarEvery = 16.0f;
    static constexpr float kBridgePostEvery = LevelBudget::kBridgePostEvery;
    static constexpr float kGateHeight = 5.0f;
    static constexpr float kJugglerLift = 0.7f;       // the finish ball's posts stand this far above the gate
    static constexpr float kJugglerBall = 0.35f;      // its radius
    static constexpr float kLineDepth = 1.6f;         // start and finish triggers along the track
    static constexpr float kTriggerHeight = 4.0f;
    // The height of a coin's centre: with a radius of 0.55 its lower edge hangs 0.45 m above the
    // road.
    static constexpr float kCoinHeight = 1.0f;
    static constexpr float kCoinRadius = 0.55f;
    // Larger than the drawn coin, so a near miss still picks it up.
    static constexpr float kCoinPickRadius = 0.9f;
    static constexpr float kKillDepth = 2.0f;         // below the sea where the kill volume begins
    static constexpr float kSeaMargin = 400.0f;
    static constexpr float kKillMargin = 4000.0f;     // the kill volume reaches this far past the track on every side
    static constexpr float kPoolRim = 0.3f;           // striped rim beside a pool
    static constexpr float kPoolStripe = LevelBudget::kPoolStripe;  // its stripes' length
    static constexpr float kSpikeEvery = LevelBudget::kSpikeEvery;  // along and across a bed of spikes
    static constexpr float kBatchCell = 60.0f;        // m: fewer, larger batches than the engine's default
    static constexpr float kBarrierHeight = 1.3f;     // taller than any car's bumper, lower than its roof
    static constexpr float kBarrierDepth = 0.8f;      // along the track, behind its face
    static constexpr float kBarrierStripe = 0.9f;     // width of each red or white block across the road
};

// --- materials --------------------------------------------------------------------------------

class Palette {
public:
    // Filled once for each level built. Parts that ask for the same name share one Material
    // object, so a change to it shows on all of them.
    explicit Palette(const LevelTheme& theme) {
        Add("road", glm::vec4(theme.road, 1), 0.15f);
        Add("kerbRed", {0.88f, 0.16f, 0.14f, 1}, 0.2f);
        Add("white", {0.95f, 0.95f, 0.93f, 1}, 0.2f);
        Add("dark", {0.1f, 0.1f, 0.12f, 1}, 0.2f);
        Add("wood", {0.62f, 0.42f, 0.24f, 1}, 0.1f);
        Add("woodDark", {0.5f, 0.33f, 0.18f, 1}, 0.1f);
        Add("plank", {0.78f, 0.6f, 0.36f, 1}, 0.1f);
        Add("concrete", {0.72f, 0.72f, 0.7f, 1}, 0.1f);
        Add("orange", {0.98f, 0.55f, 0.12f, 1}, 0.3f);
        Add("yellow", {0.98f, 0.82f, 0.12f, 1}, 0.3f);
        Add("steel", {0.6f, 0.62f, 0.66f, 1}, 0.7f);
        Add("green", {0.2f, 0.7f, 0.32f, 1}, 0.2f);
        Add("blue", {0.2f, 0.45f, 0.92f, 1}, 0.3f);
        Add("bark", {0.45f, 0.3f, 0.18f, 1}, 0.1f);
        Add("leaves", {0.22f, 0.6f, 0.28f, 1}, 0.1f);
        Add("leaves2", {0.32f, 0.68f, 0.24f, 1}, 0.1f);
        Add("rock", {0.55f, 0.55f, 0.58f, 1}, 0.1f);
        Add("sand", {0.93f, 0.84f, 0.6f, 1}, 0.05f);
        Add("grass", {0.42f, 0.72f, 0.33f, 1}, 0.05f);
        Add("flag", {0.95f, 0.25f, 0.4f, 1}, 0.2f);
        auto sea = Add("sea", glm::vec4(theme.sea, 1), 0.8f);
        sea->castShadows = false;
        // Pools take the sea's colour a little brighter and let the road show through.
        auto water = Add("water", glm::vec4(theme.sea * 1.15f, 0.8f), 0.9f);
        water->blend = engine::BlendMode::Transparent;
        auto gold = Add("coin", {1.0f, 0.8f, 0.15f, 1}, 0.7f);
        gold->SetColor("_EmissionColor", {0.3f, 0.2f, 0.0f, 1.0f});
    }
    // at() throws for a name that was never added, so a new part needs its material added in the
    // constructor first.
    MaterialPtr operator[](const std::string& name) const { return mats_.at(name); }

private:
    // Returns the same pointer the map holds, so settings made on it afterwards, such as the sea's
    // shadow or the water's blending, reach every user.
    MaterialPtr Add(const std::string& name, glm::vec4 color, float gloss) {
        auto m = std::make_shared<engine::Material>(name, color);
        m->SetFloat("_Glossiness", gloss);
        mats_[name] = m;
        return m;
    }
    std::map<std::string, MaterialPtr> mats_;
};

// --- small builders ---------------------------------------------------------------------------

engine::GameObject* Node(const std::string& name, engine::Transform* parent) { return engine::GameObject::Create(name, parent); }

// Draws without colliding. The materials go by sub-mesh, so a mesh from Band needs two.
engine::GameObject* Visual(const std::string& name, MeshPtr mesh, std::vector<MaterialPtr> mats, glm::vec3 at,
                           engine::Transform* parent, glm::quat rot = glm::quat(1, 0, 0, 0)) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    go->transform().SetRotation(rot);
    auto& r = go->AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = std::move(mats);
    return go;
}

// Paint on the road (lines, kerbs, plates): flat, so it casts no shadow worth its cost.
engine::GameObject* Flat(engine::GameObject* go) {
    // Expects an object made by Visual: the renderer is used without a test for null.
    go->GetComponent<engine::MeshRenderer>()->castShadows = false;
    return go;
}

// A static box with a collider (solid or trigger), shown when a material is given.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, glm::vec3 at, glm::quat rot, glm::vec3 size,
                        const std::string& tag, bool trigger, MaterialPtr mat) {
    // Created switched off so that the tag, the collider's size and its trigger flag are all in
    // place before the object goes live.
    auto* go = engine::GameObject::Create(name, parent, false);
    go->transform().SetPosition(at);
    go->transform().SetRotation(rot);
    go->tag = tag;
    auto& box = go->AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    // Without a material the box is an unseen collider, as used for the line triggers, the kill
    // volume and the barrier's body.
    if (mat) {
        auto& r = go->AddComponent<engine::MeshRenderer>();
        r.mesh = engine::MeshPrimitives::Box(size);
        r.sharedMaterials = {std::move(mat)};
    }
    go->SetActive(true);
    return go;
}

// The yaw is in degrees but the pitch in radians, so callers pass the arctangent of the road's
// grade directly. The pitch is applied first, about the object's own side axis, and the yaw then
// turns the tilted object.
glm::quat YawPitch(float yawDeg, float pitch = 0.0f) {
    // Yaw turns right (clockwise from above); pitch raises the nose.
    return glm::angleAxis(glm::radians(-yawDeg), glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

// Turns an object's -z axis along `dir`, so a box's z size becomes its length in that direction.
// `dir` must be neither zero nor straight up or down, as the rotation is then undefined.
glm::quat Along(const glm::vec3& dir) { return glm::quatLookAtRH(glm::normalize(dir), glm::vec3(0, 1, 0)); }

// The origin is the centre of the base, so a cone is placed by its foot, and the underside is left
// open. Sides share no vertices, which keeps their shading apart.
MeshPtr Cone(float radius, float height, int segments) {
    auto m = std::make_shared<engine::Mesh>("Cone");
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius), p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const glm::vec3 top(0, height, 0);
        const glm::vec3 n = glm::normalize(glm::cross(top - p0, p1 - p0));
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({p0, -n, {}});
        m->vertices.push_back({top, -n, {}});
        m->vertices.push_back({p1, -n, {}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    m->subMeshes.push_back({0, static_cast<std::uint32_t>(m->indices.size())});
    m->MarkChanged();
    return m;
}

// Appends a flat quad a-b-c-d to the last sub-mesh, facing `facing`.
void Quad(engine::Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing) {
    // The first three corners decide the plane and the normal.
    glm::vec3 n = glm::cross(b - a, c - a);
    // A quad with next to no area has no usable normal, and normalizing it would give NaN.
    if (glm::length(n) < 1e-8f) return;
    n = glm::normalize(n);
    // Swapping b and d reverses the winding, so callers may list the corners in either direction
    // round the outline, as long as they do go round it.
    if (glm::dot(n, facing) < 0.0f) {
        std::swap(b, d);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n, {}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // The mesh must already have a sub-mesh to grow; Band pushes an empty one into both of its
    // halves for this.
    m.subMeshes.back().indexCount += 6;
}

// --- the road ---------------------------------------------------------------------------------

// A band along samples [first, last] between `from` and `to` m right of the centre, `raise` m
// above it and `thickness` deep; stripes of `stripe` m alternate between the mesh's two
// sub-meshes when `alternate` is set. Returns the mesh (sub-meshes: A, B).
MeshPtr Band(const std::vector<TrackSample>& s, std::size_t first, std::size_t last, float from, float to, float raise,
             float thickness, bool alternate, bool sides = true) {
    auto m = std::make_shared<engine::Mesh>("Band");
    // Even and odd stripes are gathered apart and joined at the end, which leaves each colour as
    // one sub-mesh, however many stripes there are.
    engine::Mesh a, b;
    a.subMeshes.push_back({0, 0});
    b.subMeshes.push_back({0, 0});
    const glm::vec3 up(0, 1, 0), down(0, -1, 0);
    // Each step joins a sample to the next one, so `last` itself must be a valid index.
    for (std::size_t k = first; k < last; ++k) {
        const TrackSample& p = s[k];
        const TrackSample& q = s[k + 1];
        // The colour goes by the distance at the step's first sample: 5 m gives floor(2.5) = 2,
        // even, and 7 m gives 3, odd. Distances run on along the track, so the pattern carries
        // over from one piece to the next, and a stripe's edge falls on a sample.
        const bool odd = alternate && (static_cast<int>(std::floor(p.s / Look::kStripeLength)) % 2 == 1);
        engine::Mesh& dst = odd ? b : a;
        const glm::vec3 l0 = p.At(from, raise), r0 = p.At(to, raise), l1 = q.At(from, raise), r1 = q.At(to, raise);
        const glm::vec3 dn(0, -thickness, 0);
        Quad(dst, l0, l1, r1, r0, up);
        // Paint passes false here and gets its top face alone.
        if (sides) {
            Quad(dst, l0, l1, l1 + dn, l0 + dn, -p.right());
            Quad(dst, r0, r1, r1 + dn, r0 + dn, p.right());
            Quad(dst, l0 + dn, l1 + dn, r1 + dn, r0 + dn, down);
        }
        // The two ends of the band are closed once, at its first and last step.
        if (k == first && sides) Quad(dst, l0, r0, r0 + dn, l0 + dn, -p.forward());
        if (k + 1 == last && sides) Quad(dst, l1, r1, r1 + dn, l1 + dn, q.forward());
    }
    m->subMeshes.clear();
    // A goes in first, so a caller's first material paints the even stripes and its second the odd
    // ones.
    m->Append(a);
    m->Append(b);
    m->MarkChanged();
    return m;
}

// Gives the road a collider of the same triangles it is drawn with. The object is already live
// when it comes from Visual, so it is switched off until the collider has its mesh.
void Collide(engine::GameObject& go, const engine::Mesh& mesh) {
    std::vector<glm::vec3> v;
    v.reserve(mesh.vertices.size());
    for (const auto& x : mesh.vertices) v.push_back(x.position);
    go.SetActive(false);
    go.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), mesh.indices);
    go.SetActive(true);
}

// Keeps references, so the level, the path and the palette must outlive it. Build fills it with a
// plain brace list, which follows the order of the fields below: moving one means changing that
// list.
struct Builder {
    const LevelFile& level;
    const TrackPath& path;
    const Palette& pal;
    engine::Transform* scenery;  // never moves: batched after building
    engine::Transform* root;
    float seaY;

    // A piece's own width wins, then a plank's 3.2 m, then the level's default.
    float WidthOf(int piece) const {
        const TrackPiece& p = level.track[static_cast<std::size_t>(piece)];
        if (p.width > 0) return p.width;
        return p.kind == PieceKind::Plank ? 3.2f : level.width;
    }

    void Road(int i) {
        const TrackPiece& p = level.track[static_cast<std::size_t>(i)];
        // A gap leaves a hole: no surface, rails or pillars.
        if (p.kind == PieceKind::Gap) return;
        auto [first, last] = path.PieceRange(i);
        const auto& s = path.samples();
        // Half the width from here on, also in Rails and Supports: the road runs from -w to w.
        const float w = WidthOf(i) * 0.5f;
        std::vector<MaterialPtr> mats;
        bool striped = false;
        switch (p.kind) {
            case PieceKind::Ramp: mats = {pal["orange"], pal["white"]}; striped = true; break;
            case PieceKind::Bridge: mats = {pal["wood"], pal["woodDark"]}; striped = true; break;
            case PieceKind::Plank: mats = {pal["plank"], pal["woodDark"]}; striped = true; break;
            // Band makes two sub-meshes even without stripes, so the plain road names its material
            // twice.
            default: mats = {pal["road"], pal["road"]}; break;
        }
        auto mesh = Band(s, first, last, -w, w, 0.0f, Look::kRoadThickness, striped);
        auto* go = Visual("Road " + std::to_string(i), mesh, mats, {0, 0, 0}, scenery);
        go->tag = "Road";
        Collide(*go, *mesh);
        // Kerbs and the centre line belong to ordinary road; the striped pieces have their pattern
        // instead.
        if (p.kind == PieceKind::Straight || p.kind == PieceKind::Curve) {
            for (float side : {-1.0f, 1.0f}) {
                // On a 9 m road the left kerb has its inner edge at -4 and its outer at -4.5.
                // Sorting the two gives Band the left edge first on both sides.
                const float inner = side * (w - Look::kKerbWidth), outer = side * w;
                Flat(Visual("Kerb", Band(s, first, last, std::min(inner, outer), std::max(inner, outer), 0.02f, 0.02f, true, false),
                       {pal["kerbRed"], pal["white"]}, {0, 0, 0}, scenery));
            }
            // The dashes are stripes of white and of the road's own colour, 2 m each. Like the
            // kerbs they lie 2 cm above the surface, so the two do not flicker through each other.
            Flat(Visual("Centre Line", Band(s, first, last, -0.09f, 0.09f, 0.02f, 0.02f, true, false), {pal["white"], pal["road"]},
                   {0, 0, 0}, scenery));
        }
        Rails(i, p, first, last, w);
        Supports(i, p, first, last, w);
    }

    void Rails(int i, const TrackPiece& p, std::size_t first, std::size_t last, float w) {
        if (p.rails == Rails::None) return;
        const auto& s = path.samples();
        const bool wooden = p.kind == PieceKind::Bridge;
        int n = 0;
        // A rail is a chain of straight boxes, each spanning several samples, so bends are
        // followed by short chords. The last box is cut at the piece's end.
        for (std::size_t k = first; k < last; k += Look::kRailSamples, ++n) {
            const std::size_t e = std::min(last, k + Look::kRailSamples);
            for (float side : {-1.0f, 1.0f}) {
                if ((side < 0 && p.rails == Rails::Right) || (side > 0 && p.rails == Rails::Left)) continue;
                // The rail stands wholly outside the road's edge and takes nothing from its width.
                const float off = side * (w + Look::kRailThickness * 0.5f);
                const glm::vec3 a = s[k].At(off, Look::kRailHeight * 0.5f), b = s[e].At(off, Look::kRailHeight * 0.5f);
                // The extra 12 cm makes neighbouring boxes overlap, which closes the wedge that
                // would open between them on the outside of a bend.
                const float len = glm::length(b - a) + 0.12f;
                const auto mat = wooden ? pal["woodDark"] : (n % 2 ? pal["white"] : pal["kerbRed"]);
                // Solid and tagged "fence". Turning it along b - a makes it follow slopes as well
                // as bends.
                Box("Rail", scenery, (a + b) * 0.5f, Along(b - a), {Look::kRailThickness, Look::kRailHeight, len}, "fence", false,
                    mat);
            }
        }
        (void)i;
    }

    // Pillars from the road down into the sea; bridges get more of them, and posts on the rails.
    void Supports(int i, const TrackPiece& p, std::size_t first, std::size_t last, float w) {
        const auto& s = path.samples();
        const float every = p.kind == PieceKind::Bridge ? Look::kBridgePostEvery * 2 : Look::kPillarEvery;
        const auto mat = p.kind == PieceKind::Bridge || p.kind == PieceKind::Plank ? pal["woodDark"] : pal["concrete"];
        // Starting half a spacing in keeps pillars away from the joints between pieces. A 40 m
        // straight gets pairs at 8 and 24 m from its beginning, and one of 8 m or less gets none.
        const float start = s[first].s + every * 0.5f;
        for (float at = start; at < s[last].s; at += every) {
            const TrackSample t = path.At(at);
            const float top = t.position.y - Look::kRoadThickness;
            // The extra metre sinks the foot below the surface: with the road at 10 and the sea at
            // 4, the pillar's top is at 9.4, its height 6.4 and its foot at 3.
            const float h = top - seaY + 1.0f;
            // Where the road dips to the sea or under it there is nothing left to hold up.
            if (h <= 0.5f) continue;
            const float r = p.kind == PieceKind::Plank ? 0.25f : 0.55f;
            for (float side : {-1.0f, 1.0f}) {
                const float off = p.kind == PieceKind::Plank ? 0.0f : side * (w - 1.2f);
                // A plank stands on a single row of thin pillars under its middle, so the second
                // side is skipped.
                if (p.kind == PieceKind::Plank && side > 0) continue;
                Visual("Pillar", engine::MeshPrimitives::Cylinder(r, h, 10), {mat}, t.At(off, -Look::kRoadThickness - h * 0.5f),
                       scenery);
            }
        }
        if (p.kind == PieceKind::Bridge && p.rails != Rails::None) {
            // Unlike the pillars, the posts begin right at the piece's first sample.
            for (float at = s[first].s; at <= s[last].s; at += Look::kBridgePostEvery) {
                const TrackSample t = path.At(at);
                for (float side : {-1.0f, 1.0f}) {
                    Visual("Bridge Post", engine::MeshPrimitives::Box({0.3f, 1.3f, 0.3f}), {pal["wood"]},
                           t.At(side * (w + Look::kRailThickness * 0.5f), 0.65f), scenery);
                }
            }
        }
        (void)i;
    }

    // --- lines, gates and the finish ----------------------------------------------------------

    void Gate(const TrackSample& t, float w, const std::vector<MaterialPtr>& banner, bool checkered) {
        auto post = engine::MeshPrimitives::Cylinder(0.3f, Look::kGateHeight, 12);
        for (float side : {-1.0f, 1.0f}) {
            Visual("Gate Post", post, {pal["steel"]}, t.At(side * (w + 0.9f), Look::kGateHeight * 0.5f), scenery);
        }
        // The distance between the posts, which stand 0.9 m outside the road on both sides.
        const float span = 2 * (w + 0.9f);
        if (!checkered) {
            Visual("Gate Banner", engine::MeshPrimitives::Box({span, 1.0f, 0.25f}), banner, t.At(0, Look::kGateHeight), scenery,
                   YawPitch(t.yaw));
            return;
        }
        // Whole columns of about half a metre: a 9 m road has a span of 10.8, which gives 21
        // columns of 0.514 m.
        const int cols = static_cast<int>(span / 0.5f);
        const float cell = span / static_cast<float>(cols);
        for (int row = 0; row < 2; ++row) {
            for (int c = 0; c < cols; ++c) {
                const float side = -span * 0.5f + cell * (static_cast<float>(c) + 0.5f);
                // The two rows are centred at 5.25 and 4.75 m, so together they cover the same
                // height as the plain banner, 4.5 to 5.5 m.
                Visual("Gate Check", engine::MeshPrimitives::Box({cell, 0.5f, 0.25f}), {(row + c) % 2 ? pal["dark"] : pal["white"]},
                       t.At(side, Look::kGateHeight + 0.25f - 0.5f * static_cast<float>(row)), scenery, YawPitch(t.yaw));
            }
        }
    }

    // `tag` names the trigger object as well as tagging it. `checkered` selects the finish: a
    // chequered strip and banner instead of a white line and a green one.
    void Line(float at, const char* tag, bool checkered) {
        const TrackSample t = path.At(at);
        const float w = t.width * 0.5f;
        if (checkered) {
            // The cells are made square and fill the road exactly: 9 m gives 12 columns of 0.75 m.
            const int cols = static_cast<int>(t.width / 0.75f);
            const float cell = t.width / static_cast<float>(cols);
            for (int row = 0; row < 2; ++row) {
                for (int c = 0; c < cols; ++c) {
                    const float side = -w + cell * (static_cast<float>(c) + 0.5f);
                    // The rows lie half a cell before and half a cell after the line, each with
                    // its own sample, so the strip follows a bend or a slope.
                    const TrackSample r = path.At(at + (static_cast<float>(row) - 0.5f) * cell);
                    Flat(Visual("Finish Check", engine::MeshPrimitives::Box({cell, 0.04f, cell}), {(row + c) % 2 ? pal["dark"] : pal["white"]},
                           r.At(side, 0.02f), scenery, YawPitch(r.yaw)));
                }
            }
        } else {
            Flat(Visual("Start Line", engine::MeshPrimitives::Box({t.width, 0.04f, 0.6f}), {pal["white"]}, t.At(0, 0.02f), scenery,
                   YawPitch(t.yaw)));
        }
        // A checkered gate picks its own two colours and ignores the banner material passed here.
        Gate(t, w, {checkered ? pal["dark"] : pal["green"]}, checkered);
        // The trigger reaches above any car and a little past the road's edges.
        Box(tag, root, t.At(0, Look::kTriggerHeight * 0.5f), YawPitch(t.yaw), {t.width + 2.0f, Look::kTriggerHeight, Look::kLineDepth},
            tag, true, nullptr);
    }

    void Fireworks(float at) {
        const TrackSample t = path.At(at);
        auto* holder = Node("LevelEnd", root);
        auto& end = holder->AddComponent<LevelEnd>();
        // Where the three fireworks go off; their bursts come from the scene's effect pool.
        auto* fx = engine::GameObject::Create("objFxFirework", &holder->transform(), false);
        // The marks stand past the finish at left, middle and right. On a 9 m road their sides are
        // -7.5, 0 and 7.5 m, at 6, 10 and 6 m beyond the line and 8, 9 and 10 m up.
        for (int i = 0; i < 3; ++i) {
            auto* burst = Node("Firework", &fx->transform());
            const float side = (static_cast<float>(i) - 1.0f) * (t.width * 0.5f + 3.0f);
            burst->transform().SetPosition(path.At(at + 6.0f + 4.0f * static_cast<float>(i % 2)).At(side, 8.0f + static_cast<float>(i)));
        }
        // A ball tossed over the finish gate from post to post, again and again.
        const float post = t.width * 0.5f + 0.9f;
        // Hangs under the holder and not under the fireworks, so it is there from the start while
        // they stay switched off.
        auto* juggler = Node("Finish Juggler", &holder->transform());
        auto* from = Node("Begin", &juggler->transform());
        auto* to = Node("End", &juggler->transform());
        from->transform().SetPosition(t.At(-post, Look::kGateHeight + Look::kJugglerLift));
        to->transform().SetPosition(t.At(post, Look::kGateHeight + Look::kJugglerLift));
        auto* ball = Visual("Juggler Ball", engine::MeshPrimitives::Sphere(Look::kJugglerBall, 10, 8), {pal["yellow"]},
                            from->transform().position(), &juggler->transform());
        auto& toss = juggler->AddComponent<Parabol>();
        toss.Begin = &from->transform();
        toss.End = &to->transform();
        toss.Tf = &ball->transform();
        // LevelEnd does nothing when the car finishes unless this is set.
        end.objFxFirework = fx;
    }

    // --- coins, hazards, decorations ----------------------------------------------------------

    template <class Fn>
    void Each(const Placement& w, Fn&& fn) {
        // Calls `fn` with the road sample and the side for each entry of a row. At 100, every 4,
        // count 5, side -2 to 2 gives 100, 104, 108, 112 and 116 m at sides -2, -1, 0, 1 and 2.
        for (int i = 0; i < w.count; ++i) {
            // A row of one stays at `side`; the test also avoids dividing by zero.
            const float f = w.count > 1 ? static_cast<float>(i) / static_cast<float>(w.count - 1) : 0.0f;
            fn(path.At(w.at + w.every * static_cast<float>(i)), w.side + (w.sideTo - w.side) * f);
        }
    }

    void Coins() {
        auto* holder = Node("Coins", root);
        // One mesh serves all the coins.
        auto mesh = engine::MeshPrimitives::Cylinder(Look::kCoinRadius, 0.12f, 18);
        int n = 0;
        // Shared by the plain rows and the path rows, so both kinds of coin look and behave the
        // same and are numbered in one sequence.
        auto coinAt = [&](glm::vec3 at, float yaw) {
            auto* coin = engine::GameObject::Create("Coin " + std::to_string(n++), &holder->transform(), false);
            coin->tag = "coin";
            coin->transform().SetPosition(at);
            coin->transform().SetRotation(YawPitch(yaw));
            auto& pick = coin->AddComponent<engine::SphereCollider>();
            pick.SetRadius(Look::kCoinPickRadius);
            pick.SetTrigger(true);
            coin->AddComponent<Spinner>();
            // The disc is a child of its own because a cylinder lies flat: its quarter turn stands
            // it on edge without touching the rotation of the coin object, which carries the
            // Spinner and the trigger.
            auto* face = engine::GameObject::Create("Coin Face", &coin->transform());
            face->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            auto& r = face->AddComponent<engine::MeshRenderer>();
            r.mesh = mesh;
            r.sharedMaterials = {pal["coin"]};
            coin->SetActive(true);
        };
        for (const Placement& row : level.coins) {
            Each(row, [&](const TrackSample& t, float side) { coinAt(t.At(side, Look::kCoinHeight + row.up), t.yaw); });
        }
        // Coins along the smooth curves of the level's coin path rows.
        for (const PathRowPlace& p : LayPathRows(level.pathRows, PathRowKind::Coins, path, root)) {
            coinAt(p.position + glm::vec3(0, Look::kCoinHeight, 0), p.yaw);
        }
    }

    void Hazards() {
        auto spike = Cone(0.22f, 0.7f, 6);
        for (const Hazard& h : level.hazards) {
            Each(h.where, [&](const TrackSample& start, float side) {
                // A placement gives where a hazard begins, while a box is placed by its centre. A
                // hazard at 120 with length 6 is centred at 123 and covers 120 to 126.
                const TrackSample mid = path.At(start.s + h.length * 0.5f);
                const glm::quat rot = YawPitch(mid.yaw, std::atan(mid.grade));
                if (h.kind == HazardKind::Water) {
                    // The visible water is itself the trigger tagged "die", one straight box over
                    // the whole length.
                    Box("Water", root, mid.At(side, 0.05f), rot, {h.width, 0.1f, h.length}, "die", true, pal["water"]);
                    // A striped rim along both sides and pale ripple bars across: a pool reads as a
                    // hazard by its pattern, not only by its colour (dark water on a dark road).
                    const float rimX = h.width * 0.5f + Look::kPoolRim * 0.5f;
                    auto rim = engine::MeshPrimitives::Box({Look::kPoolRim, 0.08f, Look::kPoolStripe});
                    auto ripple = engine::MeshPrimitives::Box({h.width * 0.8f, 0.03f, 0.14f});
                    int n = 0;
                    // Each stripe takes its own sample, so the rim bends with the road.
                    for (float a = Look::kPoolStripe * 0.5f; a < h.length; a += Look::kPoolStripe, ++n) {
                        const TrackSample t = path.At(start.s + a);
                        const glm::quat r = YawPitch(t.yaw, std::atan(t.grade));
                        const MaterialPtr& m = n % 2 ? pal["dark"] : pal["yellow"];
                        Flat(Visual("Pool Rim", rim, {m}, t.At(side - rimX, 0.04f), scenery, r));
                        Flat(Visual("Pool Rim", rim, {m}, t.At(side + rimX, 0.04f), scenery, r));
                        // A ripple goes with every second stripe. It rests on the water, whose top
                        // is at 0.1 m: 3 cm thick and centred at 0.115, its underside is at the
                        // same height.
                        if (n % 2) Flat(Visual("Ripple", ripple, {pal["white"]}, t.At(side, 0.115f), scenery, r));
                    }
                    return;
                }
                // Striped base plate, a bed of spikes, and the trigger over them.
                const int stripes = std::max(2, static_cast<int>(h.width / 0.5f));
                // Stripes are about half a metre wide and at least two, so the plate is always
                // two-coloured. A 3 m bed at side 0 has six, the first centred at -1.25.
                for (int i = 0; i < stripes; ++i) {
                    const float x = side - h.width * 0.5f + (static_cast<float>(i) + 0.5f) * h.width / static_cast<float>(stripes);
                    Flat(Visual("Spike Plate", engine::MeshPrimitives::Box({h.width / static_cast<float>(stripes), 0.06f, h.length}),
                           {i % 2 ? pal["dark"] : pal["yellow"]}, mid.At(x, 0.03f), scenery, rot));
                }
                // (The level budget counts these parts from the same spacing.)
                for (float a = Look::kSpikeEvery * 0.5f; a < h.length; a += Look::kSpikeEvery) {
                    const TrackSample t = path.At(start.s + a);
                    // The spikes are centred on the hazard's side, with half a spacing left free
                    // at the edge where the row begins.
                    for (float x = -h.width * 0.5f + Look::kSpikeEvery * 0.5f; x < h.width * 0.5f; x += Look::kSpikeEvery) {
                        // Starts at the top of the 6 cm plate. Spikes have no collider and stay
                        // upright on a slope, unlike the plate under them.
                        Visual("Spike", spike, {pal["kerbRed"]}, t.At(side + x, 0.06f), scenery);
                    }
                }
                // The trigger reaches from the road to 1 m, a little over the spikes' tips at 0.76
                // m.
                Box("Spikes", root, mid.At(side, 0.5f), rot, {h.width, 1.0f, h.length}, "die", true, nullptr);
            });
        }
    }

    // Allows 0.6 m past the edge, so props on the verge still stand at road height. The sample
    // must also be road.
    bool OnRoad(const TrackSample& t, float side) const { return std::abs(side) <= t.width * 0.5f + 0.6f && t.road; }

    // The sand reaches from 0.3 m under the sea to 0.9 m over it, and the grass ends at 1.15 m.
    // Props uses that last height as the foot of what stands here, so the two must change
    // together.
    void Islet(glm::vec3 at, float radius) {
        Visual("Islet", engine::MeshPrimitives::Cylinder(radius, 1.2f, 14), {pal["sand"]}, {at.x, seaY + 0.3f, at.z}, scenery);
        Visual("Islet Top", engine::MeshPrimitives::Cylinder(radius * 0.8f, 0.3f, 14), {pal["grass"]}, {at.x, seaY + 1.0f, at.z},
               scenery);
    }

    // The crown begins at 1.4 times the size and the trunk ends at 1.8, so the two overlap and no
    // gap shows. `base` is the foot of the trunk.
    void Tree(glm::vec3 base, float size, int variant) {
        Visual("Trunk", engine::MeshPrimitives::Cylinder(0.22f * size, 1.8f * size, 8), {pal["bark"]}, base + glm::vec3(0, 0.9f * size, 0),
               scenery);
        Visual("Crown", engine::MeshPrimitives::Sphere(1.2f * size, 8, 6), {variant % 2 ? pal["leaves2"] : pal["leaves"]},
               base + glm::vec3(0, 2.6f * size, 0), scenery);
    }

    void Props() {
        // Counts across all the props, so neighbouring trees alternate their leaves and islands
        // differ in how their trees are turned.
        int n = 0;
        for (const Prop& p : level.props) {
            Each(p.where, [&](const TrackSample& t, float side) {
                ++n;
                const bool road = OnRoad(t, side) && p.kind != PropKind::Island && p.kind != PropKind::Buoy;
                // Off the road the foot is the grass top of an islet, 1.15 m over the sea. Islands
                // and buoys are treated as off the road wherever they are placed.
                glm::vec3 base = road ? t.At(side, p.where.up) : glm::vec3(t.At(side).x, seaY + 1.15f, t.At(side).z);
                switch (p.kind) {
                    case PropKind::Tree:
                        if (!road) Islet(base, 2.6f * p.size);
                        Tree(base, p.size, n);
                        break;
                    case PropKind::Rock:
                        // In the water a rock is centred on the surface, so about half of it is
                        // under.
                        if (!road) base.y = seaY;
                        Visual("Rock", engine::MeshPrimitives::Sphere(1.2f * p.size, 7, 5), {pal["rock"]}, base, scenery)
                            ->transform()
                            .localScale = {1.2f, 0.8f, 1.0f};
                        break;
                    case PropKind::Cone:
                        Visual("Cone", Cone(0.3f * p.size, 0.8f * p.size, 10), {pal["orange"]}, base, scenery);
                        break;
                    case PropKind::Flag:
                        if (!road) Islet(base, 1.5f);
                        Visual("Flag Pole", engine::MeshPrimitives::Cylinder(0.06f, 4.0f * p.size, 6), {pal["steel"]},
                               base + glm::vec3(0, 2.0f * p.size, 0), scenery);
                        // The cloth is 1.3 long and pushed forward by 0.65, both times the size,
                        // so its near edge meets the pole.
                        Visual("Flag", engine::MeshPrimitives::Box({0.05f, 0.8f * p.size, 1.3f * p.size}), {pal["flag"]},
                               base + glm::vec3(0, 3.5f * p.size, 0) + t.forward() * (0.65f * p.size), scenery, YawPitch(t.yaw));
                        break;
                    case PropKind::Island: {
                        // Measured from the sea itself: the sand ends 1.2 m above it and the grass
                        // at 1.5 m, where the trees below are planted.
                        const glm::vec3 c(t.At(side).x, seaY, t.At(side).z);
                        Visual("Island", engine::MeshPrimitives::Cylinder(p.size, 1.6f, 20), {pal["sand"]}, c + glm::vec3(0, 0.4f, 0), scenery);
                        Visual("Island Grass", engine::MeshPrimitives::Cylinder(p.size * 0.82f, 0.4f, 20), {pal["grass"]},
                               c + glm::vec3(0, 1.3f, 0), scenery);
                        // Five trees wind outwards. For a size of 10 they stand 2, 3.2, 4.4, 5.6
                        // and 6.8 m from the centre, all within the grass, whose radius is 8.2.
                        for (int k = 0; k < 5; ++k) {
                            const float a = 1.3f * static_cast<float>(k + n);
                            const float r = p.size * (0.2f + 0.12f * static_cast<float>(k));
                            Tree(c + glm::vec3(std::cos(a) * r, 1.5f, std::sin(a) * r), 0.8f + 0.1f * static_cast<float>(k % 3), k);
                        }
                        break;
                    }
                    case PropKind::Arch: {
                        // An arch spans the road at its distance, so the placement's side has no
                        // effect on it.
                        const float w = t.width * 0.5f + 1.2f;
                        for (float s2 : {-1.0f, 1.0f}) {
                            Visual("Arch Post", engine::MeshPrimitives::Box({0.6f, 4.5f * p.size, 0.6f}), {pal["blue"]},
                                   t.At(s2 * w, 2.25f * p.size), scenery, YawPitch(t.yaw));
                        }
                        Visual("Arch Top", engine::MeshPrimitives::Box({2 * w + 0.6f, 0.7f, 0.6f}), {pal["yellow"]},
                               t.At(0, 4.5f * p.size), scenery, YawPitch(t.yaw));
                        break;
                    }
                    case PropKind::Buoy:
                        Visual("Buoy", engine::MeshPrimitives::Sphere(0.6f * p.size, 10, 6), {pal["kerbRed"]},
                               glm::vec3(base.x, seaY + 0.2f, base.z), scenery);
                        break;
                    case PropKind::Barrier:
                        Barrier(t, side, p.size);
                        break;
                }
            });
        }
        // Cones along smooth curves have no size of their own and match a cone prop of size 1.
        for (const PathRowPlace& p : LayPathRows(level.pathRows, PathRowKind::Cones, path, root)) {
            Visual("Cone", Cone(0.3f, 0.8f, 10), {pal["orange"]}, p.position, scenery);
        }
    }

    // A solid wall across the road (and over its rails), standing behind `t` with its face
    // there; red and white blocks on top of one collider tagged "fence", so it reads as a
    // barrier and a car that backs into it just stops.
    void Barrier(const TrackSample& t, float side, float size) {
        // Covers the road and both rails: 9 m of road gives 9.7.
        const float span = t.width + 2.0f * Look::kRailThickness;
        const float height = Look::kBarrierHeight * size;
        const glm::quat rot = YawPitch(t.yaw);
        // Moved back by half its depth, so that the front face and not the middle stands at `t`.
        const glm::vec3 centre = t.At(side, height * 0.5f) - t.forward() * (Look::kBarrierDepth * 0.5f);
        // One collider carries the whole wall; the blocks drawn over it have none.
        Box("Barrier", scenery, centre, rot, {span, height, Look::kBarrierDepth}, "fence", false, nullptr);
        // Rounded to whole blocks that fill the span: 9.7 m gives 11 blocks of about 0.88 m.
        const int blocks = std::max(3, static_cast<int>(std::round(span / Look::kBarrierStripe)));
        const float w = span / static_cast<float>(blocks);
        auto mesh = engine::MeshPrimitives::Box({w, height, Look::kBarrierDepth});
        for (int i = 0; i < blocks; ++i) {
            const float x = side - span * 0.5f + w * (static_cast<float>(i) + 0.5f);
            Visual("Barrier Block", mesh, {i % 2 ? pal["white"] : pal["kerbRed"]},
                   t.At(x, height * 0.5f) - t.forward() * (Look::kBarrierDepth * 0.5f), scenery, rot);
        }
    }

    void SeaAndKillVolume() {
        const glm::vec3 lo = path.minCorner(), hi = path.maxCorner();
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 extent = hi - lo;
        // The sea is drawn but has no collider, so a falling car sinks through the surface before
        // it meets the kill volume 2 m further down.
        auto* sea = Visual("Sea", engine::MeshPrimitives::Plane(extent.x + Look::kSeaMargin * 2, extent.z + Look::kSeaMargin * 2),
                           {pal["sea"]}, {mid.x, seaY, mid.z}, root);
        sea->GetComponent<engine::MeshRenderer>()->castShadows = false;
        const float depth = 30.0f;
        // Its top is 2 m under the sea and its bottom 32 m under. It reaches far wider than the
        // drawn sea, so a car thrown well off the track still lands in it.
        Box("Kill Volume", root, {mid.x, seaY - Look::kKillDepth - depth * 0.5f, mid.z}, glm::quat(1, 0, 0, 0),
            {extent.x + Look::kKillMargin * 2, depth, extent.z + Look::kKillMargin * 2}, "die", true, nullptr);
    }
};

// These are shared render settings and not part of the level's objects, so they stay until
// something sets them again.
void ApplySky(const LevelTheme& theme) {
    auto& rs = engine::RenderSettings::Current();
    rs.skyTopColor = theme.skyTop;
    rs.skyHorizonColor = theme.skyHorizon;
    rs.groundColor = theme.sea;
    // The fog has the horizon's colour, so distant parts fade into the sky. It ends at 320 m,
    // short of the 400 m the sea extends past the track, which hides the sea's edge.
    rs.fogColor = theme.skyHorizon;
    rs.fogStart = 80.0f;
    rs.fogEnd = 320.0f;
}

}  // namespace

// Load has already logged each problem; the line here adds which resource was asked for. Callers
// must handle the null.
Level* LevelLoader::Create(const std::string& resourcePath, engine::Transform* parent) {
    const std::string file = LevelAssetFile(resourcePath);
    auto level = LevelFile::Load(file);
    if (!level) {
        engine::Log::Error("level: {} ({}) cannot be built", resourcePath, file);
        return nullptr;
    }
    return Build(*level, parent);
}

// Expects a level that has passed Parse without problems, in particular with finishAt filled in.
// The returned component belongs to the new "Level" object under `parent` and goes when that
// object does.
Level* LevelLoader::Build(const LevelFile& level, engine::Transform* parent) {
    const TrackPath path(level);
    const Palette pal(level.theme);
    // Switched off while it is filled, so nothing under it runs or collides before the level is
    // complete.
    auto* root = engine::GameObject::Create("Level", parent, false);
    auto& comp = root->AddComponent<Level>();
    comp.cointAmount = level.cointAmount;
    comp.title = level.title;
    comp.trackLength = path.length();
    comp.finishAt = level.finishAt;
    const TrackSample start = path.At(0.0f);
    // The car is placed 3.5 m along the track, but faces the way the track does at its very
    // beginning.
    comp.startPosition = path.At(3.5f).position;
    comp.startHeading = start.yaw;
    comp.route = BuildRoute(level, path);
    comp.splits = SplitGates(level, path);

    auto* scenery = Node("Scenery", &root->transform());
    // Needed before the Builder is made, as pillars, islets and the sea all measure from it. With
    // the lowest point at 0 and seaBelow at 6, the sea lies at -6.
    comp.seaLevel = path.lowestY() - level.seaBelow;
    Builder b{level, path, pal, &scenery->transform(), &root->transform(), comp.seaLevel};
    // Gaps are passed over inside Road, so the number in a road object's name is its piece's index
    // in the track.
    for (int i = 0; i < static_cast<int>(level.track.size()); ++i) b.Road(i);
    b.Line(level.startAt, "Start", false);
    b.Line(level.finishAt, "Finish", true);
    b.Fireworks(level.finishAt);
    b.Coins();
    b.Hazards();
    b.Props();
    b.SeaAndKillVolume();
    root->SetActive(true);
    // After switching on: batching takes only renderers that are shown. A headless run draws
    // nothing, so it skips the merge (a sizeable share of a level's start there).
    if (!engine::Platform::isHeadless()) engine::StaticBatching::Combine(*scenery, Look::kBatchCell);
    // Runs last, when the level is certain to be there; a file that is refused leaves the old sky
    // as it was.
    ApplySky(level.theme);
    engine::Log::Info("level: built {} \"{}\": {:.0f} m, {} coins", level.file, level.title, path.length(), level.cointAmount);
    return &comp;
}

}  // namespace starlap
