/*
 * Reads house ads from JSON and lets through only complete ones, so a bad entry costs itself and
 * not the whole list. FromJson validates one object, and ListFromJson keeps the good results in
 * file order.
 */
#include "sdk/ads/HouseCreative.h"

#include "engine/core/Log.h"

#include <cctype>

namespace sdk {

namespace {

// Accepts exactly '#' and six hex digits in either case, and writes out only on success. Each
// digit shifts the value by 16: "1F" gives 1, then 1 * 16 + 15 = 31.
bool ParseAccent(const std::string& text, std::uint32_t& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        // The cast matters: a negative char passed to isxdigit is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                    ? c - '0'
                                                    : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    out = v;
    return true;
}

bool ParsePromotion(const std::string& text, Promotion& out) {
    if (text == "car") out = Promotion::Car;
    else if (text == "paint") out = Promotion::Paint;
    else if (text == "level") out = Promotion::Level;
    else return false;
    return true;
}

}  // namespace

std::optional<HouseCreative> HouseCreative::FromJson(const engine::Json& obj) {
    HouseCreative c;
    std::string accent, kind;
    // Stays null when the key is absent, which the chain below tests before it dereferences the
    // pointer.
    const engine::Json* promotes = obj.is_object() && obj.contains("promotes") ? &obj["promotes"] : nullptr;
    // The order matters, as evaluation stops at the first failure: accent is parsed only after it
    // was read, and promotes is used only after its null test. A failure can leave c half filled,
    // but c is then not returned. Index 0 passes and -1 fails.
    bool ok = engine::json::Read(obj, "id", c.id) && !c.id.empty() && engine::json::Read(obj, "headline", c.headline) &&
              engine::json::Read(obj, "body", c.body) && engine::json::Read(obj, "accent", accent) &&
              ParseAccent(accent, c.accentRgb) && promotes && engine::json::Read(*promotes, "kind", kind) &&
              ParsePromotion(kind, c.promotes) && engine::json::Read(*promotes, "index", c.index) && c.index >= 0;
    if (!ok) {
        engine::Log::Warning("house ad creative {} is malformed; it is left out", engine::json::Dump(obj));
        return std::nullopt;
    }
    return c;
}

std::vector<HouseCreative> HouseCreative::ListFromJson(const engine::Json& list) {
    std::vector<HouseCreative> out;
    if (!list.is_array()) {
        engine::Log::Warning("house ad creatives: expected a list");
        return out;
    }
    for (const auto& entry : list) {
        if (auto c = FromJson(entry)) out.push_back(std::move(*c));
    }
    return out;
}

std::string_view PromotionName(Promotion p) {
    switch (p) {
        case Promotion::Car: return "car";
        case Promotion::Paint: return "paint";
        case Promotion::Level: return "level";
    }
    // Reached only by a value outside the enum.
    return "car";
}

}  // namespace sdk
