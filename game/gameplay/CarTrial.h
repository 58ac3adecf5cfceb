// Cars driven alone, one after another, on a level built once from a file, without the rest of
// the game (no record, screens, sounds or bot): what the level checker's start probe and the
// car figures drive. Each car is set up as in a play: an in-game manager of its own puts it on
// the level's start, the pedals are the manager's pedal handlers and the steering is the
// "Horizontal" axis, so the car's own physics step runs exactly as when a player drives it.
#pragma once

#include "engine/core/Ref.h"

namespace starlap {

class CarController;
class IngameManager;
class Level;
struct LevelFile;

class CarTrial {
public:
    static constexpr const char* kScene = "CarTrial";
    static constexpr const char* kAxisSource = "trial";

    // Builds `level` in a fresh scene of the current runtime (its scene is replaced). Needs a
    // runtime.
    explicit CarTrial(const LevelFile& level);
    ~CarTrial();
    CarTrial(const CarTrial&) = delete;
    CarTrial& operator=(const CarTrial&) = delete;

    // Puts car `carType` on the level's start, with a fresh in-game manager, the pedals up and
    // the wheel straight; the car of the drive before is taken away first. False when the car
    // could not be built (logged).
    bool Drive(int carType);

    // A car is on the level (the last Drive worked).
    bool ok() const;
    IngameManager& gm() const;
    CarController& car() const;
    Level& level() const;

    // 1 holds the accelerator, -1 the reverse pedal, 0 neither.
    void Pedal(int direction);
    // The "Horizontal" axis, as a stick or the steering buttons give it (-1 .. 1).
    void Steer(float axis);
    // Runs frames until `n` more physics steps have been taken.
    void Steps(int n);
    // Physics steps in `seconds`, rounded to the nearest.
    static int StepsIn(float seconds);

    // Forward speed along the car's nose, m/s (negative backing up).
    float ForwardSpeed() const;

private:
    engine::Ref<Level> level_;
    engine::Ref<IngameManager> gm_;
    int pedal_ = 0;
};

}  // namespace starlap
