#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/GlTiming.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowReach.h"
#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {
constexpr int kSweepEveryFrames = 120;
constexpr int kInstanceUnit = 3;  // texture unit of the per-instance data (2 is the shadow map)
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

GlRenderer* GlRenderer::Install(Runtime& rt, const Options& options) {
    // A second call returns the renderer already installed and ignores the new options.
    if (rt.GetSystem<GlRenderer>()) return rt.GetSystem<GlRenderer>();
    // epoxy reports major * 10 + minor, so 33 stands for 3.3; the second test turns away OpenGL ES
    // contexts.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
        Log::Error("The renderer needs a current OpenGL 3.3 core context (found version {}); nothing will be drawn",
                   epoxy_gl_version());
        return nullptr;
    }
    auto& r = rt.AddSystem<GlRenderer>(options);
    return r.ready() ? &r : nullptr;
}

GlRenderer::GlRenderer(const Options& options) : options_(options) {
    if (epoxy_gl_version() >= 33) ready_ = Init();
}

GlRenderer::~GlRenderer() {
    // Without a current context the GPU objects went with it; touching GL now would be wrong.
    if (ready_ && epoxy_gl_version() != 0) Shutdown();
}

bool GlRenderer::Init() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    driverName_ = std::string(name ? name : "?") + " / " + (version ? version : "?");
    // Programs are compiled when first drawn with, so the first frame (a loading screen) waits
    // only for its own few; the rest are warmed one a frame after it (see Render).
    auto instances = [](GlProgram& p) { p.Set("uInstances", kInstanceUnit); };
    litPrograms_[0].Define("lit", ShaderSources::kLitVertex, ShaderSources::kLitFragment, "#define SHADOW_TAPS 0\n", instances);
    litPrograms_[1].Define("lit, filtered shadows", ShaderSources::kLitVertex, ShaderSources::kLitFragment, "#define SHADOW_TAPS 1\n", instances);
    litPrograms_[2].Define("lit, soft shadows", ShaderSources::kLitVertex, ShaderSources::kLitFragment, "#define SHADOW_TAPS 4\n", instances);
    litOutside_.Define("lit, beyond the shadow map", ShaderSources::kLitVertex, ShaderSources::kLitFragment,
                       "#define SHADOW_TAPS 1\n#define SHADOW_OUTSIDE 1\n", instances);
    depth_.Define("shadow", ShaderSources::kShadowVertex, ShaderSources::kShadowFragment, "", instances);
    if (!sky_.Init() || !particles_.Init() || !ui_.Init()) {
        Log::Error("The renderer could not set up its passes on {}; nothing will be drawn", driverName_);
        return false;
    }
    warmQueue_ = {&ui_.program(0, false), &ui_.program(2, false), &litPrograms_[1], &litPrograms_[0], &depth_, &sky_.program(), &sky_.sunProgram(),
                  &particles_.program(), &ui_.program(1, false), &ui_.program(0, true), &ui_.program(1, true), &ui_.program(2, true), &litPrograms_[2]};
    warmQueue_.insert(warmQueue_.begin() + 5, &litOutside_);  // with the level's other lit programs
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    canPresent_ = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (canPresent_) {
        GLint depthBits = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        windowHasDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;
    }
    Log::Info("Renderer on {}{}", driverName_,
              !canPresent_ ? " (no window surface: drawing off screen only)" : windowHasDepth_ ? "" : " (window without depth: drawing off screen)");
    return true;
}

void GlRenderer::Shutdown() {
    if (!ready_) return;
    if (inFlight_) glDeleteSync(inFlight_);
    inFlight_ = nullptr;
    for (GlProgram& p : litPrograms_) p.Release();
    litOutside_.Release();
    depth_.Release();
    meshes_.Release();
    instances_.Release();
    target_.Release();
    resolve_.Release();
    shadow_.Release();
    sky_.Release();
    particles_.Release();
    ui_.Release();
    ready_ = false;
}

GlRenderer::View GlRenderer::MakeView(const Camera& cam) const {
    View v;
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix();
    // Matrices apply right to left: world to camera first, then camera to clip space.
    v.viewProj = v.proj * v.view;
    const Transform& t = cam.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    return v;
}

