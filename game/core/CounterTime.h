// A countdown driven by the caller once per frame; its done callback fires once.
#pragma once

#include <functional>

namespace starlap {

class CounterTime {
public:
    std::function<void()> CounterDoneAction;
    float totalTime = 0.0f;
    float time = 0.0f;

    void CounterStart(const std::function<void()>& startAction, std::function<void()> doneAction, float seconds);
    // Subtracts the frame's scaled duration; reaching zero fires the done callback once.
    void CounterExecute();
    float m_Time() const { return totalTime - time; }
    void CounterExit();
};

}  // namespace starlap
