/*
 * Interprets a value's text only when a typed reader is called, so the same value may read as one
 * kind and raise for another. Both readers answer for a Static source first, then trim the text
 * and parse it strictly.
 */
#include "sdk/analytics/RemoteValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace sdk {

namespace {
constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
// The empty entry makes a text of blanks read as false after trimming; LongValue raises for the
// same text.
constexpr std::array<std::string_view, 7> kFalse{"0", "false", "f", "no", "n", "off", ""};

std::string_view Trimmed(std::string_view s) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& set, std::string_view s) {
    return std::find(set.begin(), set.end(), s) != set.end();
}
}  // namespace

RemoteValue::RemoteValue(std::string key, std::string text, ValueSource source)
    : key_(std::move(key)), text_(std::move(text)), source_(source) {}

void RemoteValue::Unreadable(const char* kind) const {
    throw RemoteValueError("remote value '" + text_ + "' of key '" + key_ + "' cannot be read as " + kind);
}

bool RemoteValue::BooleanValue() const {
    if (source_ == ValueSource::Static) return false;
    std::string s = Lowered(Trimmed(text_));
    if (OneOf(kTrue, s)) return true;
    if (OneOf(kFalse, s)) return false;
    Unreadable("a boolean");
}

std::int64_t RemoteValue::LongValue() const {
    if (source_ == ValueSource::Static) return 0;
    std::string_view s = Trimmed(text_);
    // from_chars rejects a leading plus, so "+5" becomes "5". The test on s[1] keeps "+-5" from
    // being read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Requiring the whole text to be consumed rejects "12abc" and "3.0"; a number too large for 64
    // bits sets `ec`.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) Unreadable("a 64-bit integer");
    return out;
}

}  // namespace sdk
