// The controls page (UICKeyBindings), reached from the settings: every driving action with its two
// keys and its pad button. Pressing one of them waits for the next key (or pad button) and binds
// it there; a key another action had is swapped with what this one had, a key the game keeps for
// itself is refused, and the page says which. RESET puts the defaults back. Every change is
// stored at once (game/core/Bindings); Escape cancels a wait, or goes back to the settings.
// RUMBLE switches the pad's rumble (the record's vibration setting) on and off.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Bindings.h"
#include "game/ui/UICanvas.h"

#include <array>
#include <optional>
#include <string>

namespace starlap {

class CanvasKeyBindings : public UICanvas {
public:
    static constexpr int kColumns = Bindings::kKeySlots + 1;  // two keys, then the pad button

    // The label of each action's slots, [action][column].
    std::array<std::array<engine::Ref<engine::Text>, kColumns>, Bindings::kActionCount> txt_slots;
    engine::Ref<engine::Text> txt_said;  // what the last change did, or what the page waits for
    engine::Ref<engine::Text> txt_rumble;  // "RUMBLE ON" / "RUMBLE OFF": the record's isVibrate

    void Open() override;
    void Close() override;
    void Update() override;
    void BackKey() override;
    bool KeepsKey(engine::KeyCode key) const override;

    void Btn_slot(int action, int column);
    void Btn_reset();
    void Btn_rumble();
    static std::string RumbleLabel();

    bool waiting() const { return waiting_.has_value(); }

private:
    void ShowAll();
    void Finish(engine::KeyCode key);

    struct Wait {
        Action action;
        int column;
        std::int64_t since;  // the frame the wait began: the press that began it is not the key
    };
    std::optional<Wait> waiting_;
};

engine::GameObject* BuildKeyBindings(engine::Transform* parent);

}  // namespace starlap
