// Time as game code sees it: scaled and unscaled frame durations, the time scale, the fixed
// step, time since the scene loaded, the frame count and the target frame rate. The values
// belong to the current Runtime, which the runner (window, headless, or a test) drives with
// the frame length it chooses; nothing here reads the wall clock.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;            // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;       // scaled time of the last fixed step
    double sceneLoadTime = 0.0;   // scaled time at which the current scene loaded
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside FixedUpdate deltaTime is the fixed step, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float timeSinceLevelLoad();
    static std::int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static TimeState& State();
};

}  // namespace engine
