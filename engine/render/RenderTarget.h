// RenderTarget: an offscreen framebuffer (colour + depth) the frame is drawn into. Drawing off
// screen keeps the finished picture readable after the window has swapped, for screenshots, and
// works on contexts that have no window at all.
#pragma once

#include <epoxy/gl.h>

namespace engine {

class RenderTarget {
public:
    // (Re)creates the buffers when the size or sample count changes; false if the driver refuses.
    bool Ensure(int width, int height, int samples);
    void Release();

    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

}  // namespace engine
