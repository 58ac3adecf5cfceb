// What the last frame cost: draw calls, triangles, what was drawn or skipped, the frame's CPU
// time split into the driver's share and our own, and (when the renderer times its passes) the
// wall time of each pass with the rasteriser's work included.
#pragma once

namespace engine {

// The frame's passes, in the order they run.
enum class RenderPass { Queue, Shadows, Opaque, SeaAndSky, Effects, Ui, Count };
constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);
inline const char* RenderPassName(RenderPass pass) {
    constexpr const char* kNames[kRenderPassCount] = {"queue", "shadows", "opaque", "sea_sky", "effects", "ui"};
    const int i = static_cast<int>(pass);
    return i >= 0 && i < kRenderPassCount ? kNames[i] : "?";
}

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
    // With GlRenderer::Options::timePasses: each pass from its first call to the moment the
    // rasteriser finished it (the frame waits for each pass in turn, so these add up to more
    // than an untimed frame). Zero otherwise.
    double passMs[kRenderPassCount] = {};
    double pass(RenderPass p) const { return passMs[static_cast<int>(p)]; }
};

}  // namespace engine
