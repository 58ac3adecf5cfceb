/*
 * Drives UI properties from the tracks of one named state at a time. Each Step first lets a set
 * trigger switch state, and only if none does is time_ advanced and Apply called to write the pose
 * for the new time. The playing state is kept as a name and looked up in controller_ whenever it
 * is needed, so with no match there is nothing to step or draw. Play, and through it OnEnable and
 * SetController, rewinds time_ and applies the first pose immediately.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Single-valued properties read only v.x; position takes x and y, scale x, y and z.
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
            // A CanvasGroup takes the alpha instead of the graphics, so their own color.a stays
            // untouched.
            if (CanvasGroup* g = obj.GetComponent<CanvasGroup>()) {
                g->SetAlpha(v.x);
            } else {
                for (Graphic* gr : obj.GetComponents<Graphic>()) gr->color.a = v.x;
            }
            break;
        case AnimProperty::Color:
            for (Graphic* gr : obj.GetComponents<Graphic>()) gr->color = v;
            break;
        case AnimProperty::Fill:
            for (Image* img : obj.GetComponents<Image>()) img->SetFillAmount(v.x);
            break;
        case AnimProperty::Active:
            obj.SetActive(v.x >= 0.5f);
            break;
    }
}

}  // namespace

// Drops the state name, time and triggers that belonged to the old data. An inactive animator
// starts nothing here; OnEnable plays the default state later.
void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    current_.clear();
    time_ = 0.0f;
    triggers_.clear();
    missingTargets_.clear();
    if (isActiveAndEnabled() && !controller_.defaultState.empty()) Play(controller_.defaultState);
}

void Animator::Play(std::string_view state) {
    if (!controller_.Find(state)) {
        Log::Warning("Animator on {}: no state named \"{}\"", gameObject().name, state);
        return;
    }
    current_.assign(state);
    time_ = 0.0f;
    Apply();
}

void Animator::SetTrigger(std::string_view trigger) { triggers_.emplace(trigger); }

void Animator::ResetTrigger(std::string_view trigger) {
    auto it = triggers_.find(trigger);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::isFinished() const {
    const AnimState* s = controller_.Find(current_);
    return s && !s->loop && s->next.empty() && time_ >= s->Length();
}

void Animator::OnEnable() {
    if (!controller_.defaultState.empty()) Play(controller_.defaultState);
}

void Animator::Update() { Step((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::Step(float seconds) {
    if (TakeTransition()) return;  // the new state shows its first pose this frame
    const AnimState* s = controller_.Find(current_);
    // Written as a negated comparison so that NaN stops here too, along with zero and negative
    // steps.
    if (!s || !(seconds > 0.0f)) return;
    const float length = s->Length();
    time_ += seconds;
    if (time_ >= length) {
        if (s->loop && length > 0.0f) {
            // Carries the overshoot into the next round: with length 1.0, 0.9 + 0.25 continues at
            // 0.15. The length check above keeps fmod from dividing by zero.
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

// The first matching transition in list order wins and uses up its trigger alone; other set
// triggers wait for a later Step.
bool Animator::TakeTransition() {
    for (const AnimTransition& t : controller_.transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Play(t.to);
        return true;
    }
    return false;
}

void Animator::Apply() {
    const AnimState* s = controller_.Find(current_);
    if (!s) return;
    // Per target and property, the latest track that has begun wins; before any has begun the
    // earliest one holds its starting value. This lets a few tracks in a row act as keyframes.
    std::vector<const AnimTrack*> order;
    for (const AnimTrack& t : s->tracks) order.push_back(&t);
    // Stable, so of two begun tracks with equal starts the one listed later is written last and
    // wins.
    std::stable_sort(order.begin(), order.end(), [](const AnimTrack* a, const AnimTrack* b) { return a->start < b->start; });
    std::map<std::tuple<std::string, int>, bool> touched;
    for (const AnimTrack* t : order) {
        const auto key = std::make_tuple(t->target, static_cast<int>(t->property));
        // With scale tracks starting at 0 and 0.5, time 0.2 writes only the first; at 0.6 both are
        // written and the second overwrites the first.
        if (time_ < t->start && touched.count(key)) continue;
        touched[key] = true;
        Transform* target = t->target.empty() ? &transform() : transform().Find(t->target);
        if (!target) {
            if (missingTargets_.insert(t->target).second) {
                Log::Warning("Animator on {}: state \"{}\" animates missing child \"{}\"", gameObject().name, s->name, t->target);
            }
            continue;
        }
        ApplyValue(target->gameObject(), t->property, t->ValueAt(time_));
    }
}

}  // namespace engine
