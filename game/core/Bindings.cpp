/*
 * Maps each action to its keyboard keys and one pad button, and answers whether an action is held
 * or was just pressed. A single shared set starts with the defaults from the action table; Reload
 * replaces its contents with the stored set, Rebind edits a set in memory, and Save writes it back
 * under the preference key that Reload reads. The table is indexed by Action, so lookups depend on
 * its row order and stored entries on its names. Text that cannot be read falls back to defaults,
 * for the whole set or only for the action concerned.
 */
#include "game/core/Bindings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

#include <cctype>

namespace starlap {

namespace {

using engine::Input;
using engine::KeyCode;

// The name is the action's key in the stored JSON, so changing one makes saved bindings for it go
// unread; the label is the text used in messages.
struct ActionInfo {
    const char* name;
    const char* label;
    Bindings::Keys defaults;
};

// One row per action, in Action order.
const ActionInfo kActions[] = {
    {"Accelerate", "ACCELERATE", {{KeyCode::W, KeyCode::UpArrow}, KeyCode::PadRightTrigger}},
    {"Brake", "BRAKE", {{KeyCode::Space, std::nullopt}, KeyCode::PadX}},
    {"Reverse", "REVERSE", {{KeyCode::S, KeyCode::DownArrow}, KeyCode::PadLeftTrigger}},
    {"SteerLeft", "STEER LEFT", {{KeyCode::A, KeyCode::LeftArrow}, std::nullopt}},
    {"SteerRight", "STEER RIGHT", {{KeyCode::D, KeyCode::RightArrow}, std::nullopt}},
    {"Pause", "PAUSE", {{KeyCode::Escape, KeyCode::P}, KeyCode::PadStart}},
    {"Camera", "CAMERA", {{KeyCode::Tab, KeyCode::C}, KeyCode::PadBack}},
    {"Restart", "RESTART", {{KeyCode::R, std::nullopt}, KeyCode::PadY}},
};
// Lookups use the Action value as an index without a bounds check. This catches a missing or extra
// row, but not two rows in the wrong order.
static_assert(std::size(kActions) == static_cast<std::size_t>(Action::Count), "one row per action");

bool Reserved(KeyCode k) { return k == KeyCode::F3 || k == KeyCode::F11; }

// Created with the defaults on first use, so the bindings work even before Reload has run.
Bindings& Instance() {
    static Bindings b = Bindings::Defaults();
    return b;
}

std::optional<KeyCode> ReadKey(const engine::Json& j) {
    KeyCode k{};
    if (!j.is_string() || !Input::KeyFromName(j.get<std::string>(), k)) return std::nullopt;
    return k;
}

}  // namespace

const char* Bindings::ActionName(Action a) { return kActions[static_cast<std::size_t>(a)].name; }
const char* Bindings::ActionLabel(Action a) { return kActions[static_cast<std::size_t>(a)].label; }

std::string Bindings::KeyLabel(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return "ESC";
        case KeyCode::PadA: return "A";
        case KeyCode::PadB: return "B";
        case KeyCode::PadX: return "X";
        case KeyCode::PadY: return "Y";
        case KeyCode::PadStart: return "START";
        case KeyCode::PadBack: return "BACK";
        case KeyCode::PadLeftShoulder: return "LB";
        case KeyCode::PadRightShoulder: return "RB";
        case KeyCode::PadLeftTrigger: return "LT";
        case KeyCode::PadRightTrigger: return "RT";
        case KeyCode::PadUp: return "D-PAD UP";
        case KeyCode::PadDown: return "D-PAD DOWN";
        case KeyCode::PadLeft: return "D-PAD LEFT";
        case KeyCode::PadRight: return "D-PAD RIGHT";
        case KeyCode::PadStickUp: return "STICK UP";
        case KeyCode::PadStickDown: return "STICK DOWN";
        case KeyCode::PadStickLeft: return "STICK LEFT";
        case KeyCode::PadStickRight: return "STICK RIGHT";
        default: break;
    }
    // Keys without a special label above use their engine name in capitals. The cast to unsigned
    // char is needed because toupper is undefined for negative char values.
    std::string name(Input::KeyName(key));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Bindings Bindings::Defaults() {
    Bindings b;
    for (int i = 0; i < kActionCount; ++i) b.keys_[static_cast<std::size_t>(i)] = kActions[i].defaults;
    return b;
}

Bindings& Bindings::Current() { return Instance(); }

void Bindings::Reload() {
    std::string problems;
    // Assigns into the shared object rather than making another, so references obtained from
    // Current stay valid and see the new keys.
    Instance() = engine::Prefs::HasKey(kPrefsKey) ? FromJson(engine::Prefs::GetString(kPrefsKey), &problems) : Defaults();
    if (!problems.empty()) engine::Log::Warning("controls: {}", problems);
}

bool Bindings::Held(Action a) const {
    const Keys& k = Of(a);
    for (const auto& key : k.keys) {
        if (key && Input::GetKey(*key)) return true;
    }
    // The pad is asked only when no key is held, and an empty pad slot counts as not held.
    return k.pad && Input::GetKey(*k.pad);
}

bool Bindings::Down(Action a) const {
    const Keys& k = Of(a);
    for (const auto& key : k.keys) {
        if (key && Input::GetKeyDown(*key)) return true;
    }
    return k.pad && Input::GetKeyDown(*k.pad);
}

// An action with no keys gives "-" when withPad is false, even if it has a pad button.
std::string Bindings::KeysText(Action a, bool withPad) const {
    std::string out;
    const Keys& k = Of(a);
    auto add = [&out](const std::optional<KeyCode>& key) {
        if (!key) return;
        if (!out.empty()) out += " / ";
        out += KeyLabel(*key);
    };
    for (const auto& key : k.keys) add(key);
    if (withPad) add(k.pad);
    return out.empty() ? std::string("-") : out;
}

std::optional<KeyCode>& Bindings::Slot(Action a, int slot) {
    Keys& k = keys_[static_cast<std::size_t>(a)];
    return slot == kPadSlot ? k.pad : k.keys[static_cast<std::size_t>(slot)];
}

Bindings::RebindResult Bindings::Rebind(Action a, int slot, KeyCode key) {
    const std::string keyName = KeyLabel(key);
    if (slot < 0 || slot > kPadSlot) return {false, "There is no such place for a key."};
    // The two sides must agree, so one test refuses both a key in the pad column and a pad button
    // in a key column.
    if ((slot == kPadSlot) != Input::IsPadKey(key)) {
        return {false, slot == kPadSlot ? keyName + " is a key: the pad column takes a pad button."
                                        : keyName + " is a pad button: it goes in the pad column."};
    }
    if (Reserved(key)) return {false, keyName + " is kept for the game itself; choose another."};
    if (key == KeyCode::Escape && a != Action::Pause) return {false, "Escape is the pause's; choose another."};
    std::optional<KeyCode>& mine = Slot(a, slot);
    if (mine == key) return {true, keyName + " already does that."};
    // Whoever has the key now takes what this slot had: nothing is left doing two things.
    for (int other = 0; other < kActionCount; ++other) {
        for (int s = 0; s <= kPadSlot; ++s) {
            std::optional<KeyCode>& theirs = Slot(static_cast<Action>(other), s);
            if (theirs != key || (static_cast<Action>(other) == a && s == slot)) continue;
            // A swap, not a removal: with the defaults, giving Brake's empty second slot the R key
            // leaves Restart's first slot empty. The text for the old key is built before mine is
            // overwritten, and the change lasts beyond this run only if Save is called.
            theirs = mine;
            const std::string was = mine ? KeyLabel(*mine) : std::string("nothing");
            mine = key;
            return {true, keyName + " now does " + ActionLabel(a) + "; " + ActionLabel(static_cast<Action>(other)) +
                              " takes " + was + "."};
        }
    }
    mine = key;
    return {true, keyName + " now does " + ActionLabel(a) + "."};
}

std::string Bindings::ToJson() const {
    engine::Json root = engine::Json::object();
    for (int i = 0; i < kActionCount; ++i) {
        const Keys& k = keys_[static_cast<std::size_t>(i)];
        engine::Json keys = engine::Json::array();
        // An empty slot is written as an empty string, so a key in the second slot keeps its place
        // when read back.
        for (const auto& key : k.keys) keys.push_back(key ? std::string(Input::KeyName(*key)) : std::string());
        engine::Json entry = engine::Json::object();
        entry["keys"] = keys;
        entry["pad"] = k.pad ? std::string(Input::KeyName(*k.pad)) : std::string();
        root[kActions[i].name] = entry;
    }
    return engine::json::Dump(root);
}

Bindings Bindings::FromJson(const std::string& text, std::string* problems) {
    Bindings b = Defaults();
    auto note = [problems](const std::string& p) {
        if (problems) *problems += (problems->empty() ? "" : "; ") + p;
    };
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        note("the stored bindings are not a JSON object; the defaults are used");
        return b;
    }
    for (int i = 0; i < kActionCount; ++i) {
        const engine::Json* entry = engine::json::Member(*parsed, kActions[i].name);
        // An action absent from the text keeps its defaults without a note.
        if (!entry) continue;
        Keys k;
        bool ok = entry->is_object();
        const engine::Json* keys = ok ? engine::json::Member(*entry, "keys") : nullptr;
        const engine::Json* pad = ok ? engine::json::Member(*entry, "pad") : nullptr;
        // The pointers are tested before use, and the size limit keeps the loop below inside
        // k.keys.
        ok = ok && keys && keys->is_array() && keys->size() <= kKeySlots && pad && pad->is_string();
        for (std::size_t s = 0; ok && s < keys->size(); ++s) {
            const auto& j = (*keys)[s];
            if (j.is_string() && j.get<std::string>().empty()) continue;
            k.keys[s] = ReadKey(j);
            // A name that is unknown or belongs to the pad fails the whole action and ends the
            // loop.
            ok = k.keys[s] && !Input::IsPadKey(*k.keys[s]);
        }
        if (ok && !pad->get<std::string>().empty()) {
            k.pad = ReadKey(*pad);
            ok = k.pad && Input::IsPadKey(*k.pad);
        }
        if (!ok) {
            note(std::string(kActions[i].name) + " is not {\"keys\": [up to 2 key names], \"pad\": a pad button name}; its defaults are used");
            continue;
        }
        // Stored only when every part was accepted, so an action never mixes saved keys with
        // defaults.
        b.keys_[static_cast<std::size_t>(i)] = k;
    }
    return b;
}

void Bindings::Save() const { engine::Prefs::SetString(kPrefsKey, ToJson()); }

}  // namespace starlap
