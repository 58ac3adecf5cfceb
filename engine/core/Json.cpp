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

}  // namespace engine::json
