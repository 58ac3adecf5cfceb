/*
 * Converts the fill and alignment enums to and from text through name tables indexed by enumerator
 * value.
 */
#include "engine/ui/UiStyle.h"

#include <array>

namespace engine {

namespace {
// The order must match the FillMethod declaration, since the position is the value: "Vertical" at
// index 2 parses to FillMethod::Vertical.
constexpr std::array<std::string_view, 4> kFillNames = {"None", "Horizontal", "Vertical", "Radial360"};
constexpr std::array<std::string_view, 9> kAlignNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",  "LowerCenter",  "LowerRight"};

// Linear search for an exact, case-sensitive match. On failure `out` keeps its old value, so a
// caller can preset a default.
template <class E, std::size_t N>
bool ParseName(const std::array<std::string_view, N>& names, std::string_view text, E& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}
}  // namespace

std::string_view FillMethodName(FillMethod m) { return kFillNames[static_cast<std::size_t>(m)]; }
bool ParseFillMethod(std::string_view text, FillMethod& out) { return ParseName(kFillNames, text, out); }
std::string_view TextAlignName(TextAlign a) { return kAlignNames[static_cast<std::size_t>(a)]; }
bool ParseTextAlign(std::string_view text, TextAlign& out) { return ParseName(kAlignNames, text, out); }

}  // namespace engine
