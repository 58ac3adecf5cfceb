// The screen the game draws to: its size in pixels, which the window layer keeps at the
// drawable's size (the UI lays out in it), and the sleep setting the game asks for at start-up.
// Here in the core so that the UI toolkit and the renderer read it without knowing the window.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace engine
