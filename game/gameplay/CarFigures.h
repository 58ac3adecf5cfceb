// What a car does, measured: each car of the car table driven alone on a flat, wide test pad
// (and along a road with rails, as the early levels have) by its own physics step, as a player
// drives it (the pedals and the "Horizontal" axis). The
// README's car table quotes these figures (`starlap cars` prints them).
#pragma once

#include <string>
#include <vector>

namespace starlap {

struct CarFigureTuning {
    static constexpr float kPadLength = 900.0f;      // m of straight road
    static constexpr float kPadWidth = 60.0f;        // m: room for a full circle at full lock
    static constexpr float kMaxRunUp = 40.0f;        // s of full throttle at most
    static constexpr float kSteadyGain = 0.01f;      // m/s gained over a second: top speed reached
    static constexpr float kNearTop = 0.95f;         // "0 to top": the time to this share of it
    static constexpr float kStopped = 0.5f;          // m/s: a car slower than this has stopped
    static constexpr float kMaxCoast = 120.0f;       // s of coasting at most
    static constexpr float kTurnSpeed = 5.0f;        // m/s held round the tightest circle
    static constexpr float kTurnSeconds = 24.0f;     // of which the second half is measured
    static constexpr float kTurnRunUp = 30.0f;       // m driven straight before the wheel goes over
    static constexpr float kRailRunUp = 60.0f;       // m of the railed road before the scrape
    static constexpr float kScrapeAxis = 0.03f;      // the wheel held a touch toward the rail...
    static constexpr float kScrapeSeconds = 3.0f;    // ...this long, then straight
    static constexpr float kScrapeAfter = 2.0f;      // s, after which the distance is compared
};

struct CarFigures {
    int car = 0;
    std::string name;
    float topSpeed = 0.0f;       // km/h, on the flat at full throttle
    float toTop = 0.0f;          // s from a standstill to kNearTop of the top speed
    float brakeDistance = 0.0f;  // m from top speed to a stop on the reverse pedal
    float brakeTime = 0.0f;      // s
    float coastDistance = 0.0f;  // m from top speed to a stop, pedals released
    float coastTime = 0.0f;      // s
    float turnRadius = 0.0f;     // m: the circle driven at full lock at kTurnSpeed (its centre line)
    float scrapeLoss = 0.0f;     // s lost scraping a rail of an early level's road at full throttle
    bool scrapeStays = false;    // the car stayed on the road while scraping
    std::string problem;         // set when the car could not be measured
};

// Measures car `car`. Needs a running engine::Runtime; replaces its scene.
CarFigures MeasureCar(int car);

}  // namespace starlap
