// Text: a UTF-8 label drawn in the object's rectangle. Labels do not take pointer input unless
// asked to (raycastTarget), so a caption laid over a button never steals its presses.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UiStyle.h"

#include <string>
#include <string_view>

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    float fontSize = 14.0f;  // canvas units; the draw list scales it to pixels
    TextAlign alignment = TextAlign::UpperLeft;
    // Break lines at spaces to stay inside the rectangle's width, and draw the text smaller when
    // the wrapped lines are still taller than the rectangle. Off: lines break only at '\n'.
    bool wrap = false;

    const std::string& text() const { return text_; }
    // Malformed UTF-8 is logged and shown with replacement characters instead.
    void SetText(std::string_view value);

private:
    std::string text_;
};

}  // namespace engine
