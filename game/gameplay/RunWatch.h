// Watches one play for whoever asked to hear how it ended (the command line's bot runs): the
// first of finish, crash or timeout is reported once, with the run time, coins and stars.
#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/GameplayLaunch.h"

namespace starlap {

class RunWatch : public engine::Component {
public:
    void Update() override;

    // Stars a finish in `seconds` earns in zero-based `level`: 3 at or under its 3-star time,
    // 2 at or under its 2-star time, else 1. 0 when the level has no record.
    static int StarsFor(int level, float seconds);

private:
    void Report(const char* result);
    bool reported_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace starlap
