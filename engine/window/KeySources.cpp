#include "engine/window/KeySources.h"

namespace engine {

void KeySources::Set(KeyCode key, Source source, bool down) {
    std::uint8_t& m = mask_[Index(key)];
    const bool was = m != 0;
    m = down ? static_cast<std::uint8_t>(m | source) : static_cast<std::uint8_t>(m & ~source);
    if ((m != 0) != was) Input::SetKey(key, m != 0);
}

void KeySources::ReleaseAll(Source source) {
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        if (mask_[i] & source) Set(static_cast<KeyCode>(i), source, false);
    }
}

}  // namespace engine
