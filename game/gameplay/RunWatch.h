// Watches one play for whoever asked to hear how it ended (the command line's bot runs): the
// first of finish, crash, an unplayable level or a timeout is reported once, with the run time,
// coins and stars, as the run events tell it. A run left from a menu is not reported; a restart
// in place begins a new play, reported in its turn.
#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/GameplayLaunch.h"
#include "game/gameplay/RunEvents.h"

#include <optional>

namespace starlap {

class RunWatch : public engine::Component {
public:
    void Awake() override;
    void Update() override;

private:
    void Report(const RunResult& r);
    std::optional<RunResult> pending_;  // heard, not yet told
    bool reported_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace starlap
