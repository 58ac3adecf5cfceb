/*
 * Turns a parsed level description into a tree of collider objects. Build makes an inactive root
 * and hands each entry to BuildPiece, which has ReadPiece fill a plain record first and creates an
 * object only when that succeeds, so a rejected entry leaves no half-made object. The small
 * readers return false for malformed data, while a missing optional key keeps the default already
 * in the record. Objects are set up while inactive and activated last; AddBox keeps the same order
 * for a single box given by arguments.
 */
#include "engine/physics/StaticGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

namespace {

// Leaves `out` alone when the key is missing; false when it is there but is not three numbers.
bool ReadVec3(const Json& j, const char* key, glm::vec3& out) {
    const Json* v = json::Member(j, key);
    if (!v) return true;
    std::vector<float> xs;
    // Adding the three numbers tests them in one call, since a NaN or infinity in one carries into
    // the sum. The output is written only after this check, so a rejected value leaves it
    // unchanged.
    if (!json::ReadValue(*v, xs) || xs.size() != 3 || !std::isfinite(xs[0] + xs[1] + xs[2])) return false;
    out = {xs[0], xs[1], xs[2]};
    return true;
}

bool ReadNumber(const Json& j, const char* key, float& out) {
    const Json* v = json::Member(j, key);
    if (!v) return true;
    return json::ReadValue(*v, out) && std::isfinite(out);
}

// Has no defaults, unlike the readers above: both lists must be present. Vertices are appended as
// they are read, so a false return can leave partial lists; the caller then drops the whole piece.
bool ReadMesh(const Json& piece, std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) {
    const Json* vs = json::Member(piece, "vertices");
    if (!vs || !vs->is_array()) return false;
    for (const Json& v : *vs) {
        std::vector<float> xyz;
        if (!json::ReadValue(v, xyz) || xyz.size() != 3) return false;
        vertices.push_back({xyz[0], xyz[1], xyz[2]});
    }
    std::vector<std::int64_t> raw;
    if (!json::Read(piece, "indices", raw)) return false;
    for (std::int64_t i : raw) {
        // Reading as 64-bit lets an out-of-range index be caught before narrowing: -1 would
        // otherwise turn into 4294967295.
        if (i < 0 || i > 0xffffffffLL) return false;
        indices.push_back(static_cast<std::uint32_t>(i));
    }
    return true;
}

}  // namespace

GameObject* StaticGeometry::Build(const Json& description, Transform* parent) {
    std::string name = "StaticGeometry";
    json::Read(description, "name", name);
    // Pieces are filled in while the root is inactive, so each collider joins the world once.
    GameObject* root = GameObject::Create(name, parent, false);
    const Json* pieces = json::Member(description, "pieces");
    if (!pieces || !pieces->is_array()) {
        Log::Warning("static geometry '{}': no \"pieces\" list, nothing built", name);
    } else {
        std::size_t built = 0;
        // The index counts list entries, not successes: if the second of three unnamed entries
        // fails, the others are still Piece0 and Piece2.
        for (std::size_t i = 0; i < pieces->size(); ++i) built += BuildPiece((*pieces)[i], i, root->transform()) ? 1 : 0;
        Log::Info("static geometry '{}': {} of {} pieces built", name, built, pieces->size());
    }
    root->SetActive(true);
    return root;
}

bool StaticGeometry::BuildPiece(const Json& j, std::size_t index, Transform& root) {
    Piece p;
    p.name = "Piece" + std::to_string(index);
    // The name is read ahead of the rest so that the warning can carry it when the piece is
    // rejected.
    json::Read(j, "name", p.name);
    if (!ReadPiece(j, p)) {
        Log::Warning("static geometry piece '{}' (#{}) cannot be read: left out", p.name, index);
        return false;
    }
    GameObject* go = GameObject::Create(p.name, &root, false);
    go->transform().localPosition = p.position;
    go->transform().SetLocalEulerAngles(p.euler);
    go->tag = p.tag;
    Collider* c = nullptr;
    if (p.shape == "box") {
        auto& box = go->AddComponent<BoxCollider>();
        box.SetSize(p.size);
        c = &box;
    } else if (p.shape == "sphere") {
        auto& sphere = go->AddComponent<SphereCollider>();
        sphere.SetRadius(p.radius);
        c = &sphere;
    } else if (p.shape == "capsule") {
        auto& capsule = go->AddComponent<CapsuleCollider>();
        capsule.SetRadius(p.radius);
        capsule.SetHeight(p.height);
        capsule.SetDirection(p.direction);
        c = &capsule;
    } else {
        // ReadPiece lets only four shape names through, so what is left here is a mesh. Its lists
        // are moved, since the record does not need them again.
        auto& mesh = go->AddComponent<MeshCollider>();
        mesh.SetMesh(std::move(p.vertices), std::move(p.indices));
        c = &mesh;
    }
    c->SetCenter(p.center);
    c->SetTrigger(p.trigger);
    go->SetActive(true);
    return true;
}

bool StaticGeometry::ReadPiece(const Json& j, Piece& p) {
    if (!json::Read(j, "shape", p.shape)) return false;
    // Presence is tested first to tell a missing key from a malformed one: no tag keeps
    // "Untagged", while a tag that cannot be read rejects the piece.
    if (json::Member(j, "tag") && !json::Read(j, "tag", p.tag)) return false;
    if (json::Member(j, "trigger") && !json::Read(j, "trigger", p.trigger)) return false;
    if (!ReadVec3(j, "position", p.position) || !ReadVec3(j, "rotation", p.euler) || !ReadVec3(j, "center", p.center)) return false;
    if (p.shape == "box") return ReadVec3(j, "size", p.size);
    if (p.shape == "sphere") return ReadNumber(j, "radius", p.radius);
    if (p.shape == "capsule") {
        float axis = 1.0f;
        const bool ok = ReadNumber(j, "radius", p.radius) && ReadNumber(j, "height", p.height) && ReadNumber(j, "direction", axis);
        p.direction = static_cast<int>(axis);
        return ok && axis >= 0.0f && axis <= 2.0f;
    }
    if (p.shape == "mesh") return ReadMesh(j, p.vertices, p.indices);
    return false;
}

GameObject* StaticGeometry::AddBox(Transform* parent, const std::string& name, const glm::vec3& position,
                                   const glm::vec3& eulerDegrees, const glm::vec3& size, const std::string& tag, bool trigger) {
    GameObject* go = GameObject::Create(name, parent, false);
    go->transform().localPosition = position;
    go->transform().SetLocalEulerAngles(eulerDegrees);
    go->tag = tag;
    auto& box = go->AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    go->SetActive(true);
    return go;
}

}  // namespace engine
