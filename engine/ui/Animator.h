// Animator: plays the states of an AnimatorController on its object and the children its tracks
// name, stepping in scaled time (or unscaled, for screens shown while the game is paused) in
// Update. Play restarts a state from its beginning even when it is already playing; a trigger
// stays set until a transition from the current state uses it. Disabling the component freezes
// the pose where it is. On activation it starts over at the default state, if there is one.
// Play resolves each track's target once (a child named by a track that is missing then is
// reported and left out until the next Play); a step only evaluates the tracks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/AnimatorController.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    bool useUnscaledTime = false;
    float speed = 1.0f;

    const AnimatorController& controller() const { return controller_; }
    void SetController(AnimatorController controller);

    // Starts `state` from its beginning and shows its first pose at once. An unknown name is
    // logged and changes nothing.
    void Play(std::string_view state);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const { return triggers_.count(std::string(trigger)) != 0; }

    // Empty while no state plays.
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    // A non-looping state has reached its end (and has no next state).
    bool isFinished() const;

    void OnEnable() override;
    void Update() override;
    // Moves the current state on by `seconds`, as one Update would.
    void Step(float seconds);

private:
    // One track of the current state, its target found.
    struct Bound {
        const AnimTrack* track = nullptr;
        Ref<GameObject> target;
        bool first = false;  // the earliest track of its target and property: holds until it begins
    };

    void Bind();
    void Apply();
    bool TakeTransition();

    AnimatorController controller_;
    const AnimState* state_ = nullptr;  // of controller_, for current_
    std::vector<Bound> bound_;          // by start time
    std::string current_;
    float time_ = 0.0f;
    std::set<std::string, std::less<>> triggers_;
    std::set<std::string> missingTargets_;  // logged once each
};

}  // namespace engine
