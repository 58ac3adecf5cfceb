// The screen the game draws to: its size in pixels, which the window layer keeps at the
// drawable's size (the UI lays out in it), the sleep setting the game asks for at start-up, and
// whether the game fills the display. Here in the core so that the UI toolkit, the renderer and
// the game's settings read and ask for these without knowing the window.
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
    // Fullscreen as asked for (the settings' switch, F11) and, once the window layer has applied
    // it at its next frame, as it is: a switch the window cannot make is set back. Without a
    // window (headless) the value is only kept.
    static bool fullscreen();
    static void SetFullscreen(bool value);
};

}  // namespace engine