// After each frame one program not drawn with yet is compiled, so a level that follows a
// loading screen finds them ready.
void GlRenderer::WarmOne() {
    while (warmed_ < warmQueue_.size()) {
        if (warmQueue_[warmed_++]->Warm()) return;
    }
}

void GlRenderer::WarmAll() {
    while (warmed_ < warmQueue_.size()) warmQueue_[warmed_++]->Warm();
}

GlRenderer::FrameSetup GlRenderer::Setup(bool allowDirect) const {
    FrameSetup f;
    const RenderSettings& rs = RenderSettings::Current();
    if (options_.followQuality) {
        const RenderQuality& q = RenderQuality::Current();
        f.shadowMapSize = q.shadows ? q.shadowMapSize : 0;
        f.samples = q.msaaSamples;
        f.softShadows = q.softShadows;
        f.shadowDistance = rs.shadowDistance * q.shadowDistanceScale;
    } else {
        f.shadowMapSize = options_.shadowMapSize;
        f.samples = options_.msaaSamples;
        f.softShadows = true;
        f.shadowDistance = rs.shadowDistance;
    }
    f.samples = std::max(0, f.samples);
    f.direct = allowDirect && canPresent_ && windowHasDepth_ && f.samples == 0 && !options_.alwaysOffscreen;
    return f;
}

void GlRenderer::Render() {
    if (!ready_) return;
    const auto t0 = std::chrono::steady_clock::now();
    GlTiming::Reset();
    stats_ = {};
    const FrameSetup setup = Setup(true);
    // At most one frame in flight: the rasteriser finishes the last frame while the game
    // updates this one, but frames never pile up (memory, and input lag).
    if (inFlight_) {
        GlTiming::Scope t;
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(inFlight_);
        inFlight_ = nullptr;
    }
    DrawFrame(setup);
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    {
        // Hands the frame to the rasteriser now, while the game moves on: not every swap does
        // (the offscreen window's does not), and otherwise it would wait for the next frame.
        GlTiming::Scope t;
        glFlush();
    }
    lastFrameDirect_ = setup.direct;
    if (frame_ > 0) WarmOne();  // the first frame goes out as soon as it is drawn
    if (++frame_ % kSweepEveryFrames == 0) meshes_.Sweep();
    for (GLenum e = glGetError(); e != GL_NO_ERROR && glErrorsLogged_ < 5; e = glGetError()) {
        Log::Error("OpenGL error 0x{:x} while drawing frame {}", e, frame_);
        ++glErrorsLogged_;
    }
    stats_.driverMs = GlTiming::Seconds() * 1000.0;
    stats_.cpuMs = MsSince(t0);
}

