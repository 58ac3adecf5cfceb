// Tweens: a value driven from where it is to a target over a duration with an easing curve, in
// scaled time by default (so the pause menu's time scale 0 holds them). A tween watches its
// target object: once the target is destroyed the tween ends quietly, without its completion
// callback. Usage:
//   Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([] { ... });
#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Transform;
class Component;

enum class Ease { Linear, InQuart, OutQuad, OutSine, InOutQuad };

float Evaluate(Ease ease, float t);

struct TweenData {
    std::weak_ptr<const void> targetLife;
    const Object* target = nullptr;
    std::function<void()> capture;           // reads the start value on the first update
    std::function<void(float)> apply;        // eased progress 0..1
    std::function<void()> onComplete;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    std::int64_t createdFrame = -1;  // a tween starts moving on the frame after it was made
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenData> d) : data_(std::move(d)) {}

    Tween& SetEase(Ease e);
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaled(bool value = true);
    // Stops the tween; with complete=true it jumps to the end and runs its callback.
    void Kill(bool complete = false);
    // False once it ended, was killed, or its target was destroyed.
    bool IsActive() const { return data_ && !data_->dead && !data_->targetLife.expired(); }

private:
    std::shared_ptr<TweenData> data_;
};

class TweenManager {
public:
    Tween Add(std::shared_ptr<TweenData> data);
    void Update(float scaledDt, float unscaledDt);
    void KillOwnedBy(const Object& target);
    void Clear() { tweens_.clear(); }
    std::size_t Count() const;

private:
    std::vector<std::shared_ptr<TweenData>> tweens_;
};

class Tweens {
public:
    // Generic float tween: get reads the start value, set writes each eased value.
    static Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    static Tween Move(Transform& t, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
    static Tween Scale(Transform& t, glm::vec3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }
    static Tween Vector(const Object& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                        glm::vec3 to, float duration);
};

}  // namespace engine
