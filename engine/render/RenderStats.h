// What the last frame cost: draw calls, triangles, what was drawn or skipped, and the frame's
// CPU time split into the driver's share and our own.
#pragma once

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int renderersDrawn = 0;  // sub-mesh draws in the main pass
    int renderersCulled = 0;
    int shadowCasters = 0;
    int particles = 0;
    int uiDrawCalls = 0;
    double cpuMs = 0.0;     // wall time of Render() on the calling thread
    double driverMs = 0.0;  // of which inside driver calls that do work
    double ownMs() const { return cpuMs - driverMs; }
};

}  // namespace engine
