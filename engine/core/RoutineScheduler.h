// Owns every running routine and resumes them at the points of the frame that their waits name.
// Stopping is always safe: a routine stopped while it runs (even by itself) is destroyed as soon
// as it next suspends, and never resumes.
#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine, std::string invokeName = {});
    void Stop(RoutineHandle handle);
    // Stops the routines of `owner`; with includeInvokes also its delayed calls.
    void StopAll(const Component& owner, bool includeInvokes);
    void StopInvokes(const Component& owner, const std::string& name);
    bool HasInvoke(const Component& owner, const std::string& name) const;
    bool IsRunning(RoutineHandle handle) const;

    // Resumes routines waiting for a frame, a delay or a condition (after the frame updates).
    void ResumeFrame(std::int64_t frameCount, double scaledTime, double unscaledTime);
    void ResumeEndOfFrame();
    void ResumeFixedUpdate();
    std::size_t Count() const;
    // Destroys every routine without resuming it (runtime teardown).
    void Clear();

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        std::string invokeName;  // non-empty for delayed calls
        Routine::Handle root;
        Routine::Handle leaf;
        bool stopped = false;
        bool running = false;
        bool finished = false;
    };

    bool Ready(const Entry& e, std::int64_t frame, double scaled, double unscaled) const;
    void Advance(Entry& e);
    void DestroyChain(Entry& e);
    void Sweep();
    template <class Pred>
    void ResumeWhere(Pred ready);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while resuming; sweeping waits until the outermost resume ends
};

}  // namespace engine
