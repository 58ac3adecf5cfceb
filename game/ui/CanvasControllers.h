// The control-scheme screen (UICControllers), opened from the settings: one scheme at a time, a
// large picture of its layout, stepped with the arrows. The choice is stored at once; the level's
// layout follows when the settings open again, which this screen's close does.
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

    void Open() override;
    void Close() override;
    void Btn_selectSteer(bool left);

private:
    void ShowScheme();
};

engine::GameObject* BuildControllers(engine::Transform* parent);

}  // namespace starlap
