// The boot's loading screen: a bar of segments shown one by one, faster once an app-open ad is
// ready, and a caption that cycles its dots.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace starlap {

class LoadingScreen : public engine::Component {
public:
    static inline engine::Ref<LoadingScreen> ins;

    engine::Ref<engine::Image> imgProgress;
    std::vector<engine::Ref<engine::GameObject>> lstObjProgress;
    bool isLoadingDone = false;
    float _timeStamp = 1.0f;  // seconds per segment

    void Awake() override { ins = this; }
    void Start() override;
    void Update() override;

    void SetPercent(float to, float time);
    void Close() { gameObject().SetActive(false); }

private:
    engine::Routine Loading();
};

class LoadText : public engine::Component {
public:
    engine::Ref<engine::Text> txtLoading;
    void OnEnable() override;

private:
    engine::Routine Cycle();
};

}  // namespace starlap
