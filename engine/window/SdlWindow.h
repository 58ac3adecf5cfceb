// SdlWindow: the game's desktop window with its OpenGL 3.3 core context: resizable, HiDPI aware
// (the drawable may have more pixels than the window has points), borderless fullscreen on
// demand. engine::Screen follows the drawable size, in pixels, which is what the renderer and
// the UI lay out in.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    struct Config {
        std::string title = "Starlap";
        int width = 1280;
        int height = 720;
        bool offscreen = false;  // SDL's offscreen driver: a real GL context and no display
        bool fullscreen = false;
        bool fitDisplay = false;  // shrink the size to the display's usable area (a remembered size)
    };

    // nullptr, with the reason logged, when SDL video or the GL context cannot start.
    static std::unique_ptr<SdlWindow> Create(const Config& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // F11: asks engine::Screen for the other state and applies it at once.
    void ToggleFullscreen();
    // Enters or leaves fullscreen when engine::Screen asks for the other state than the window's;
    // a switch SDL refuses is logged and Screen is set back to what the window kept.
    void ApplyDisplayMode();
    bool fullscreen() const { return fullscreen_; }
    glm::ivec2 windowSize() const;    // points: mouse coordinates
    // The size in points the window has when not fullscreen (while fullscreen, the size it goes
    // back to): what a run remembers for the next.
    glm::ivec2 windowedSize() const { return fullscreen_ ? restoreSize_ : windowSize(); }
    glm::ivec2 drawableSize() const;  // pixels: the frame
    // Pixels per point, to turn mouse coordinates into frame pixels.
    glm::vec2 pixelsPerPoint() const;
    // Copies the drawable size into engine::Screen.
    void SyncScreenSize() const;
    // Keeps the screen saver off while Screen::sleepTimeout() says NeverSleep.
    void ApplySleepSetting();
    void Swap();

    SDL_Window* handle() const { return window_; }
    unsigned id() const { return id_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned id_ = 0;
    bool fullscreen_ = false;
    glm::ivec2 restoreSize_{0};
    int appliedSleep_ = 0x7fffffff;
};

}  // namespace engine
