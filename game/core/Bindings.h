// Which keys and pad buttons do what while driving: every action with up to two keys and one pad
// button, rebindable on the controls page and kept under its own prefs key ("Bindings"), never in
// the player record. Menus keep fixed keys of their own (arrows and the d-pad move, Return, Space
// and pad A press, Escape and pad B go back).
//
// Stored as JSON, {"Accelerate":{"keys":["W","Up"],"pad":"PadRightTrigger"}, ...}; an action the
// text lacks or gets wrong keeps its defaults, with a warning naming it.
#pragma once

#include "engine/core/Input.h"

#include <array>
#include <optional>
#include <string>

namespace starlap {

enum class Action { Accelerate, Brake, Reverse, SteerLeft, SteerRight, Pause, Camera, Restart, Count };

class Bindings {
public:
    static constexpr const char* kPrefsKey = "Bindings";
    static constexpr int kKeySlots = 2;
    static constexpr int kPadSlot = kKeySlots;  // the slot after the keys is the pad button's
    static constexpr int kActionCount = static_cast<int>(Action::Count);

    struct Keys {
        std::array<std::optional<engine::KeyCode>, kKeySlots> keys;
        std::optional<engine::KeyCode> pad;
        bool operator==(const Keys&) const = default;
    };
    struct RebindResult {
        bool ok = false;
        std::string said;  // what the controls page tells the player
    };

    static const char* ActionName(Action a);   // "Accelerate": the stored name
    static const char* ActionLabel(Action a);  // "ACCELERATE": what the page shows
    static Bindings Defaults();
    // How a key reads on screen: "W", "SPACE", "ESC", pad buttons as printed on a pad ("RT", "A").
    static std::string KeyLabel(engine::KeyCode key);

    // The bindings in force: read from the prefs store by Reload (the boot does it).
    static Bindings& Current();
    static void Reload();

    bool Held(Action a) const;  // any of its keys or its pad button held this frame
    bool Down(Action a) const;  // one of them went down this frame
    const Keys& Of(Action a) const { return keys_[static_cast<std::size_t>(a)]; }
    // "W / Up", with the pad button when `withPad` ("W / Up / PadRightTrigger").
    std::string KeysText(Action a, bool withPad = false) const;

    // Binds `key` to slot `slot` of `a` (0..kKeySlots-1 for keyboard keys, kPadSlot for a pad
    // button). A key another action holds is swapped: that action takes what this slot had.
    // Refused: a pad button in a key slot or the reverse, and the keys the game keeps for
    // itself (F3 the frame rate, F11 full screen; Escape is the pause's and the menus' back).
    RebindResult Rebind(Action a, int slot, engine::KeyCode key);
    void ResetDefaults() { *this = Defaults(); }

    std::string ToJson() const;
    // The stored text read over the defaults; `problems` gets one line per action it could not use.
    static Bindings FromJson(const std::string& text, std::string* problems = nullptr);
    // Writes the bindings in force to the prefs store.
    void Save() const;

    bool operator==(const Bindings&) const = default;

private:
    std::optional<engine::KeyCode>& Slot(Action a, int slot);
    std::array<Keys, kActionCount> keys_{};
};

}  // namespace starlap
