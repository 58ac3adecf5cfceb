// Calls one notice handler of the game, if it registered one. A handler that throws must not
// take the network (or the thread delivering for it) down: the error is logged with the notice.
#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace sdk {

template <class Handler, class... Args>
void CallNotice(std::string_view notice, const Handler& handler, Args&&... args) {
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        engine::Log::Error("ad notice '{}' handler failed: {}", notice, e.what());
    }
}

}  // namespace sdk
