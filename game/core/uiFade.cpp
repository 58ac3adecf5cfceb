#include "game/core/uiFade.h"

#include "game/core/Yielders.h"

namespace starlap {

void uiFade::FadeTo(float from, float to, float time, engine::Ease ease) {
    if (!canvasGroup) return;
    fade_.Kill();  // a new fade takes over from one still running
    engine::CanvasGroup* group = canvasGroup.Get();
    group->SetAlpha(from);
    // The overlay swallows every press while it fades and while it is dark, so the scene behind
    // it takes no clicks on buttons the player cannot see; it lets them through once clear.
    group->blocksRaycasts = true;
    engine::Ref<engine::CanvasGroup> held = canvasGroup;
    fade_ = engine::Tweens::To(*group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                               time)
                .SetEase(ease)
                .OnComplete([held, to] {
                    if (held) held->blocksRaycasts = to > 0.0f;
                });
}

void uiFade::FadeIn(float time) { FadeTo(0.0f, 1.0f, time, engine::Ease::InQuart); }

void uiFade::FadeOut(float time) { FadeTo(1.0f, 0.0f, time, engine::Ease::OutQuad); }

void uiFade::FadeInOut(std::function<void()> c, float time) { StartCoroutine(FadeSequence(std::move(c), time)); }

engine::Routine uiFade::FadeSequence(std::function<void()> c, float time) {
    // With a time of 1 the screen darkens for 0.75 s, `c` runs behind the black, and clearing
    // takes another 1 s.
    FadeIn(time * 0.75f);
    co_await Yielders::Get(time * 0.75f);
    if (c) c();
    FadeOut(time);
}

}  // namespace starlap
