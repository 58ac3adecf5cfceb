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
        // Draw every frame into the offscreen target and copy it to the window, instead of
        // straight into the window when nothing needs the target (screenshot runs keep it).
        bool alwaysOffscreen = false;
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
    bool RenderShadows(const View& v, const Light* sun, const FrameSetup& setup);
    void DrawScene(const View& v, const Light* sun, const RenderSettings& rs, bool shadows, bool soft);
    void SetFrameUniforms(const View& v, const Light* sun, const RenderSettings& rs, bool shadows, bool soft);
    void SetFrameUniforms(GlProgram& p, const View& v, const Light* sun, const RenderSettings& rs, bool shadows);
    // `shadowless`: batches that take no shadow are drawn by the program without shadow taps.
    void DrawBatches(const std::vector<DrawBatch>& batches, bool shadowless = false);
    void Present(int width, int height, bool direct);
    GLuint FinalFramebuffer() const;

    Options options_;
    bool ready_ = false;
    bool canPresent_ = false;
    std::string driverName_;
    GlProgram litPrograms_[3];  // no shadows, hard, soft
    GlProgram* lit_ = nullptr;   // this frame's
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
    std::vector<GlProgram*> warmQueue_;
    std::size_t warmed_ = 0;
    int frame_ = 0;
    int glErrorsLogged_ = 0;
};

}  // namespace engine
