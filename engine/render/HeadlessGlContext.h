// HeadlessGlContext: an OpenGL 3.3 core context with no window (EGL, Mesa's surfaceless
// platform), current on the creating thread. The renderer draws into its own offscreen target,
// so benchmarks and tools can render and read frames back without a display or a window library.
#pragma once

#include <string>

namespace engine {

class HeadlessGlContext {
public:
    HeadlessGlContext();
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Why creation failed, for the log or a test failure message.
    const std::string& error() const { return error_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace engine
