/*
 * Turns OBJ text into a mesh and its materials. Parse feeds ObjParser a line at a time; vertices
 * go straight into the mesh while indices wait in one list per material, and Finish joins those
 * lists into sub-meshes. Load keeps its results in a cache behind one mutex, whereas LoadMaterials
 * reads the model afresh on each call and looks its material names up in the colours from
 * ParseMtl.
 */
#include "engine/render/ObjMeshLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshPrimitives.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

struct Corner {
    int v = 0, vt = 0, vn = 0;  // 1-based after resolving, 0 = absent
};

// Cuts the next word off the front of the view; an empty result means the line is used up. The
// carriage return counts as a blank, so Windows line ends make no difference.
std::string_view NextToken(std::string_view& line) {
    const auto start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const auto end = line.find_first_of(" \t\r");
    std::string_view tok = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return tok;
}

bool ParseFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Resolves one index (negative counts back from the end); 0 when absent or out of range.
int ResolveIndex(std::string_view s, std::size_t count) {
    // An empty field gives 0 and a bad one -1, so a corner without a normal can be told from one
    // whose normal index is wrong.
    if (s.empty()) return 0;
    int i = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), i);
    if (r.ec != std::errc()) return -1;
    // With 8 entries read so far, -1 becomes 8 and -8 becomes 1, while -9 becomes 0 and is refused
    // below.
    if (i < 0) i = static_cast<int>(count) + i + 1;
    return (i >= 1 && static_cast<std::size_t>(i) <= count) ? i : -1;
}

class ObjParser {
public:
    explicit ObjParser(const std::string& name) { model_.mesh = std::make_shared<Mesh>(name); }

    // Statements with other keys are passed over without counting as skipped; the count covers
    // known ones whose content could not be read.
    void Line(std::string_view line) {
        const std::string_view key = NextToken(line);
        if (key.empty() || key[0] == '#') return;
        bool ok = true;
        if (key == "v") {
            ok = Vec(line, 3, positions_);
        } else if (key == "vn") {
            ok = Vec(line, 3, normals_);
        } else if (key == "vt") {
            ok = Vec(line, 2, uvs_);
        } else if (key == "f") {
            ok = Face(line);
        } else if (key == "usemtl") {
            Group(std::string(NextToken(line)));
        } else if (key == "mtllib") {
            model_.materialLibrary = std::string(NextToken(line));
        }
        if (!ok) ++model_.skippedLines;
    }

    // Call once, after the last line, because the model is moved out. Groups that got no faces are
    // left out of both lists, which keeps materialNames in step with the sub-meshes. Groups of 6
    // and 3 indices become the ranges (0, 6) and (6, 3).
    ObjModel Finish() {
        Mesh& m = *model_.mesh;
        for (auto& g : groups_) {
            if (g.indices.empty()) continue;
            m.subMeshes.push_back({static_cast<std::uint32_t>(m.indices.size()), static_cast<std::uint32_t>(g.indices.size())});
            m.indices.insert(m.indices.end(), g.indices.begin(), g.indices.end());
            model_.materialNames.push_back(g.name);
        }
        m.MarkChanged();
        return std::move(model_);
    }

private:
    struct GroupData {
        std::string name;
        std::vector<std::uint32_t> indices;
    };

    bool Vec(std::string_view line, int n, std::vector<glm::vec3>& out) {
        glm::vec3 v(0.0f);
        for (int i = 0; i < n; ++i) {
            if (!ParseFloat(NextToken(line), v[i])) return false;
        }
        out.push_back(v);
        return true;
    }

    // Returning to an earlier name adds to its old group, so a material used in several places
    // still makes a single sub-mesh.
    void Group(std::string name) {
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            if (groups_[i].name == name) {
                current_ = i;
                return;
            }
        }
        groups_.push_back({std::move(name), {}});
        current_ = groups_.size() - 1;
    }

    // Reads v, v/vt, v//vn or v/vt/vn. In 7//3 the middle field is empty, so vt stays 0 and the
    // corner can still pass.
    bool Corner3(std::string_view tok, Corner& c) {
        const auto s1 = tok.find('/');
        const auto s2 = s1 == std::string_view::npos ? s1 : tok.find('/', s1 + 1);
        c.v = ResolveIndex(tok.substr(0, s1), positions_.size());
        if (s1 != std::string_view::npos) c.vt = ResolveIndex(tok.substr(s1 + 1, s2 - s1 - 1), uvs_.size());
        if (s2 != std::string_view::npos) c.vn = ResolveIndex(tok.substr(s2 + 1), normals_.size());
        return c.v > 0 && c.vt >= 0 && c.vn >= 0;
    }

    // Checks every corner before adding anything, so a refused face leaves no vertices behind.
    // Indices reach only the elements read so far.
    bool Face(std::string_view line) {
        std::vector<Corner> corners;
        for (std::string_view tok = NextToken(line); !tok.empty(); tok = NextToken(line)) {
            Corner c;
            if (!Corner3(tok, c)) return false;
            corners.push_back(c);
        }
        if (corners.size() < 3) return false;
        if (groups_.empty()) Group("default");
        const glm::vec3 a = positions_[corners[0].v - 1];
        const glm::vec3 faceNormal = glm::cross(positions_[corners[1].v - 1] - a, positions_[corners[2].v - 1] - a);
        // Three corners on one line give a zero vector, which cannot be normalized, so up is used
        // instead.
        const glm::vec3 n = glm::dot(faceNormal, faceNormal) > 0.0f ? glm::normalize(faceNormal) : glm::vec3(0, 1, 0);
        std::vector<std::uint32_t> ids;
        for (const Corner& c : corners) ids.push_back(VertexFor(c, n));
        auto& out = groups_[current_].indices;
        // Splits the polygon into a fan from its first corner: four corners give 0-1-2 and 0-2-3.
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) out.insert(out.end(), {ids[0], ids[i], ids[i + 1]});
        return true;
    }

    // Corners with a normal are shared between faces; without one each face keeps its own
    // vertices so the computed flat normal stays crisp.
    std::uint32_t VertexFor(const Corner& c, const glm::vec3& faceNormal) {
        Mesh& m = *model_.mesh;
        Vertex v;
        v.position = positions_[c.v - 1];
        v.normal = c.vn ? glm::normalize(normals_[c.vn - 1]) : faceNormal;
        v.uv = c.vt ? glm::vec2(uvs_[c.vt - 1]) : glm::vec2(0.0f);
        if (!c.vn) {
            m.vertices.push_back(v);
            return static_cast<std::uint32_t>(m.vertices.size() - 1);
        }
        // Packs the three indices into one number. Different corners get different keys as long as
        // vt and vn fit in 21 bits each and v in the 22 above them.
        const std::uint64_t key = (std::uint64_t(c.v) << 42) ^ (std::uint64_t(c.vt) << 21) ^ std::uint64_t(c.vn);
        // The size is taken before the push, so the stored number is the place the new vertex is
        // about to get.
        auto [it, fresh] = shared_.try_emplace(key, static_cast<std::uint32_t>(m.vertices.size()));
        if (fresh) m.vertices.push_back(v);
        return it->second;
    }

    ObjModel model_;
    std::vector<glm::vec3> positions_, normals_, uvs_;
    std::vector<GroupData> groups_;
    std::size_t current_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> shared_;
};

