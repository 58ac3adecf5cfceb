/*
 * Opens a surfaceless EGL display, creates a context and makes it current. context_ is stored
 * last, so ok() is true only if every step worked; otherwise error_ says which part failed.
 */
#include "engine/render/HeadlessGlContext.h"

#include "engine/core/Log.h"

#include <epoxy/egl.h>

#include <fmt/format.h>

namespace engine {

HeadlessGlContext::HeadlessGlContext() {
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error_ = "no EGL display for the surfaceless platform";
        Log::Error("Headless GL: {}", error_);
        return;
    }
    // Stored before the context exists, so the destructor terminates the display even if the steps
    // below fail.
    display_ = dpy;
    // EGL creates OpenGL ES contexts unless told otherwise.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        error_ = fmt::format("no GL 3.3 core context (EGL error 0x{:x})", eglGetError());
        Log::Error("Headless GL: {}", error_);
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        return;
    }
    context_ = ctx;
}

HeadlessGlContext::~HeadlessGlContext() {
    auto* dpy = static_cast<EGLDisplay>(display_);
    if (context_) {
        // Destroying a context that is still current is put off until it is released, so it is
        // released first.
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    }
    if (dpy) eglTerminate(dpy);
}

}  // namespace engine
