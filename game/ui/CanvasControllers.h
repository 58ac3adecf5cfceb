// The control-scheme screen (UICControllers), opened from the settings: one scheme at a time, a
// large picture of its layout, stepped with the arrows. The choice is stored at once; the level's
// layout follows when the settings open again, which this screen's close does.
//
// Its bottom row also says when a level shows these on-screen controls, and steps through the
// choices (automatic, always, never; game/core/TouchControls), which take effect at once.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

#include <vector>

namespace starlap {

class CanvasControllers : public UICanvas {
public:
    std::vector<engine::Ref<engine::GameObject>> contents;  // the picture of each scheme 0..3
    engine::Ref<engine::Text> txt_scheme;                   // "SCHEME B"
    engine::Ref<engine::Text> txt_touchControls;            // the button's "ON SCREEN: AUTOMATIC"
    engine::Ref<engine::Text> txt_touchNote;                // what that choice means

    void Open() override;
    void Close() override;
    // Escape or pad B: back to the settings, as DONE.
    void BackKey() override { Close(); }
    void Btn_selectSteer(bool left);
    void Btn_touchControls();

private:
    void ShowScheme();
    void ShowTouchControls();
};

engine::GameObject* BuildControllers(engine::Transform* parent);

}  // namespace starlap
