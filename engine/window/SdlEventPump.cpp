#include "engine/window/SdlEventPump.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/window/SdlWindow.h"

namespace engine {

SdlEventPump::SdlEventPump(Runtime& rt, SdlWindow* window) : rt_(rt), window_(window) {
    if (window_) {
        gamepadsPending_ = true;
        SyncSizes();
    }
}

// SDL's controller support scans the input devices and loads its mappings: the first picture
// does not wait for that, and pads already plugged in arrive as added devices a frame later.
void SdlEventPump::OpenGamepads() {
    if (!gamepadsPending_) return;
    gamepadsPending_ = false;
    gamepad_.Open();
}

void SdlEventPump::Poll() {
    if (polled_) OpenGamepads();
    polled_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        Quit();
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        HandleWindow(e.window);
        return;
    }
    if (keyboard_.Handle(e)) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11 && window_) window_->ToggleFullscreen();
        return;
    }
    if (pointer_.Handle(e)) return;
    gamepad_.Handle(e);
}

void SdlEventPump::HandleWindow(const SDL_WindowEvent& w) {
    if (window_ && w.windowID != window_->id()) return;
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); return;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: SyncSizes(); return;
        case SDL_WINDOWEVENT_CLOSE: Quit(); return;
        default: return;
    }
    UpdateBackground();
}

// Key-ups and finger lifts that happen elsewhere never reach us: let go of everything.
void SdlEventPump::ReleaseInput() {
    keyboard_.ReleaseAll();
    gamepad_.ReleaseAll();
    pointer_.CancelAll();
}

void SdlEventPump::SetFocus(bool focused) {
    if (focused == focused_ || quit_) return;
    focused_ = focused;
    if (!focused) ReleaseInput();
    Log::Info("Application {} the focus", focused ? "gets back" : "loses");
    rt_.SendApplicationFocus(focused);
}

// Only a window that is off the screen (minimised or hidden) is in the background; a window
// that merely lost the focus is still in front of the player, like a phone app under a
// notification shade.
void SdlEventPump::UpdateBackground() {
    const bool now = minimized_ || hidden_;
    if (now == background_ || quit_) return;
    background_ = now;
    if (now) ReleaseInput();
    Log::Info("Application {}", now ? "goes to the background" : "comes back to the foreground");
    rt_.SendApplicationPause(now);
}

void SdlEventPump::Quit() {
    if (quit_) return;
    quit_ = true;
    Log::Info("Application quits");
    rt_.SendApplicationQuit();
}

void SdlEventPump::SyncSizes() {
    if (!window_) return;
    window_->SyncScreenSize();
    pointer_.SetScale(window_->pixelsPerPoint(), window_->drawableSize());
}

}  // namespace engine
