/*
 * Runs timed changes of values: the factory functions at the end pack a getter and a setter into a
 * shared record, the manager keeps that record, and the caller gets a handle to the same one.
 * Setters called on the handle therefore affect a tween that is already queued. Each update works
 * off the delay, reads the start value once, then writes eased values until the duration is used
 * up. Ending a tween only marks its record dead; the manager's update drops marked records after
 * its loop.
 */
#include "engine/core/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutSine: return std::sin(t * std::numbers::pi_v<float> / 2.0f);
        // Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.5 *
        // 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    }
    return t;
}

Tween& Tween::SetEase(Ease e) {
    if (data_) data_->ease = e;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (data_) data_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (data_) data_->delay = seconds;
    return *this;
}
Tween& Tween::SetUnscaled(bool value) {
    if (data_) data_->unscaled = value;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!data_ || data_->dead) return;
    // Marked before the callbacks run, so a Kill from inside one of them returns at once.
    data_->dead = true;
    if (complete && !data_->targetLife.expired()) {
        // A tween killed before its first step has no start value yet, and apply computes from it.
        if (!data_->started && data_->capture) data_->capture();
        data_->apply(1.0f);
        if (data_->onComplete) data_->onComplete();
    }
}

Tween TweenManager::Add(std::shared_ptr<TweenData> data) {
    data->createdFrame = Runtime::HasCurrent() ? Time::frameCount() : -1;
    tweens_.push_back(data);
    return Tween(std::move(data));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    const std::int64_t frame = Runtime::HasCurrent() ? Time::frameCount() : -1;
    // Fixed before the loop, so tweens added by callbacks wait for a later update.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto d = tweens_[i];  // a callback may add tweens and grow the vector
        if (d->dead) continue;
        if (d->targetLife.expired()) {
            d->dead = true;
            continue;
        }
        if (d->createdFrame == frame) continue;
        float dt = d->unscaled ? unscaledDt : scaledDt;
        if (d->delay > 0.0f) {
            d->delay -= dt;
            if (d->delay > 0.0f) continue;
            // The part of the step beyond the delay counts as movement: 0.05 s left and a step of
            // 0.08 s give dt = 0.03.
            dt = -d->delay;
            d->delay = 0.0f;
        }
        if (!d->started) {
            d->started = true;
            if (d->capture) d->capture();
        }
        d->elapsed += dt;
        // A zero or negative duration finishes on its first step and avoids the division.
        const float t = d->duration <= 0.0f ? 1.0f : std::min(1.0f, d->elapsed / d->duration);
        try {
            d->apply(Evaluate(d->ease, t));
            if (t >= 1.0f) {
                // Set before onComplete, so the callback already sees this tween as inactive.
                d->dead = true;
                if (d->onComplete) d->onComplete();
            }
        } catch (const std::exception& e) {
            d->dead = true;
            Log::Error("tween stopped by an error: {}", e.what());
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& d) { return d->dead; }), tweens_.end());
}

void TweenManager::KillOwnedBy(const Object& target) {
    for (auto& d : tweens_) {
        // Only marks, leaving the vector's layout alone, so a call made during Update's loop
        // doesn't shift its indices.
        if (d->target == &target) d->dead = true;
    }
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& d) { return !d->dead && !d->targetLife.expired(); }));
}

Tween Tweens::To(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    auto d = std::make_shared<TweenData>();
    d->target = &target;
    d->targetLife = target.LifeToken();
    d->duration = duration;
    // Shared by both lambdas: capture fills it and apply reads it, even after the std::function
    // objects are copied.
    auto from = std::make_shared<float>(0.0f);
    d->capture = [from, get] { *from = get(); };
    d->apply = [from, set, to](float e) { set(*from + (to - *from) * e); };
    return Runtime::Current().tweens().Add(std::move(d));
}

Tween Tweens::Vector(const Object& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                     glm::vec3 to, float duration) {
    auto d = std::make_shared<TweenData>();
    d->target = &target;
    d->targetLife = target.LifeToken();
    d->duration = duration;
    auto from = std::make_shared<glm::vec3>(0.0f);
    d->capture = [from, get] { *from = get(); };
    d->apply = [from, set, to](float e) { set(*from + (to - *from) * e); };
    return Runtime::Current().tweens().Add(std::move(d));
}

Tween Tweens::Move(Transform& t, glm::vec3 to, float duration) {
    // The lambdas hold a plain pointer; Update and Kill test targetLife before running them.
    Transform* p = &t;
    return Vector(t, [p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, to, duration);
}

Tween Tweens::LocalMove(Transform& t, glm::vec3 to, float duration) {
    Transform* p = &t;
    return Vector(t, [p] { return p->localPosition; }, [p](glm::vec3 v) { p->localPosition = v; }, to, duration);
}

Tween Tweens::Scale(Transform& t, glm::vec3 to, float duration) {
    Transform* p = &t;
    return Vector(t, [p] { return p->localScale; }, [p](glm::vec3 v) { p->localScale = v; }, to, duration);
}

}  // namespace engine
