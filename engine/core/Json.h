// JSON helpers for plain records (nlohmann::ordered_json keeps key order on write). Floats are
// written in their shortest round-trip form, so 0.1f is stored as 0.1 and reads back exactly.
// Parsing outside input never throws: ParseObject returns nothing on bad text.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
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
std::optional<Json> Parse(std::string_view text);

// Safe readers: write `out` only when `key` exists with a value of the right kind.
bool Read(const Json& obj, const char* key, bool& out);
bool Read(const Json& obj, const char* key, int& out);
bool Read(const Json& obj, const char* key, std::int64_t& out);
bool Read(const Json& obj, const char* key, float& out);
bool Read(const Json& obj, const char* key, double& out);
bool Read(const Json& obj, const char* key, std::string& out);
bool Read(const Json& obj, const char* key, std::vector<int>& out);
bool Read(const Json& obj, const char* key, std::vector<bool>& out);
bool Read(const Json& obj, const char* key, std::vector<float>& out);

}  // namespace json
}  // namespace engine
