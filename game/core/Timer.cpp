/*
 * Runs the delay as a coroutine of the given component and skips an empty task; the task is passed
 * by value so the coroutine still holds it after Schedule has returned.
 */
#include "game/core/Timer.h"

namespace starlap {

namespace {
engine::Routine ScheduledTask(float delay, Timer::Task task) {
    co_await engine::WaitForSeconds{delay};
    if (task) task();
}
}  // namespace

void Timer::Schedule(engine::Component& behaviour, float delay, Task task) {
    behaviour.StartCoroutine(ScheduledTask(delay, std::move(task)));
}

}  // namespace starlap
