/*
 * Builds compact JSON by appending to one string, with a single flag deciding whether the next
 * item needs a comma. Scalars and opening brackets go through Separate, closing brackets skip it,
 * and Key clears the flag so its value follows the colon directly. Nesting is not tracked, so
 * callers must pair each Begin with its End.
 */
#include "engine/core/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

// For {"a":1,"b":2} the flag is false after '{', true after "a", false after ':' and true after 1,
// so only "b" gets a comma.
void JsonWriter::Separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    String(key);
    out_ += ':';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t v) {
    Separate();
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    return *this;
}

JsonWriter& JsonWriter::Float(float v) {
    Separate();
    if (!std::isfinite(v)) v = 0.0f;  // JSON has no NaN or infinity
    char buf[32];
    // Gives the shortest text that reads back as the same float: 2.0f yields "2", which gets ".0"
    // below, while "1e+10" is left alone.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    out_ += s;
    // Keep whole values recognisable as floats, as readers of the record expect ("1.0").
    if (s.find_first_of(".eE") == std::string_view::npos) out_ += ".0";
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view v) {
    Separate();
    out_ += '"';
    for (char c : v) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative without
                // the cast and be escaped.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out_ += buf;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
    return *this;
}

}  // namespace engine
