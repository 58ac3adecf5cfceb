#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::json {

Json FromFloat(float f) {
    if (!std::isfinite(f)) return Json(0.0);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    // Whole values keep their float-ness ("1.0"), so a reader can tell them from ints.
    return Json(d);
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> Parse(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

namespace {
const Json* Find(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class T>
bool ReadIntegral(const Json& v, T& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
            return true;
        }
        auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(s);
        return true;
    }
    return false;
}
}  // namespace

bool Read(const Json& obj, const char* key, bool& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool Read(const Json& obj, const char* key, int& out) {
    const Json* v = Find(obj, key);
    return v && ReadIntegral(*v, out);
}

bool Read(const Json& obj, const char* key, std::int64_t& out) {
    const Json* v = Find(obj, key);
    return v && ReadIntegral(*v, out);
}

bool Read(const Json& obj, const char* key, double& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_number()) return false;
    out = v->get<double>();
    return true;
}

bool Read(const Json& obj, const char* key, float& out) {
    double d = 0.0;
    if (!Read(obj, key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const Json& obj, const char* key, std::string& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

bool Read(const Json& obj, const char* key, std::vector<int>& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_array()) return false;
    std::vector<int> tmp;
    for (const auto& e : *v) {
        int x = 0;
        if (!ReadIntegral(e, x)) return false;
        tmp.push_back(x);
    }
    out = std::move(tmp);
    return true;
}

bool Read(const Json& obj, const char* key, std::vector<bool>& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_array()) return false;
    std::vector<bool> tmp;
    for (const auto& e : *v) {
        if (!e.is_boolean()) return false;
        tmp.push_back(e.get<bool>());
    }
    out = std::move(tmp);
    return true;
}

bool Read(const Json& obj, const char* key, std::vector<float>& out) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_array()) return false;
    std::vector<float> tmp;
    for (const auto& e : *v) {
        if (!e.is_number()) return false;
        tmp.push_back(static_cast<float>(e.get<double>()));
    }
    out = std::move(tmp);
    return true;
}

}  // namespace engine::json