void GlRenderer::DrawFrame(const FrameSetup& setup) {
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    if (!setup.direct) {
        if (!target_.Ensure(w, h, setup.samples) || (setup.samples > 0 && !resolve_.Ensure(w, h, 0))) return;
    }

    const Camera* cam = Camera::main();
    const RenderSettings& rs = RenderSettings::Current();
    const Light* sun = Light::Sun();
    passStart_ = std::chrono::steady_clock::now();
    if (options_.drawUi) {
        BuildUiDrawList(w, h, uiItems_);  // refills last frame's list, its strings reused
    } else {
        uiItems_.clear();
    }
    // A UI backdrop over the whole screen hides the scene: the frame starts from its colour.
    const int cover = ui_.CoveringItem(uiItems_, w, h);
    std::optional<View> view;
    if (cam && cover < 0) view = MakeView(*cam);
    const bool shadows = view && BuildQueue(*view, sun, setup);
    EndPass(RenderPass::Queue);
    if (shadows) RenderShadows();
    EndPass(RenderPass::Shadows);

    {
        // Leaving the shadow map hands it to the rasteriser, which finishes it before the
        // first draw that samples it.
        GlTiming::Scope t;
        glBindFramebuffer(GL_FRAMEBUFFER, setup.direct ? 0 : target_.framebuffer());
    }
    glViewport(0, 0, w, h);
    // Under a sky the clear colour is what the sky shows where its dome does not reach.
    const glm::vec4 clear = cover >= 0 ? uiItems_[static_cast<std::size_t>(cover)].color
                            : !cam     ? glm::vec4(rs.fog ? rs.fogColor : rs.skyHorizonColor, 1.0f)
                            : cam->clearFlags == Camera::ClearFlags::SolidColor ? cam->backgroundColor
                                                                                : glm::vec4(SkyPass::BelowColor(rs), 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    {
        // With the stencil too, should the window's frame buffer have one (nothing uses it): the
        // software rasteriser clears a depth next to a stencil by reading and masking every
        // pixel in turn, a tenth of a 1080p frame's processor time; cleared together, or with no
        // stencil there (the offscreen target), it is a plain fill.
        GlTiming::Scope t;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (view) DrawScene(*view, sun, rs, shadows, setup.softShadows);
    stats_.uiDrawCalls = ui_.Draw(uiItems_, w, h, static_cast<std::size_t>(cover + 1));
    stats_.drawCalls += stats_.uiDrawCalls;
    Present(w, h, setup.direct);
    EndPass(RenderPass::Ui);
}

void GlRenderer::EndPass(RenderPass pass) {
    if (!options_.timePasses) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    stats_.passMs[static_cast<int>(pass)] += std::chrono::duration<double, std::milli>(now - passStart_).count();
    passStart_ = now;
}

bool GlRenderer::BuildQueue(const View& v, const Light* sun, const FrameSetup& setup) {
    const bool wanted = sun && sun->shadows != Light::Shadows::None && setup.shadowMapSize > 0;
    shadow_.SetFiltered(options_.filteredShadows);
    if (wanted && shadow_.Ensure(setup.shadowMapSize)) {
        shadow_.Fit(v.position, v.forward, sun->direction(), setup.shadowDistance);
    }
    const bool on = wanted && shadow_.size() > 0;
    queue_.Build(v.viewProj, v.position, on ? &shadow_.lightViewProj() : nullptr);
    queue_.BuildBatches(options_.instancing);
    instances_.Upload(queue_.instanceData());
    instances_.Bind(kInstanceUnit);
    stats_.renderersCulled = queue_.culledRenderers();
    stats_.shadowCasters = static_cast<int>(queue_.casters().size());
    return on;
}

void GlRenderer::RenderShadows() {
    shadow_.BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // both faces: thin and open models still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", shadow_.lightViewProj());
    const Mesh* lastMesh = nullptr;
    for (const DrawBatch& b : queue_.casterBatches()) {
        if (b.mesh->get() != lastMesh) {
            lastMesh = b.mesh->get();
            glBindVertexArray(meshes_.Get(*b.mesh).vao);
        }
        depth_.Set("uFirstInstance", b.firstInstance);
        GlTiming::Scope t;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.subMesh.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.subMesh.firstIndex) * sizeof(std::uint32_t)),
                                b.count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(b.subMesh.indexCount / 3) * b.count;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::SetFrameUniforms(GlProgram& p, const View& v, const Light* sun, const RenderSettings& rs, bool shadows) {
    p.Use();
    p.Set("uViewProj", v.viewProj);
    p.Set("uCameraPos", v.position);
    const glm::vec3 lightDir = sun ? glm::normalize(sun->direction()) : glm::vec3(0, -1, 0);
    p.Set("uLightDir", lightDir);
    p.Set("uLightColor", sun ? sun->color * sun->intensity : glm::vec3(0.0f));
    p.Set("uShadowStrength", sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    p.Set("uSkyColor", rs.skyTopColor);
    p.Set("uGroundColor", rs.groundColor);
    p.Set("uAmbient", rs.ambientIntensity);
    p.Set("uFogColor", rs.fogColor);
    // Fog as (start, 1 / length); off is a start no pixel reaches.
    const bool fog = rs.fog && rs.fogEnd > rs.fogStart;
    p.Set("uFogScale", fog ? glm::vec2(rs.fogStart, 1.0f / (rs.fogEnd - rs.fogStart)) : glm::vec2(1e30f, 0.0f));
    // Clip space of the sun to 0..1 texture coordinates and depth.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    p.Set("uShadowMat", shadows ? bias * shadow_.lightViewProj() : glm::mat4(1.0f));
    p.Set("uShadowTexel", shadows ? 1.0f / static_cast<float>(shadow_.size()) : 0.0f);
    p.Set("uShadowMap", 2);
}

void GlRenderer::UseLit(GlProgram* p) {
    if (p == lit_) return;
    lit_ = p;
    litMaterial_ = nullptr;  // its uniforms are the program's own
    lit_->Use();
}

// Batches inside the sun's box that take shadows draw with this frame's shadow program; the
// rest with the one that has no lookup, which is most of the scenery and far cheaper per pixel.
void GlRenderer::DrawBatches(const std::vector<DrawBatch>& batches) {
    const Mesh* lastMesh = nullptr;
    const Material* lastState = nullptr;  // whose fixed-function state is set
    for (const DrawBatch& b : batches) {
        UseLit(b.shadowed && litShadowed_ ? litShadowed_ : &litPrograms_[0]);
        const Material& m = *b.material;
        SetMaterialUniforms(m);
        if (&m != lastState) {
            lastState = &m;
            m.doubleSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
            if (m.isTransparent()) {
                m.blend == BlendMode::Additive ? glBlendFunc(GL_SRC_ALPHA, GL_ONE)
                                               : glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (b.mesh->get() != lastMesh) {
            lastMesh = b.mesh->get();
            glBindVertexArray(meshes_.Get(*b.mesh).vao);
        }
        if (b.shadowed && lit_ == litShadowed_ && DrawSplitAtShadowReach(b)) continue;
        lit_->Set("uFirstInstance", b.firstInstance);
        GlTiming::Scope t;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.subMesh.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.subMesh.firstIndex) * sizeof(std::uint32_t)),
                                b.count);
        ++stats_.drawCalls;
        stats_.renderersDrawn += b.count;
        stats_.triangles += static_cast<long long>(b.subMesh.indexCount / 3) * b.count;
    }
    glBindVertexArray(0);
}

void GlRenderer::SetMaterialUniforms(const Material& m) {
    if (&m == litMaterial_) return;
    litMaterial_ = &m;
    lit_->Set("uColor", m.color());
    lit_->Set("uEmission", glm::vec3(m.GetColor("_EmissionColor", glm::vec4(0.0f))));
    lit_->Set("uGloss", std::clamp(m.GetFloat("_Glossiness", 0.15f), 0.0f, 1.0f));
    lit_->Set("uUnlit", m.unlit ? 1 : 0);
    lit_->Set("uTwoSided", m.doubleSided ? 1 : 0);
}

// The sea is one plane under the whole level and a stretch of road a 30 m batch: both take
// shadows because they touch the sun's box, yet most of their pixels lie far beyond it, where
// the lookup (half the cost of a shadowed pixel on the software rasteriser) reads the lit border.
// The scissor keeps the geometry as it is, so each pixel is drawn once, with the same depth and
// colour as a whole draw gives it.
bool GlRenderer::DrawSplitAtShadowReach(const DrawBatch& b) {
    if (!options_.splitAtShadowReach || !sceneView_ || b.count != 1 || !litOutside_.valid()) return false;
    const auto& data = queue_.instanceData();
    const std::size_t at = static_cast<std::size_t>(b.firstInstance) * RenderQueue::kInstanceTexels;
    const glm::mat4 model(data[at], data[at + 1], data[at + 2], data[at + 3]);
    const Bounds box = (*b.mesh)->bounds().Transformed(model);
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    const auto whole = ShadowReach::ScreenRect(box, sceneView_->viewProj, w, h);
    if (!whole || whole->empty()) return false;
    // Two texels past the map's edge: the filter (and the soft shadows' spread) reach no further.
    const float limit = 1.0f + 4.0f / static_cast<float>(std::max(shadow_.size(), 1));
    const PixelRect reach = ShadowReach::ScreenRect(box, sceneView_->viewProj, w, h, &shadow_.lightViewProj(), limit)
                                .value_or(PixelRect{})
                                .Intersect(*whole);
    // Each part draws the batch again; below a thirty-second of the screen the saving is lost.
    if (whole->area() - reach.area() < static_cast<long long>(w) * h / 32) return false;
    const PixelRect outside[4] = {{whole->x0, whole->y0, whole->x1, reach.empty() ? whole->y1 : reach.y0},
                                  {whole->x0, reach.empty() ? whole->y1 : reach.y1, whole->x1, whole->y1},
                                  {whole->x0, reach.y0, reach.x0, reach.y1},
                                  {reach.x1, reach.y0, whole->x1, reach.y1}};
    glEnable(GL_SCISSOR_TEST);
    auto draw = [&](const PixelRect& r) {
        if (r.empty()) return;
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        lit_->Set("uFirstInstance", b.firstInstance);
        GlTiming::Scope t;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.subMesh.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.subMesh.firstIndex) * sizeof(std::uint32_t)),
                                b.count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(b.subMesh.indexCount / 3) * b.count;
    };
    draw(reach);
    UseLit(&litOutside_);
    SetMaterialUniforms(*b.material);
    for (const PixelRect& r : outside) draw(r);
    glDisable(GL_SCISSOR_TEST);
    stats_.renderersDrawn += b.count;
    return true;
}

