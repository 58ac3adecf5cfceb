// UiEvent: the list of handlers a widget calls when something happens to it (a click, a value
// change, a press). Handlers come from game code; one that throws is logged and the others still
// run, so a faulty handler never takes the input path down with it.
#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }

    // `what` names the event in the log line of a failing handler (e.g. "Btn_Next/onClick").
    void Invoke(const std::string& what, Args... args) const {
        // A handler may add or clear listeners; run the ones present when the event fired.
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Log::Error("UI handler {} failed: {}", what, e.what());
            } catch (...) {
                Log::Error("UI handler {} failed with an unknown error", what);
            }
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
