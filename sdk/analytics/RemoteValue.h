// One remote-configuration value as the client hands it out: the text form the server sent, read
// on demand as a boolean or a 64-bit integer. A key without an active value reads as the static
// default (false, 0). A value that cannot be read as the kind asked for raises RemoteValueError,
// as the real client does; callers decide what a bad value means.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sdk {

class RemoteValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ValueSource { Static, Remote };

class RemoteValue {
public:
    RemoteValue(std::string key, std::string text, ValueSource source);

    // Case-insensitive, surrounding blanks ignored: 1 true t yes y on read as true; 0 false f no
    // n off and the empty text as false; anything else raises.
    bool BooleanValue() const;
    // A decimal integer that fits 64 bits (surrounding blanks ignored); anything else raises.
    std::int64_t LongValue() const;

    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    ValueSource source() const { return source_; }

private:
    [[noreturn]] void Unreadable(const char* kind) const;

    std::string key_;
    std::string text_;
    ValueSource source_;
};

}  // namespace sdk
