// Base of everything that lives in a scene (objects and components): a name and a life token.
// Weak references (Ref<T>) watch the token, so once the engine destroys an object at the end of
// a frame every reference to it reads as absent instead of dangling.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Destroyed objects are gone for good: their Refs read absent from this point on.
    bool IsAlive() const { return life_ != nullptr; }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroyPending() const { return destroyPending_; }

    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    friend class Runtime;
    friend class GameObject;
    void Expire() { life_.reset(); }
    void MarkDestroyPending() { destroyPending_ = true; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
    bool destroyPending_ = false;
};

// Thrown when code dereferences a Ref whose object has been destroyed. The message names the
// type so the log says what went missing.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
