// The screen that ends a level in which the car hit a hazard (UICFail). It notes that the last
// level was lost, so the next level start shows the HUD's hint, and offers replay, home and
// settings. A failed run changes nothing in the player record.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

namespace starlap {

class CanvasFail : public UICanvas {
public:
    engine::Ref<engine::Text> txt_level;

    void Open() override;
    // Escape or pad B: HOME, the way back out of the level (REPLAY stays in it).
    void BackKey() override;

    void Btn_replay();
    void Btn_backToHome();
    void Btn_OpenSetting();

private:
    void Leave(const char* scene);
};

engine::GameObject* BuildFail(engine::Transform* parent);

}  // namespace starlap
