// One named value carried by an analytics event. The service accepts three kinds only: text,
// 64-bit signed integers and doubles; the order of parameters in an event is kept as given.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

enum class ParameterKind { Text, Integer, Double };

// "text", "int", "double": the names used in the store and in exported event lines.
std::string_view ParameterKindName(ParameterKind kind);
std::optional<ParameterKind> ParseParameterKind(std::string_view name);

struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter(std::string name, std::string text);
    AnalyticsParameter(std::string name, std::string_view text);
    AnalyticsParameter(std::string name, const char* text);
    // Any integer becomes a 64-bit one; a 32-bit argument is widened with its sign.
    template <std::integral I>
    AnalyticsParameter(std::string n, I number) : name(std::move(n)), value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point F>
    AnalyticsParameter(std::string n, F number) : name(std::move(n)), value(static_cast<double>(number)) {}
    // The service has no boolean kind; callers choose a text or a number themselves.
    AnalyticsParameter(std::string name, bool) = delete;

    ParameterKind kind() const;
    bool operator==(const AnalyticsParameter& other) const;
};

}  // namespace sdk