// Collects one colour per newmtl entry, starting at opaque white. Kd replaces only red, green and
// blue and d only alpha, so the two may come in either order.
std::map<std::string, glm::vec4> ParseMtl(std::string_view text) {
    std::map<std::string, glm::vec4> colors;
    std::string current;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        std::string_view line = raw;
        const std::string_view key = NextToken(line);
        if (key == "newmtl") {
            current = std::string(NextToken(line));
            colors[current] = glm::vec4(1.0f);
        } else if (key == "Kd" && !current.empty()) {
            glm::vec3 c(1.0f);
            for (int i = 0; i < 3; ++i) ParseFloat(NextToken(line), c[i]);
            colors[current] = glm::vec4(glm::clamp(c, 0.0f, 1.0f), colors[current].a);
        } else if (key == "d" && !current.empty()) {
            float d = 1.0f;
            if (ParseFloat(NextToken(line), d)) colors[current].a = glm::clamp(d, 0.0f, 1.0f);
        }
    }
    return colors;
}

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

std::optional<ObjModel> ReadModel(const std::string& assetPath) {
    try {
        return ObjMeshLoader::Parse(Paths::ReadAsset(assetPath), assetPath);
    } catch (const std::exception& e) {
        Log::Error("Mesh '{}' could not be read: {}", assetPath, e.what());
        return std::nullopt;
    }
}

}  // namespace

ObjModel ObjMeshLoader::Parse(std::string_view text, const std::string& name) {
    ObjParser parser(name);
    while (!text.empty()) {
        const auto end = text.find('\n');
        parser.Line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    ObjModel model = parser.Finish();
    if (model.skippedLines > 0) Log::Warning("Mesh '{}': {} line(s) could not be read and were skipped", name, model.skippedLines);
    model.mesh->Sanitize();
    return model;
}

std::shared_ptr<Mesh> ObjMeshLoader::Load(const std::string& assetPath) {
    // Held during the whole load, so two threads that want the same asset parse it once; other
    // loads wait meanwhile.
    std::lock_guard lock(g_cacheMutex);
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::optional<ObjModel> model = ReadModel(assetPath);
    std::shared_ptr<Mesh> mesh = model ? model->mesh : nullptr;
    if (!mesh || mesh->indices.empty()) {
        Log::Error("Mesh '{}' has no triangles; a box stands in for it", assetPath);
        mesh = MeshPrimitives::Box();
    }
    cache[assetPath] = mesh;
    return mesh;
}

std::vector<std::shared_ptr<Material>> ObjMeshLoader::LoadMaterials(const std::string& assetPath) {
    std::vector<std::shared_ptr<Material>> out;
    std::optional<ObjModel> model = ReadModel(assetPath);
    if (!model) return out;
    std::map<std::string, glm::vec4> colors;
    if (!model->materialLibrary.empty()) {
        // The library name is taken relative to the model's folder: car.mtl named in
        // meshes/car.obj becomes meshes/car.mtl.
        const std::string lib = (std::filesystem::path(assetPath).parent_path() / model->materialLibrary).generic_string();
        try {
            colors = ParseMtl(Paths::ReadAsset(lib));
        } catch (const std::exception& e) {
            Log::Warning("Material library '{}' could not be read: {}", lib, e.what());
        }
    }
    // Follows the sub-mesh order, so entry i belongs to slot i. If the library could not be read,
    // colors is empty and each material is white.
    for (const std::string& name : model->materialNames) {
        auto it = colors.find(name);
        out.push_back(std::make_shared<Material>(name, it != colors.end() ? it->second : glm::vec4(1.0f)));
    }
    return out;
}

// Meshes still held elsewhere live on; a later Load of the same path makes a new, separate object.
void ObjMeshLoader::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

}  // namespace engine
