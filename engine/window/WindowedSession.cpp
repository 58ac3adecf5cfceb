/*
 * Ties a window, a renderer and an event pump to a Runtime and drives them frame by frame. The
 * constructor builds them in that order and stops early if the window fails, which ok() then
 * reports. Run picks each frame's length, passes it to Step, and decides about the screenshot and
 * exit code; Step does the polling, the frame and the swap. The destructor takes the pieces down
 * in reverse.
 */
#include "engine/window/WindowedSession.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/InterpolatedPoses.h"
#include "engine/platform/Platform.h"

#include <chrono>

namespace engine {

namespace {
// Absorbs rounding in summed frame times: a clock at 4.9999999995 already counts as having reached
// 5.
constexpr double kTimeEpsilon = 1e-9;
}

// The wall clock when the first frame was finished, for start-up measurements
// (bench/startup_time.sh compares it with the moment the process was started).
void LogFirstFrame() {
    const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Log::Info("First frame finished at {:.6f} (Unix time)", epoch);
}

WindowedSession::WindowedSession(Runtime& rt, const WindowedSessionOptions& options) : rt_(rt), options_(options) {
    Platform::SetHeadless(false);
    window_ = SdlWindow::Create(options_.window);
    if (!window_) return;
    renderer_ = GlRenderer::Install(rt_, options_.render);
    events_ = std::make_unique<SdlEventPump>(rt_, window_.get());
    // Frames come at the display's rate, physics at its fixed one: draw bodies in between.
    InterpolatedPoses::SetEnabled(true);
}

WindowedSession::~WindowedSession() {
    // GPU objects must go while their context is still current, before the window closes it.
    InterpolatedPoses::SetEnabled(false);
    if (renderer_) renderer_->Shutdown();
    // The pump was given the window's raw pointer, so it goes first.
    events_.reset();
    window_.reset();
}

bool WindowedSession::Finished() const {
    if (events_->quit() || rt_.quitRequested()) return true;
    if (options_.stopRequested && options_.stopRequested()) return true;
    // A negative runFor sets no limit; 0 is already reached at time zero, so Step would return
    // before drawing a frame.
    return options_.runFor >= 0.0 && rt_.time().unscaledTime + kTimeEpsilon >= options_.runFor;
}

bool WindowedSession::ScreenshotDue() const {
    return !options_.screenshotPath.empty() && rt_.time().unscaledTime + kTimeEpsilon >= options_.screenshotAt;
}

// Needs ok(), since events_ and window_ are used unchecked. Display changes are applied before the
// frame, so it is laid out at the new size. Finished is asked before the frame to avoid drawing
// after a quit, and again after it to catch what the frame itself caused.
bool WindowedSession::Step(float dt) {
    events_->Poll();
    window_->ApplySleepSetting();
    window_->ApplyDisplayMode();
    if (Finished()) return false;
    rt_.Frame(dt);
    window_->Swap();
    return !Finished();
}

int WindowedSession::Run() {
    if (!ok()) {
        Log::Error("The windowed game cannot run: no window or renderer");
        return 1;
    }
    int code = 0;
    bool shot = false;
    bool first = true;
    while (true) {
        const float dt = fixedStep() ? kFixedStep : limiter_.Wait(Time::targetFrameRate());
        const bool more = Step(dt);
        if (first) {
            first = false;
            LogFirstFrame();
        }
        // Checked before the loop's own end, so a screenshot due on the final frame is taken here
        // and not as a late one below.
        if (ScreenshotDue()) {
            shot = true;
            code = renderer_->SaveScreenshot(options_.screenshotPath) ? 0 : 1;
            break;
        }
        if (!more) break;
    }
    if (!options_.screenshotPath.empty() && !shot) {
        Log::Warning("The run ended at {:.3f} s, before the screenshot time; saving the last frame", rt_.time().unscaledTime);
        code = renderer_->SaveScreenshot(options_.screenshotPath) ? 0 : 1;
    }
    events_->Quit();
    Log::Info("Windowed run ends after {:.3f} seconds, {} frames", rt_.time().unscaledTime, rt_.time().frameCount);
    return code;
}

}  // namespace engine
