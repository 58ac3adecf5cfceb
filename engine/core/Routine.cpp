/*
 * Each overload notes in the coroutine's promise what it waits for and returns an awaiter that
 * always suspends, leaving the scheduler to test the condition and resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

using P = Routine::promise_type;

P::Suspend P::await_transform(const WaitForSeconds& w) {
    wait = WaitKind::Seconds;
    wakeTime = Time::timeAsDouble() + static_cast<double>(w.seconds);
    return {};
}

P::Suspend P::await_transform(const WaitForSecondsRealtime& w) {
    wait = WaitKind::Realtime;
    wakeTime = Time::unscaledTimeAsDouble() + static_cast<double>(w.seconds);
    return {};
}

P::Suspend P::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    // The scheduler wants a greater frame number, so a wait begun in frame 10 ends in frame 11 at
    // the earliest.
    waitFrame = Time::frameCount();
    return {};
}

P::Suspend P::await_transform(WaitForEndOfFrame) {
    wait = WaitKind::EndOfFrame;
    return {};
}

P::Suspend P::await_transform(WaitForFixedUpdate) {
    wait = WaitKind::FixedUpdate;
    return {};
}

P::Suspend P::await_transform(Routine&& nested) {
    wait = WaitKind::Child;
    // Release empties the temporary Routine, so its destructor leaves the nested frame alive for
    // the scheduler to destroy.
    child = nested.Release();
    return {};
}

}  // namespace engine
