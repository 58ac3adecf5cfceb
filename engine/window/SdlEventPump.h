// SdlEventPump: hands SDL's events to the input devices and turns window events into the
// application notices game code expects. A desktop window has no phone-style background events:
// being minimised or hidden sends the background notice (SendApplicationPause true) and coming
// back sends the foreground notice; losing or regaining the focus while on screen (alt-tab)
// sends only the focus notice (SendApplicationFocus), once per change. Closing the window sends
// the quit notice and ends the loop.
#pragma once

#include "engine/window/GamepadDevice.h"
#include "engine/window/KeySources.h"
#include "engine/window/KeyboardDevice.h"
#include "engine/window/PointerDevice.h"

#include <SDL.h>

namespace engine {

class Runtime;
class SdlWindow;

class SdlEventPump {
public:
    // `window` may be null (tests feed events by hand).
    SdlEventPump(Runtime& rt, SdlWindow* window);

    // Drains SDL's queue. From the second poll on (the first picture is out by then) the pads
    // are open too.
    void Poll();
    // Opens SDL's controller support now if it is not yet (a virtual pad plugged in by a script).
    void OpenGamepads();
    void Handle(const SDL_Event& e);
    // Sends the quit notice (once) and ends the loop.
    void Quit();

    bool quit() const { return quit_; }
    bool inBackground() const { return background_; }
    bool focused() const { return focused_; }
    KeyboardDevice& keyboard() { return keyboard_; }
    PointerDevice& pointer() { return pointer_; }
    GamepadDevice& gamepad() { return gamepad_; }

private:
    void HandleWindow(const SDL_WindowEvent& w);
    void UpdateBackground();
    void SetFocus(bool focused);
    void ReleaseInput();
    void SyncSizes();

    Runtime& rt_;
    SdlWindow* window_;
    KeySources keys_;
    KeyboardDevice keyboard_{keys_};
    PointerDevice pointer_;
    GamepadDevice gamepad_{keys_};
    bool focused_ = true;  // a window starts in front; only events say otherwise
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool quit_ = false;
    bool gamepadsPending_ = false;
    bool polled_ = false;
};

}  // namespace engine
