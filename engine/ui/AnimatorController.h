// AnimatorController: the data an Animator plays — named states, each a few tracks that drive
// one property of the animator's object or of a child (by path) from one value to another over
// part of the state's length, and trigger transitions between states. Built in code or read
// from JSON (screen templates):
//
//   { "default": "Idle",
//     "states": [ { "name": "3Star", "length": 1.0, "loop": false, "next": "",
//                   "tracks": [ { "target": "star2", "property": "scale", "from": [0, 0, 1],
//                                 "to": [1, 1, 1], "start": 0.4, "duration": 0.3,
//                                 "ease": "OutQuad" } ] } ],
//     "transitions": [ { "trigger": "play", "from": "", "to": "Pop" } ] }
//
// Properties: "position" (anchored position x, y), "scale" (x, y, z), "rotation" (z degrees),
// "alpha" (the group opacity if the target has a CanvasGroup, else its graphics' alpha),
// "color" (r, g, b, a of its graphics), "fill" (image fill amount), "active" (shown when >= 0.5).
#pragma once

#include "engine/core/Json.h"
#include "engine/core/Tween.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimProperty { Position, Scale, Rotation, Alpha, Color, Fill, Active };

struct AnimTrack {
    std::string target;  // path below the animator's object; empty = the object itself
    AnimProperty property = AnimProperty::Scale;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    float start = 0.0f;     // seconds into the state
    float duration = 0.0f;  // 0 jumps to `to` at `start`
    Ease ease = Ease::Linear;

    // The track's value at `t` seconds into its state; before its start it holds `from`.
    glm::vec4 ValueAt(float t) const;
};

struct AnimState {
    std::string name;
    float length = 0.0f;  // 0: until the last track ends
    bool loop = false;
    std::string next;     // played when a non-looping state ends; empty holds the last pose
    std::vector<AnimTrack> tracks;

    float Length() const;
};

struct AnimTransition {
    std::string trigger;
    std::string from;  // empty: from any state
    std::string to;
};

struct AnimatorController {
    std::string defaultState;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    const AnimState* Find(std::string_view name) const;

    // Reads the JSON form above. Malformed entries are logged (naming `source`) and skipped;
    // nothing here throws.
    static AnimatorController FromJson(const Json& json, std::string_view source);
};

std::optional<AnimProperty> ParseAnimProperty(std::string_view name);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
