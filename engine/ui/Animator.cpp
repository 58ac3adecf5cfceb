/*
 * Turns elapsed time into property values written onto UI objects. Play looks a state up in
 * controller_, Bind resolves its tracks into the sorted list bound_, and Apply writes their values
 * for time_. Step first lets a set trigger switch state, then advances time_ and at the state's
 * end loops, moves on or holds. state_ and the track pointers in bound_ point into controller_, so
 * they are good only while it stays unchanged.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void ApplyValue(GameObject& obj, AnimProperty property, glm::vec4 v) {
    switch (property) {
        case AnimProperty::Position:
            RectTransform::Of(obj).anchoredPosition = glm::vec2(v);
            break;
        case AnimProperty::Scale:
            obj.transform().localScale = glm::vec3(v);
            break;
        case AnimProperty::Rotation:
            obj.transform().SetLocalEulerAngles({0.0f, 0.0f, v.x});
            break;
        case AnimProperty::Alpha:
            // A group fades its whole subtree through one value; without one only the alpha of the
            // target's own graphics changes, their red, green and blue staying as they are.
            if (CanvasGroup* g = FindComponent<CanvasGroup>(obj)) {
                g->SetAlpha(v.x);
            } else {
                ForEachComponent<Graphic>(obj, [&](Graphic& gr) { gr.color.a = v.x; });
            }
            break;
        case AnimProperty::Color:
            // Writes alpha as well, so on a target without a CanvasGroup this and an Alpha track
            // overwrite each other, the later in bound_ winning.
            ForEachComponent<Graphic>(obj, [&](Graphic& gr) { gr.color = v; });
            break;
        case AnimProperty::Fill:
            ForEachComponent<Image>(obj, [&](Image& img) { img.SetFillAmount(v.x); });
            break;
        case AnimProperty::Active:
            obj.SetActive(v.x >= 0.5f);
            break;
    }
}

}  // namespace

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    // Replacing controller_ invalidates the state and track pointers, so both are dropped before
    // anything can use them. An inactive animator stays stateless here, and OnEnable starts the
    // default state later.
    state_ = nullptr;
    bound_.clear();
    current_.clear();
    time_ = 0.0f;
    triggers_.clear();
    missingTargets_.clear();
    if (isActiveAndEnabled() && !controller_.defaultState.empty()) Play(controller_.defaultState);
}

void Animator::Play(std::string_view state) {
    const AnimState* s = controller_.Find(state);
    if (!s) {
        Log::Warning("Animator on {}: no state named \"{}\"", gameObject().name, state);
        return;
    }
    state_ = s;
    current_.assign(s->name);
    time_ = 0.0f;
    Bind();
    Apply();
}

void Animator::SetTrigger(std::string_view trigger) { triggers_.emplace(trigger); }

void Animator::ResetTrigger(std::string_view trigger) {
    auto it = triggers_.find(trigger);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::isFinished() const {
    const AnimState* s = state_;
    // Step sets time_ to exactly the length when a state holds its end, so this stays true until
    // another Play.
    return s && !s->loop && s->next.empty() && time_ >= s->Length();
}

void Animator::OnEnable() {
    if (!controller_.defaultState.empty()) Play(controller_.defaultState);
}

void Animator::Update() { Step((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::Step(float seconds) {
    // Comes before the check on seconds, so triggers still switch states while the time scale is
    // 0.
    if (TakeTransition()) return;  // the new state shows its first pose this frame
    const AnimState* s = state_;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!s || !(seconds > 0.0f)) return;
    const float length = s->Length();
    time_ += seconds;
    if (time_ >= length) {
        // Time past the end carries into the next round: with length 1.0, reaching 1.2 continues
        // at 0.2. A zero length must not get here, as fmod by 0 gives NaN.
        if (s->loop && length > 0.0f) {
            time_ = std::fmod(time_, length);
        } else if (!s->next.empty() && controller_.Find(s->next)) {
            Apply();  // finish this state's last pose before the next one starts
            Play(s->next);
            return;
        } else {
            time_ = length;
        }
    }
    Apply();
}

bool Animator::TakeTransition() {
    for (const AnimTransition& t : controller_.transitions) {
        // Transitions are tried in list order and the first match wins, at most one a step. With
        // no state playing current_ is empty, so only those with an empty `from` can match.
        if (!t.from.empty() && t.from != current_) continue;
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Play(t.to);
        return true;
    }
    return false;
}

// Per target and property, the latest track that has begun wins; before any has begun the
// earliest one holds its starting value. This lets a few tracks in a row act as keyframes.
void Animator::Bind() {
    bound_.clear();
    const AnimState* s = state_;
    if (!s) return;
    bound_.reserve(s->tracks.size());
    for (const AnimTrack& t : s->tracks) {
        Transform* target = t.target.empty() ? &transform() : transform().Find(t.target);
        if (!target) {
            if (missingTargets_.insert(t.target).second) {
                Log::Warning("Animator on {}: state \"{}\" animates missing child \"{}\"", gameObject().name, s->name, t.target);
            }
            continue;
        }
        bound_.push_back({&t, Ref<GameObject>(&target->gameObject()), false});
    }
    // Apply writes in this order, so of two begun tracks on one property the later start
    // overwrites the earlier. Say scale tracks start at 0 and 0.5: at 0.2 only the first is
    // written, at 0.6 both are and the second shows. Equal starts keep their listed order, which
    // the stable sort guarantees.
    std::stable_sort(bound_.begin(), bound_.end(), [](const Bound& a, const Bound& b) { return a.track->start < b.track->start; });
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        bool first = true;
        for (std::size_t j = 0; j < i && first; ++j) {
            first = !(bound_[j].target == bound_[i].target.Get() && bound_[j].track->property == bound_[i].track->property);
        }
        bound_[i].first = first;
    }
}

void Animator::Apply() {
    for (const Bound& b : bound_) {
        if (!b.first && time_ < b.track->start) continue;
        GameObject* target = b.target.Get();
        // Targets are held weakly and may have been destroyed since Bind.
        if (!target || target->IsDestroyPending()) continue;
        ApplyValue(*target, b.track->property, b.track->ValueAt(time_));
    }
}

}  // namespace engine
