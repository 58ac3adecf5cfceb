// What game code may ask of the connected game pads without knowing the device layer: a rumble
// (a crash, a hard landing) and whether a pad with a motion sensor is there (tilt steering). The
// window layer's pad device is the backend while it runs; headless runs have none, so a rumble
// asks nothing of anyone and no motion sensor is there. Tests install a backend of their own.
#pragma once

namespace engine {

class Gamepads {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // Strengths 0..1 for the low (heavy) and high (light) motors; returns how many pads took it.
        virtual int Rumble(float low, float high, float seconds) = 0;
        virtual bool HasMotionSensor() const = 0;
    };

    // The backend in force, or null for none. The caller keeps it alive until it sets another.
    static void SetBackend(Backend* backend);
    static Backend* backend();

    // Strengths are limited to 0..1 and the length to 0..kLongestRumble seconds; a value that
    // is not a number asks for nothing. Returns how many pads rumble (0 without a backend).
    static int Rumble(float low, float high, float seconds);
    static bool hasMotionSensor();

    static constexpr float kLongestRumble = 2.0f;
};

}  // namespace engine
