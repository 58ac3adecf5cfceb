/*
 * Stores a label as valid UTF-8: well-formed input is copied unchanged, and anything else is
 * sanitised before it is kept.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

void Text::SetText(std::string_view value) {
    if (Utf8::IsValid(value)) {
        text_.assign(value);
        return;
    }
    text_ = Utf8::Sanitise(value);
    Log::Warning("Text {}: label is not valid UTF-8, shown as \"{}\"", gameObject().name, text_);
}

}  // namespace engine
