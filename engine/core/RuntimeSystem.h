// A subsystem that the runtime drives at fixed points of every frame (physics, rendering,
// audio, input devices). Systems are owned by the Runtime and live as long as it does.
#pragma once

namespace engine {

class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    // Start of the frame, before queued main-thread work and component starts.
    virtual void BeginFrame() {}
    // One fixed step, after every component's FixedUpdate; contacts are delivered here.
    virtual void FixedStep(float /*dt*/) {}
    // After late updates: draw the frame.
    virtual void Render() {}
    // Very end of the frame, after destroys and scene loads.
    virtual void EndFrame() {}
    // The current scene's objects are gone and the next scene is about to be built.
    virtual void SceneUnloaded() {}
    // The application went to the background (true) or came back (false), before components hear.
    virtual void ApplicationPaused(bool /*paused*/) {}
};

}  // namespace engine
