/*
 * Drives the loading screen with coroutines: one reveals the bar's segments in order and then sets
 * isLoadingDone, the other cycles the caption for as long as it runs, while Update shortens the
 * pause between segments.
 */
#include "game/boot/LoadingScreen.h"

#include "engine/core/Tween.h"
#include "game/ads/AOAManager.h"
#include "game/core/Yielders.h"

namespace starlap {

void LoadingScreen::Start() { StartCoroutine(Loading()); }

void LoadingScreen::Update() {
    // The shorter pause stays once set. Five segments take 5 seconds at the default 1.0 and 2.5
    // seconds at 0.5.
    if (AOAManager::ins && AOAManager::IsAdAvailable()) _timeStamp = 0.5f;
}

void LoadingScreen::SetPercent(float to, float time) {
    if (!imgProgress) return;
    engine::Image* img = imgProgress.Get();
    engine::Tweens::To(*img, [img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); }, to, time)
        .SetEase(engine::Ease::Linear);
}

engine::Routine LoadingScreen::Loading() {
    for (auto& segment : lstObjProgress) {
        if (segment) segment->SetActive(true);
        co_await Yielders::Get(_timeStamp);  // read now: a faster bar applies from the next segment
    }
    isLoadingDone = true;
}

void LoadText::OnEnable() { StartCoroutine(Cycle()); }

namespace {
constexpr const char* kCaptions[] = {"Loading.", "Loading..", "Loading..."};
}  // namespace

engine::Routine LoadText::Cycle() {
    for (;;) {
        for (const char* caption : kCaptions) {
            if (txtLoading) txtLoading->SetText(caption);
            co_await Yielders::Get(0.35f);
        }
    }
}

}  // namespace starlap
