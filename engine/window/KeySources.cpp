#include "engine/window/KeySources.h"

namespace engine {

void KeySources::Set(KeyCode key, Source source, bool down) {
    std::uint8_t& m = mask_[Index(key)];
    const bool was = m != 0;
    m = down ? static_cast<std::uint8_t>(m | source) : static_cast<std::uint8_t>(m & ~source);
    if ((m != 0) != was) Input::SetKey(key, m != 0);
}

// What this source held is let go, not tapped: a press that came just before the focus went
// must not act after it.
void KeySources::ReleaseAll(Source source) {
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        if (!(mask_[i] & source)) continue;
        mask_[i] = static_cast<std::uint8_t>(mask_[i] & ~source);
        if (mask_[i] == 0) Input::LetGo(static_cast<KeyCode>(i));
    }
}

}  // namespace engine