void GlRenderer::DrawScene(const View& v, const Light* sun, const RenderSettings& rs, bool shadows, bool soft) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    litShadowed_ = !shadows ? nullptr : &litPrograms_[soft && sun->shadows == Light::Shadows::Soft ? 2 : 1];
    SetFrameUniforms(litPrograms_[0], v, sun, rs, shadows);
    if (litShadowed_) SetFrameUniforms(*litShadowed_, v, sun, rs, shadows);
    if (litShadowed_) SetFrameUniforms(litOutside_, v, sun, rs, shadows);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    lit_ = nullptr;
    sceneView_ = &v;
    DrawBatches(queue_.opaqueBatches());
    sceneView_ = nullptr;
    EndPass(RenderPass::Opaque);

    const Camera* cam = Camera::main();
    if (cam && cam->clearFlags == Camera::ClearFlags::Skybox) {
        const glm::vec3 sunDir = sun ? -glm::normalize(sun->direction()) : glm::vec3(0, 1, 0);
        stats_.drawCalls += sky_.Draw(v.view, v.proj, rs, sunDir, sun ? sun->color * sun->intensity : glm::vec3(0.0f));
    }
    EndPass(RenderPass::SeaAndSky);
    if (!queue_.transparent().empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        lit_ = nullptr;  // the sky's program took over
        DrawBatches(queue_.transparentBatches());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    ComponentRegistry<ParticleSystem>::Collect(particleSystems_);
    ParticleView pv{v.viewProj, v.right, v.up, v.position, rs.fog ? glm::vec2(rs.fogStart, rs.fogEnd) : glm::vec2(0.0f)};
    stats_.drawCalls += particles_.Draw(particleSystems_, pv);
    stats_.particles = particles_.lastParticleCount();
    EndPass(RenderPass::Effects);
}

