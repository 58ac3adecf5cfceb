/*
 * Counts a span down by one frame's duration per CounterExecute call and runs the stored callback
 * at zero.
 */
#include "game/core/CounterTime.h"

#include "engine/core/Time.h"

namespace starlap {

void CounterTime::CounterStart(const std::function<void()>& startAction, std::function<void()> doneAction, float seconds) {
    if (startAction) startAction();
    CounterDoneAction = std::move(doneAction);
    totalTime = seconds;
    time = seconds;
}

void CounterTime::CounterExecute() {
    if (time <= 0.0f) return;
    time -= engine::Time::deltaTime();
    if (time <= 0.0f) {
        // Clamping the overshoot makes m_Time() end at exactly totalTime: 0.01 left minus a 0.016
        // frame becomes 0.
        time = 0.0f;
        if (CounterDoneAction) CounterDoneAction();
    }
}

void CounterTime::CounterExit() {
    if (CounterDoneAction) CounterDoneAction();
}

}  // namespace starlap
