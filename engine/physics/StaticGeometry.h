// StaticGeometry: builds static level geometry (walls, fences, ramps, triggers, track meshes)
// from a plain description, so level files can carry it as data:
//   { "name": "Track", "pieces": [
//       { "shape": "box", "name": "Fence", "tag": "fence", "position": [x, y, z],
//         "rotation": [x, y, z] (degrees), "size": [x, y, z], "center": [x, y, z], "trigger": false },
//       { "shape": "sphere", "radius": 1 },
//       { "shape": "capsule", "radius": 0.5, "height": 2, "direction": 1 },
//       { "shape": "mesh", "vertices": [[x, y, z], ...], "indices": [0, 1, 2, ...] } ] }
// Every piece becomes a child object of one root. A piece that cannot be read is left out with a
// warning naming it; the rest is still built.
#pragma once

#include "engine/core/Json.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class StaticGeometry {
public:
    // Returns the root holding the pieces (placed under `parent`, or a root object).
    static GameObject* Build(const Json& description, Transform* parent = nullptr);

    // One box piece; `eulerDegrees` is its rotation.
    static GameObject* AddBox(Transform* parent, const std::string& name, const glm::vec3& position,
                              const glm::vec3& eulerDegrees, const glm::vec3& size, const std::string& tag = "Untagged",
                              bool trigger = false);

private:
    // One piece as read from the description, checked before any object is made.
    struct Piece {
        std::string name, tag = "Untagged", shape;
        glm::vec3 position{0.0f}, euler{0.0f}, center{0.0f}, size{1.0f};
        float radius = 0.5f, height = 2.0f;
        int direction = 1;
        bool trigger = false;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
    };
    static bool BuildPiece(const Json& piece, std::size_t index, Transform& root);
    static bool ReadPiece(const Json& piece, Piece& out);
};

}  // namespace engine