// Asks target_ and not options_, so the answer fits the last drawn frame even if SetOptions() has
// since changed the sample count.
GLuint GlRenderer::FinalFramebuffer() const { return target_.samples() > 0 ? resolve_.framebuffer() : target_.framebuffer(); }

void GlRenderer::Present(int width, int height, bool direct) {
    GlTiming::Scope t;
    if (direct) return;  // already in the window
    if (target_.samples() > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.framebuffer());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (canPresent_ && !capturing_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, FinalFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::optional<PixelImage> GlRenderer::CaptureFrame() {
    if (ready_ && lastFrameDirect_) {
        // The window's buffer may already be swapped away: draw the same frame again off screen
        // (drawing changes no scene state), leaving the window as it is.
        const RenderStats kept = stats_;
        capturing_ = true;
        DrawFrame(Setup(false));
        capturing_ = false;
        stats_ = kept;
    }
    if (!ready_ || target_.width() == 0) {
        Log::Error("No frame to capture: the renderer has not drawn one");
        return std::nullopt;
    }
    PixelImage img;
    img.width = target_.width();
    img.height = target_.height();
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FinalFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images run top to bottom.
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height / 2; ++y) {
        std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(img.height - 1 - y) * row));
    }
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
    return img;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    auto img = CaptureFrame();
    if (!img || !img->SavePng(path)) return false;
    Log::Info("Screenshot written to {}", path);
    return true;
}

}  // namespace engine
