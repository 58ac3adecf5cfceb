// GlRenderer: the OpenGL 3.3 core renderer, a runtime system whose Render() draws the frame
// from the main camera: sun shadows, lit opaque meshes, the sky, see-through meshes, particles,
// then the UI draw list. With a window and no multisampling the frame goes straight into the
// window; otherwise it is drawn into an offscreen target and copied there. A capture of a frame
// drawn straight to the window draws it again off screen. Needs a current GL context when
// installed; headless runs never install it.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InstanceBuffer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SkyPass.h"
#include "engine/render/UiRenderer.h"

#include <chrono>
#include <optional>
#include <vector>
#include <string>

namespace engine {

class Camera;
class Light;
struct RenderSettings;

class GlRenderer : public RuntimeSystem {
public:
    struct Options {
        // With followQuality (the default) shadows, their map and multisampling come from
        // RenderQuality::Current() every frame; otherwise from the two fields below.
        bool followQuality = true;
        int shadowMapSize = 1024;  // 0 turns shadows off; 1024 gives about 4 cm texels over the default reach
        int msaaSamples = 0;       // multisampling of the frame; costly on software rasterisers
        bool drawUi = true;
        bool instancing = true;    // repeated sub-meshes with one material drawn as one call
        bool filteredShadows = true;  // shadow edges filtered (PCF); off: the nearest texel (for comparisons)
        // Large shadowed batches take the shadow lookup only where the map reaches on screen;
        // off: every pixel of them does (the same picture, for comparisons).
        bool splitAtShadowReach = true;
        // Draw every frame into the offscreen target and copy it to the window, instead of
        // straight into the window when nothing needs the target (screenshot runs keep it).
        bool alwaysOffscreen = false;
        // Wait for the rasteriser after each pass and time it into stats().passMs (benchmarks:
        // the frame loses the overlap between passes, so it runs slower).
        bool timePasses = false;
    };

    // Adds the renderer to `rt`; nullptr, after an error line, when no GL 3.3 context is current
    // or the shaders do not build.
    static GlRenderer* Install(Runtime& rt, const Options& options);
    static GlRenderer* Install(Runtime& rt) { return Install(rt, Options{}); }

    explicit GlRenderer(const Options& options);
    ~GlRenderer() override;

    bool ready() const { return ready_; }
    void Render() override;
    // Frees GPU objects; call while the context is still current. Render() does nothing after.
    void Shutdown();

    // The last finished frame.
    std::optional<PixelImage> CaptureFrame();
    bool SaveScreenshot(const std::string& path);

    const RenderStats& stats() const { return stats_; }
    // Compiles every program not built yet (they are otherwise built on first use, and warmed
    // one a frame): for benchmarks and tools that want no compile inside a measured frame.
    void WarmAll();
    const Options& options() const { return options_; }
    void SetOptions(const Options& options) { options_ = options; }
    const std::string& driverName() const { return driverName_; }
    GlyphCache* glyphs() { return ui_.glyphs(); }

private:
    struct View {
        glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
        glm::vec3 position{0.0f}, forward{0, 0, -1}, right{1, 0, 0}, up{0, 1, 0};
    };
    // This frame's choices, from the quality level or the options.
    struct FrameSetup {
        int shadowMapSize = 0;
        int samples = 0;
        bool softShadows = false;
        float shadowDistance = 0.0f;
        bool direct = false;  // straight into the window's frame buffer
    };
    bool Init();
    void WarmOne();
    FrameSetup Setup(bool allowDirect) const;
    void DrawFrame(const FrameSetup& setup);
    View MakeView(const Camera& cam) const;
    // Works out what the frame draws (and the sun's box when it casts shadows); true when the
    // shadow map is to be drawn.
    bool BuildQueue(const View& v, const Light* sun, const FrameSetup& setup);
    void RenderShadows();
    void DrawScene(const View& v, const Light* sun, const RenderSettings& rs, bool shadows, bool soft);
    // With Options::timePasses, waits for the rasteriser and books the time since the last
    // mark to `pass`.
    void EndPass(RenderPass pass);
    void SetFrameUniforms(GlProgram& p, const View& v, const Light* sun, const RenderSettings& rs, bool shadows);
    void DrawBatches(const std::vector<DrawBatch>& batches);
    // A shadowed batch that reaches well beyond the shadow map on screen is drawn in parts under
    // the scissor: with the lookup where the map can shade it, without it elsewhere (exactly the
    // same colours). False when the batch is better drawn whole, as usual.
    bool DrawSplitAtShadowReach(const DrawBatch& b);
    void SetMaterialUniforms(const Material& m);
    void UseLit(GlProgram* p);
    void Present(int width, int height, bool direct);
    GLuint FinalFramebuffer() const;

    Options options_;
    bool ready_ = false;
    bool canPresent_ = false;
    std::string driverName_;
    GlProgram litPrograms_[3];  // no shadow lookup, one filtered lookup, four (soft)
    GlProgram* litShadowed_ = nullptr;  // this frame's, for batches that take shadows
    GlProgram litOutside_;              // the shadowed lighting where the map cannot reach: no lookup
    const View* sceneView_ = nullptr;   // while DrawScene draws
    GlProgram* lit_ = nullptr;          // in use
    const Material* litMaterial_ = nullptr;  // whose uniforms lit_ holds
    GlProgram depth_;
    GlMeshCache meshes_;
    InstanceBuffer instances_;
    RenderTarget target_;
    RenderTarget resolve_;
    ShadowMap shadow_;
    SkyPass sky_;
    ParticleRenderer particles_;
    UiRenderer ui_;
    std::vector<UiDrawItem> uiItems_;
    RenderQueue queue_;
    RenderStats stats_;
    std::vector<ParticleSystem*> particleSystems_;
    bool windowHasDepth_ = false;
    bool lastFrameDirect_ = false;
    bool capturing_ = false;
    GLsync inFlight_ = nullptr;  // the last frame's fence
    std::chrono::steady_clock::time_point passStart_{};
    std::vector<GlProgram*> warmQueue_;
    std::size_t warmed_ = 0;
    int frame_ = 0;
    int glErrorsLogged_ = 0;
};

}  // namespace engine
