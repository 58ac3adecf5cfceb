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
    };

    // nullptr, with the reason logged, when SDL video or the GL context cannot start.
    static std::unique_ptr<SdlWindow> Create(const Config& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    glm::ivec2 windowSize() const;    // points: mouse coordinates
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
    int appliedSleep_ = 0x7fffffff;
};

}  // namespace engine
