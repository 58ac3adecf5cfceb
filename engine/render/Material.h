// Material: how a surface looks, as named colour and number properties ("_Color",
// "_EmissionColor", "_Glossiness", or a game's own such as "_Car_Color"). Renderers hold materials
// through shared_ptr, so changing a shared material (a car's paint) shows on every renderer that
// uses it; Clone() gives a private copy for one-off changes.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    explicit Material(std::string materialName = "Material", const glm::vec4& color = glm::vec4(1.0f));

    std::string name;
    // The colour property that tints the surface. A car paint material names "_Car_Color" here so
    // the game's paint shop and the renderer agree on one property.
    std::string mainColorProperty = "_Color";
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;        // ignore the light: signs, glowing parts
    bool castShadows = true;
    bool doubleSided = false;  // draw back faces too (single planes, open models)

    void SetColor(std::string_view property, const glm::vec4& value);
    // A property never set reads as `fallback`.
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback = glm::vec4(1.0f)) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;

    // The main tint, through mainColorProperty.
    glm::vec4 color() const { return GetColor(mainColorProperty); }
    void SetMainColor(const glm::vec4& value) { SetColor(mainColorProperty, value); }
    bool isTransparent() const { return blend != BlendMode::Opaque; }

    std::shared_ptr<Material> Clone() const;
    // Changes whenever a property changes; lets tests and caches see edits.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
