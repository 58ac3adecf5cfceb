// Owns every running routine and resumes them at the points of the frame that their waits name.
// Stopping is always safe: a routine stopped while it runs (even by itself) is destroyed as soon
// as it next suspends, and never resumes.
//
// Costs: stopping by handle is a binary search (handles rise with each start and entries stay in
// that order); stopping by owner walks only that owner's routines, which are chained from the
// component. Stopped entries are freed right away (at the end of the outermost resume when one is
// running) and their slots squeezed out once they outnumber the live ones.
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
    struct Entry;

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
    bool Ready(const Entry& e, std::int64_t frame, double scaled, double unscaled) const;
    void Advance(Entry& e);
    void MarkStopped(Entry& e);
    void Unlink(Entry& e);
    void DestroyChain(Entry& e);
    void RetirePending();
    Entry* FindEntry(std::uint64_t id) const;
    template <class Pred>
    void ResumeWhere(Pred ready);

    std::vector<std::unique_ptr<Entry>> entries_;  // in id order
    std::vector<Entry*> retiring_;                 // stopped or finished, frames still to free
    std::size_t retired_ = 0;                      // entries_ slots whose routine is gone
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while resuming or freeing; freeing waits until the outermost ends
};

struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    std::string invokeName;  // non-empty for delayed calls
    Routine::Handle root;
    Routine::Handle leaf;
    Entry* ownerPrev = nullptr;  // the owner's other live routines
    Entry* ownerNext = nullptr;
    bool linked = false;
    bool stopped = false;
    bool running = false;
    bool finished = false;
    bool queued = false;   // waiting in the retiring list
    bool retired = false;  // frames destroyed; the slot waits to be squeezed out
};

}  // namespace engine
