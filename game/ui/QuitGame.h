// Quitting from inside the game, as a desktop game offers it: a QUIT button (on the main menu and
// in the settings) asks first ("QUIT STARLAP?" with QUIT and STAY, STAY having the keys' focus),
// and QUIT sends the quit notice the way closing the window does, so everything is saved.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UiBuild.h"

namespace starlap {

class QuitGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_confirm;  // the question, hidden until QUIT is pressed

    void Btn_Quit();         // asks
    void Btn_ConfirmQuit();  // quits
    void Btn_Stay();         // does not
};

// A QUIT button at `place` in `parent`, with its question over the whole of `screenRoot`.
QuitGame& BuildQuitButton(engine::Transform& parent, const ui::Place& place, engine::Transform& screenRoot);

}  // namespace starlap
