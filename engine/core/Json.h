// JSON helpers for plain records (nlohmann::ordered_json keeps key order on write). Floats are
// written in their shortest round-trip form, so 0.1f is stored as 0.1 and reads back exactly.
// Parsing outside input never throws: Parse returns nothing on bad text, too-deep nesting or
// too much of it, with the reason in `error`. It takes time linear in the text (object keys
// are checked for repeats through a hash index, not the ordered map's linear search), so
// every text that comes from outside (saves, files, the command line, driver lines) is read here.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

namespace json {

// A JSON number holding exactly the shortest decimal form of `f`.
Json FromFloat(float f);
// Compact text (no white space), with invalid UTF-8 replaced rather than thrown on.
std::string Dump(const Json& j);

struct ReadLimits {
    std::size_t maxBytes = std::size_t{16} << 20;  // 16 MiB
    std::size_t maxDepth = 128;                    // objects and arrays inside each other
};
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr, const ReadLimits& limits = {});

// Safe readers: write `out` only when `key` exists with a value of the right kind. They work on
// both ordered and plain (faster to parse) documents.
template <class J>
const J* Member(const J& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Numbers are read as what they mean: 12345.0 is the int 12345 and 0/1 are false/true (older
// writers and hand edits produce both). A value that does not fit the type is refused.
template <class J, class T>
bool ReadIntegral(const J& v, T& out) {
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        // Both bounds are exact doubles (-2^31 and 2^31 for int), so the cast below is defined.
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!(d == std::floor(d)) || d < static_cast<double>(std::numeric_limits<T>::min()) || d >= upper) return false;
        out = static_cast<T>(d);
        return true;
    }
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        auto u = v.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    auto s = v.template get<std::int64_t>();
    if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(s);
    return true;
}

template <class J>
bool ReadValue(const J& v, bool& out) {
    if (v.is_boolean()) {
        out = v.template get<bool>();
        return true;
    }
    int n = 0;
    if (!ReadIntegral(v, n) || (n != 0 && n != 1)) return false;
    out = n == 1;
    return true;
}
template <class J>
bool ReadValue(const J& v, int& out) { return ReadIntegral(v, out); }
template <class J>
bool ReadValue(const J& v, std::int64_t& out) { return ReadIntegral(v, out); }
template <class J>
bool ReadValue(const J& v, double& out) {
    if (!v.is_number() || !std::isfinite(v.template get<double>())) return false;
    out = v.template get<double>();
    return true;
}
template <class J>
bool ReadValue(const J& v, float& out) {
    double d = 0.0;
    if (!ReadValue(v, d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
template <class J>
bool ReadValue(const J& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.template get<std::string>();
    return true;
}
template <class J, class T>
bool ReadValue(const J& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> tmp;
    tmp.reserve(v.size());
    for (const auto& e : v) {
        T x{};
        if (!ReadValue(e, x)) return false;
        tmp.push_back(x);
    }
    out = std::move(tmp);
    return true;
}

template <class J, class T>
bool Read(const J& obj, const char* key, T& out) {
    const J* v = Member(obj, key);
    return v && ReadValue(*v, out);
}

}  // namespace json
}  // namespace engine
