// WindowedSession: the game in a window. It opens the window and its GL context, installs the
// renderer and the input devices on a Runtime, and runs the frame loop: events, one frame,
// swap, until the window closes, the game quits or the run's time is up.
//
// Frames: a normal window uses the real time between frames, capped to the target frame rate;
// offscreen and screenshot runs step a fixed 1/60 s so their pictures are repeatable. Times
// (runFor, screenshotAt) count the run's unscaled seconds, so a paused game still ends.
#pragma once

#include "engine/render/GlRenderer.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/SdlEventPump.h"
#include "engine/window/SdlWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Runtime;

// Logs "First frame finished at <Unix time>" (the headless runner logs the same line).
void LogFirstFrame();

struct WindowedSessionOptions {
    SdlWindow::Config window;
    GlRenderer::Options render;
    std::string screenshotPath;  // write this PNG at screenshotAt, then end the run
    double screenshotAt = -1.0;  // < 0: the first frame
    double runFor = -1.0;        // < 0: until the window closes or the game quits
    std::function<bool()> stopRequested;  // polled every frame: true ends the run as a window close does
};

class WindowedSession {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    WindowedSession(Runtime& rt, const WindowedSessionOptions& options);
    ~WindowedSession();
    WindowedSession(const WindowedSession&) = delete;
    WindowedSession& operator=(const WindowedSession&) = delete;

    // The window, context and renderer all came up.
    bool ok() const { return renderer_ != nullptr; }
    // Runs the loop; returns the exit code (0, or 1 when a requested screenshot failed).
    int Run();
    // One pass of the loop with a given frame length; false once the loop should end.
    bool Step(float dt);

    SdlWindow* window() { return window_.get(); }
    GlRenderer* renderer() { return renderer_; }
    SdlEventPump* events() { return events_.get(); }
    bool fixedStep() const { return options_.window.offscreen || !options_.screenshotPath.empty(); }

private:
    bool Finished() const;
    bool ScreenshotDue() const;

    Runtime& rt_;
    WindowedSessionOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlEventPump> events_;
    GlRenderer* renderer_ = nullptr;
    FrameLimiter limiter_;
};

}  // namespace engine
