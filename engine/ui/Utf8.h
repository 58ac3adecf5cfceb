// UTF-8 checks for label text: text from data files or remote settings may be broken, and the
// text renderer must only ever see well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view text);
    // Replaces every malformed sequence with U+FFFD; valid text comes back unchanged.
    static std::string Sanitise(std::string_view text);
    // Number of code points (of sanitised text).
    static std::size_t Length(std::string_view text);
};

}  // namespace engine
