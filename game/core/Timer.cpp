/*
 * Wraps each delayed call in a coroutine started on the caller's component; the two variants
 * differ only in the clock they wait on.
 */
#include "game/core/Timer.h"

namespace starlap {

namespace {
engine::Routine ScheduledTask(float delay, Timer::Task task) {
    co_await engine::WaitForSeconds{delay};
    // Calling an empty std::function throws, so an empty task just ends the routine.
    if (task) task();
}
engine::Routine ScheduledUnscaledTask(float delay, Timer::Task task) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (task) task();
}
}  // namespace

void Timer::ScheduleUnscaled(engine::Component& behaviour, float delay, Task task) {
    behaviour.StartCoroutine(ScheduledUnscaledTask(delay, std::move(task)));
}

void Timer::Schedule(engine::Component& behaviour, float delay, Task task) {
    behaviour.StartCoroutine(ScheduledTask(delay, std::move(task)));
}

}  // namespace starlap
