/*
 * Opens one SDL2 window with an OpenGL context and keeps it in step with engine::Screen. Create
 * runs the start-up in a fixed order (hints, SDL video, GL attributes, window, context, first
 * sync) and returns a complete window or null. Afterwards Screen holds the requests:
 * ApplyDisplayMode and ApplySleepSetting compare them with what was last applied and call SDL only
 * on a difference, so both can run every frame. Sizes flow the other way, from the drawable into
 * Screen.
 */
#include "engine/window/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <SDL.h>

namespace engine {

namespace {
// SDL reads these while creating the window and context, so they must be set after SDL video
// starts and before SDL_CreateWindow.
void SetGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws straight into the window when nothing needs an offscreen copy.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const Config& config) {
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, config.title.c_str());
    // Touches arrive twice (as fingers and as a synthetic mouse); the pointer device drops the
    // mouse copies. Mouse clicks must not turn into touches either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("The window cannot open: SDL video did not start ({})", SDL_GetError());
        return nullptr;
    }
    SetGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Each side is raised to at least 64, then cut to the usable area on its own: 1280x720 with
    // 1024x768 usable becomes 1024x720, so the proportions may change. Usable bounds under 64 on a
    // side are ignored, which keeps the minimum true.
    glm::ivec2 size{std::max(config.width, 64), std::max(config.height, 64)};
    SDL_Rect usable{};
    if (config.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 64 && usable.h >= 64) {
        size = glm::min(size, glm::ivec2(usable.w, usable.h));
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!w->window_) {
        Log::Error("The window cannot open on the '{}' video driver: {}", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
                   SDL_GetError());
        return nullptr;  // the destructor closes SDL video
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Error("No OpenGL 3.3 core context for the window: {}", SDL_GetError());
        return nullptr;  // the destructor closes the window and SDL video
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive sync where offered, else plain vsync; the frame limiter caps the rate either way.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    w->id_ = SDL_GetWindowID(w->window_);
    w->fullscreen_ = config.fullscreen;
    w->restoreSize_ = size;
    // Tells Screen the starting state, so the next ApplyDisplayMode finds no difference and leaves
    // the window alone.
    Screen::SetFullscreen(config.fullscreen);
    w->SyncScreenSize();
    w->ApplySleepSetting();
    // Desktop SDL starts text input by default, which pops IME windows up over the game.
    SDL_StopTextInput();
    Log::Info("Window {}x{} points, {}x{} pixels{}, on the '{}' video driver", w->windowSize().x, w->windowSize().y,
              w->drawableSize().x, w->drawableSize().y, w->fullscreen_ ? ", fullscreen" : "", SDL_GetCurrentVideoDriver());
    return w;
}

// Also runs for a window Create gave up on, hence the null checks. The context goes before the
// window it belongs to, and the quit pairs with the subsystem start in Create.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::ToggleFullscreen() {
    Screen::SetFullscreen(!fullscreen_);
    ApplyDisplayMode();
}

void SdlWindow::ApplyDisplayMode() {
    const bool want = Screen::fullscreen();
    if (want == fullscreen_) return;
    // Read before the switch, since afterwards SDL reports the fullscreen size. Only entering
    // fullscreen stores it: a 1280x720 window keeps 1280x720 in restoreSize_.
    const glm::ivec2 before = windowSize();
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Fullscreen could not be {}: {}", want ? "entered" : "left", SDL_GetError());
        Screen::SetFullscreen(fullscreen_);
        return;
    }
    if (want) restoreSize_ = before;
    fullscreen_ = want;
    SyncScreenSize();
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 SdlWindow::pixelsPerPoint() const {
    // The floor of 1 avoids dividing by zero for an empty window. With 1280x720 points and
    // 2560x1440 pixels the result is (2, 2).
    const glm::vec2 points = glm::max(glm::vec2(windowSize()), glm::vec2(1.0f));
    return glm::vec2(drawableSize()) / points;
}

void SdlWindow::SyncScreenSize() const {
    const glm::ivec2 px = drawableSize();
    // An empty drawable is skipped, so Screen keeps its last usable size.
    if (px.x > 0 && px.y > 0) Screen::SetSize(px.x, px.y);
}

void SdlWindow::ApplySleepSetting() {
    const int want = Screen::sleepTimeout();
    if (want == appliedSleep_) return;
    appliedSleep_ = want;
    want == Screen::NeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
