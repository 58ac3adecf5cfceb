// The full-screen fade overlay that darkens the screen around every scene change. While it fades
// or covers the screen it blocks input; once clear it lets presses through to what lies below.
#pragma once

#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/SingletonComponent.h"

#include <functional>

namespace starlap {

class uiFade : public SingletonComponent<uiFade> {
public:
    // The fade around every scene change (the boot's and the screens' fade-and-load), seconds.
    static constexpr float kSceneFadeSeconds = 0.75f;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Transparent to opaque over `time` (quartic ease-in).
    void FadeIn(float time);
    // Opaque to transparent over `time` (quadratic ease-out).
    void FadeOut(float time);
    // Darkens over time x 0.75, waits as long, calls c, then clears over the full time.
    void FadeInOut(std::function<void()> c, float time);

private:
    void FadeTo(float from, float to, float time, engine::Ease ease);
    engine::Routine FadeSequence(std::function<void()> c, float time);
    engine::Tween fade_;
};

}  // namespace starlap
