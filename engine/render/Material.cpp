/*
 * Keeps a material's colour and number properties in two unsorted lists of name and value,
 * searched from the front by exact name. A set overwrites the matching entry or appends one, so a
 * name occurs at most once per list, and a get on an unset name returns the caller's fallback. One
 * name can still stand in both lists.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
template <class Vec>
auto Find(Vec& v, std::string_view key) {
    return std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == key; });
}
}  // namespace

Material::Material(std::string materialName, const glm::vec4& color) : name(std::move(materialName)) {
    SetColor("_Color", color);
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    // Counts each call, even when the value written equals the stored one.
    ++revision_;
    if (auto it = Find(colors_, property); it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace_back(std::string(property), value);
    }
}

glm::vec4 Material::GetColor(std::string_view property, const glm::vec4& fallback) const {
    auto it = Find(colors_, property);
    return it != colors_.end() ? it->second : fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    ++revision_;
    if (auto it = Find(floats_, property); it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace_back(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = Find(floats_, property);
    return it != floats_.end() ? it->second : fallback;
}

bool Material::HasProperty(std::string_view property) const {
    return Find(colors_, property) != colors_.end() || Find(floats_, property) != floats_.end();
}

std::shared_ptr<Material> Material::Clone() const {
    // Copies the properties and the revision count too, so the copy's count carries on from the
    // original's.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
