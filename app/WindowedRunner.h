// Runs the game in a window: SDL window and GL context, the renderer, the sound device and the
// input devices on the runtime, then the frame loop until the window closes, the game quits or
// runFor seconds have passed.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/window/WindowedSession.h"

#include <functional>
#include <string>

namespace app {

struct WindowedOptions {
    bool offscreen = false;      // SDL's offscreen driver: no display needed, fixed 1/60 s frames
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;      // the size was asked for: a remembered size does not replace it
    std::string screenshotPath;  // write a PNG of the frame at screenshotAt, then exit
    double screenshotAt = -1;
    double runFor = -1;
};

// The window session's settings for these options. A window on a display opens as the last
// run's window closed (size and fullscreen, app/WindowMemory), unless the size was given.
engine::WindowedSessionOptions SessionOptions(const WindowedOptions& options);
// Keeps the window's shape for the next run; an offscreen run has no window of the player's.
void RememberWindow(engine::WindowedSession& session, const WindowedOptions& options);

// Calls `start` (which registers the scenes and loads the first) once the window and devices are
// up, then runs frames. Returns the exit code: 0, or 1 when the window, the renderer or a
// requested screenshot failed.
int RunWindowed(engine::Runtime& rt, const WindowedOptions& options, const std::function<void()>& start);

}  // namespace app
