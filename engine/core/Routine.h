// Timed routines on C++20 coroutines. A routine is a member function returning Routine that
// waits with co_await on one of:
//   co_await WaitForSeconds{s}   (or a shared one from a cache)   s seconds of scaled time
//   co_await NextFrame{}                                          the next frame
//   co_await WaitUntil{pred}                                      pred() true, tested once a frame
//   co_await WaitForEndOfFrame{}                                  after drawing, this frame
//   co_await WaitForFixedUpdate{}                                 after the next physics step
//   co_await OtherRoutine()                                       a nested routine, to its end
// Routines are started with Component::StartCoroutine and are resumed by the runtime's
// scheduler from a flat loop (never by chains of symmetric transfer).
//
// GCC 12 note: do not build a capturing lambda inside a co_await expression; name it first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A wait of a fixed number of seconds of scaled time. It holds no per-wait state, so one
// object may be awaited by any number of routines at once.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// The same in unscaled time (keeps running while the time scale is 0).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// Waits until a NAMED condition holds: `auto ready = [&] { ... }; co_await WaitUntil{ready};`.
// It only points at the condition (the routine keeps a copy while it waits), so the awaited
// object is trivially destructible — GCC 12 destroys non-trivial temporaries of a co_await
// expression twice, and passing a lambda written in place does not compile here on purpose.
template <class F>
struct WaitUntil {
    explicit WaitUntil(F& c) : condition(&c) {}
    F* condition;
};

enum class WaitKind : std::uint8_t { None, Frame, Seconds, Realtime, Until, EndOfFrame, FixedUpdate, Child };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;        // Seconds/Realtime
        std::int64_t waitFrame = 0;   // Frame: resume once frameCount is past this
        std::function<bool()> until;  // Until
        Handle child;                 // Child: the nested routine being awaited
        Handle parent;                // set on a nested routine: who awaits it
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(const WaitForSeconds& w);
        Suspend await_transform(const WaitForSecondsRealtime& w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForEndOfFrame);
        Suspend await_transform(WaitForFixedUpdate);
        template <class F>
        Suspend await_transform(WaitUntil<F> w) {
            wait = WaitKind::Until;
            until = *w.condition;
            return {};
        }
        // The nested Routine is a temporary too; once released it owns nothing, so destroying
        // it twice is harmless.
        Suspend await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies one started routine; an empty handle (id 0) refers to nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
