/*
 * Holds the lookups and time arithmetic that Animator relies on, and builds a controller from
 * JSON. FromJson hands each state to ReadState, which hands each track to ReadTrack; both return
 * nullopt after logging, so a malformed entry costs only itself and its siblings still load. Names
 * in "next" and in transitions are not checked against the states here; Animator looks them up
 * when it gets to them.
 */
#include "engine/ui/AnimatorController.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With start 0.4 and duration 0.3, t = 0.55 is half-way, so a linear track from 0 to 1 gives 0.5.
// The duration test comes before the division, which therefore never sees zero.
glm::vec4 AnimTrack::ValueAt(float t) const {
    if (t < start) return from;
    if (duration <= 0.0f || t >= start + duration) return to;
    const float e = Evaluate(ease, (t - start) / duration);
    return from + (to - from) * e;
}

// An explicit length wins even if tracks run past it. Otherwise a track with start 0.4 and
// duration 0.3 makes the state 0.7 long, a negative duration counts as 0, and a state without
// tracks has length 0.
float AnimState::Length() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const AnimTrack& t : tracks) end = std::max(end, t.start + std::max(0.0f, t.duration));
    return end;
}

// Returns the first match when names repeat. The pointer leads into `states`, so it is valid only
// until that vector changes.
const AnimState* AnimatorController::Find(std::string_view name) const {
    for (const AnimState& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Matching is exact, including case; nullopt leaves the caller to decide between skipping and a
// default.
std::optional<AnimProperty> ParseAnimProperty(std::string_view name) {
    static constexpr std::pair<std::string_view, AnimProperty> kNames[] = {
        {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale}, {"rotation", AnimProperty::Rotation},
        {"alpha", AnimProperty::Alpha},       {"color", AnimProperty::Color}, {"fill", AnimProperty::Fill},
        {"active", AnimProperty::Active}};
    for (const auto& [n, p] : kNames) {
        if (n == name) return p;
    }
    return std::nullopt;
}

std::optional<Ease> ParseEase(std::string_view name) {
    static constexpr std::pair<std::string_view, Ease> kNames[] = {{"Linear", Ease::Linear},
                                                                   {"InQuart", Ease::InQuart},
                                                                   {"OutQuad", Ease::OutQuad},
                                                                   {"OutSine", Ease::OutSine},
                                                                   {"InOutQuad", Ease::InOutQuad}};
    for (const auto& [n, e] : kNames) {
        if (n == name) return e;
    }
    return std::nullopt;
}

namespace {

// A value is a number or an array of up to four numbers; missing parts stay as given in `out`.
bool ReadVec(const Json* v, glm::vec4& out) {
    if (!v) return false;
    float f = 0.0f;
    if (json::ReadValue(*v, f)) {
        // One number fills all four parts: 0.5 for a colour sets its alpha to 0.5 as well, and 2
        // for a scale also sets z to 2.
        out = glm::vec4(f);
        return std::isfinite(f);
    }
    std::vector<float> parts;
    if (!json::ReadValue(*v, parts) || parts.empty() || parts.size() > 4) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Earlier parts may already be written to `out` when this fails, so a caller must discard
        // the value on false, as ReadTrack does.
        if (!std::isfinite(parts[i])) return false;
        out[static_cast<int>(i)] = parts[i];
    }
    return true;
}

std::optional<AnimTrack> ReadTrack(const Json& j, std::string_view where) {
    AnimTrack t;
    std::string property, ease;
    json::Read(j, "target", t.target);
    auto p = json::Read(j, "property", property) ? ParseAnimProperty(property) : std::nullopt;
    if (!p) {
        Log::Warning("{}: track with unknown property \"{}\" skipped", where, property);
        return std::nullopt;
    }
    t.property = *p;
    // Scale keeps z = 1 and colours stay opaque unless the data says otherwise.
    t.from = t.to = glm::vec4(1.0f);
    // Both ends are required, but either may be short: a scale of [0.5, 0.5] becomes (0.5, 0.5, 1,
    // 1).
    if (!ReadVec(json::Member(j, "from"), t.from) || !ReadVec(json::Member(j, "to"), t.to)) {
        Log::Warning("{}: track of \"{}\" needs numeric \"from\" and \"to\", skipped", where, property);
        return std::nullopt;
    }
    json::Read(j, "start", t.start);
    json::Read(j, "duration", t.duration);
    // A NaN start would break the ordering that the sort in Animator::Apply depends on.
    if (!std::isfinite(t.start) || !std::isfinite(t.duration)) {
        Log::Warning("{}: track of \"{}\" has a broken time, skipped", where, property);
        return std::nullopt;
    }
    // A bad ease only changes the motion between the two ends, so the track is kept with its
    // default.
    if (json::Read(j, "ease", ease)) {
        if (auto e = ParseEase(ease)) {
            t.ease = *e;
        } else {
            Log::Warning("{}: unknown ease \"{}\", using Linear", where, ease);
        }
    }
    return t;
}

std::optional<AnimState> ReadState(const Json& j, std::string_view source) {
    AnimState s;
    if (!json::Read(j, "name", s.name) || s.name.empty()) {
        Log::Warning("{}: animator state without a name skipped", source);
        return std::nullopt;
    }
    json::Read(j, "length", s.length);
    // Zero makes Length() work the duration out from the tracks.
    if (!std::isfinite(s.length) || s.length < 0.0f) s.length = 0.0f;
    json::Read(j, "loop", s.loop);
    json::Read(j, "next", s.next);
    // Gives track warnings both the source and the state name.
    const std::string where = std::string(source) + " state " + s.name;
    if (const Json* tracks = json::Member(j, "tracks"); tracks && tracks->is_array()) {
        for (const Json& t : *tracks) {
            if (auto track = ReadTrack(t, where)) s.tracks.push_back(std::move(*track));
        }
    }
    return s;
}

}  // namespace

AnimatorController AnimatorController::FromJson(const Json& json, std::string_view source) {
    AnimatorController c;
    if (!json.is_object()) {
        Log::Warning("{}: animator data is not an object, no states", source);
        return c;
    }
    json::Read(json, "default", c.defaultState);
    if (const Json* states = json::Member(json, "states"); states && states->is_array()) {
        for (const Json& s : *states) {
            if (auto state = ReadState(s, source)) c.states.push_back(std::move(*state));
        }
    }
    if (const Json* transitions = json::Member(json, "transitions"); transitions && transitions->is_array()) {
        for (const Json& t : *transitions) {
            AnimTransition tr;
            // Only "from" is optional; left empty, the transition applies in every state. File
            // order is kept because Animator takes the first match.
            if (!json::Read(t, "trigger", tr.trigger) || !json::Read(t, "to", tr.to)) {
                Log::Warning("{}: transition needs \"trigger\" and \"to\", skipped", source);
                continue;
            }
            json::Read(t, "from", tr.from);
            c.transitions.push_back(std::move(tr));
        }
    }
    // Has to follow the reading of the states, since Find searches them. Clearing the name keeps
    // Animator from trying the missing state on every activation.
    if (!c.defaultState.empty() && !c.Find(c.defaultState)) {
        Log::Warning("{}: default state \"{}\" does not exist", source, c.defaultState);
        c.defaultState.clear();
    }
    return c;
}

}  // namespace engine
