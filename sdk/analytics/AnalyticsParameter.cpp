/*
 * Maps a parameter's variant value to its kind and the kind to its stored name and back, and
 * compares parameters by name, kind and value.
 */
#include "sdk/analytics/AnalyticsParameter.h"

#include <cmath>

namespace sdk {

std::string_view ParameterKindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Text: return "text";
        case ParameterKind::Integer: return "int";
        case ParameterKind::Double: return "double";
    }
    // Reached only by a value outside the enum, which is named as text.
    return "text";
}

std::optional<ParameterKind> ParseParameterKind(std::string_view name) {
    for (auto kind : {ParameterKind::Text, ParameterKind::Integer, ParameterKind::Double}) {
        if (ParameterKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

AnalyticsParameter::AnalyticsParameter(std::string n, std::string text) : name(std::move(n)), value(std::move(text)) {}
AnalyticsParameter::AnalyticsParameter(std::string n, std::string_view text) : name(std::move(n)), value(std::string(text)) {}
AnalyticsParameter::AnalyticsParameter(std::string n, const char* text) : name(std::move(n)), value(std::string(text ? text : "")) {}

// The cast works because ParameterKind lists its kinds in the order of the Value alternatives;
// change both together.
ParameterKind AnalyticsParameter::kind() const { return static_cast<ParameterKind>(value.index()); }

bool AnalyticsParameter::operator==(const AnalyticsParameter& other) const {
    // With equal indexes settled here, the std::get below cannot throw, and integer 1 never equals
    // double 1.0.
    if (name != other.name || value.index() != other.value.index()) return false;
    // NaN revenue values must still compare equal to themselves after a round trip.
    if (const auto* d = std::get_if<double>(&value)) {
        double o = std::get<double>(other.value);
        return (std::isnan(*d) && std::isnan(o)) || *d == o;
    }
    return value == other.value;
}

}  // namespace sdk
