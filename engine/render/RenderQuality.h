// RenderQuality: what the player's quality setting (0 LOW, 1 MEDIUM, 2 HIGH) costs the renderer.
// One call, RenderQuality::Set(level), applies a level from the next frame drawn: the renderer
// reads Current() every frame, and particle systems scale their emission by it as they emit.
//
//            shadows              map     reach  particles  MSAA
//   LOW      off                  -       -      50 %       off
//   MEDIUM   hard                  768²   100 %  100 %      off
//   HIGH     the sun's own (soft) 2048²   130 %  100 %      off
//
// MSAA stays off at every level: on the software rasteriser it multiplies the whole frame's
// fill, and the flat low-poly look hides little aliasing. The default, kDefaultLevel, is the
// level that holds 60 frames a second on a two-core machine (bench/render_frame.cpp).
#pragma once

namespace engine {

struct RenderQuality {
    static constexpr int kLow = 0;
    static constexpr int kMedium = 1;
    static constexpr int kHigh = 2;
    static constexpr int kDefaultLevel = kMedium;

    int level = kDefaultLevel;
    bool shadows = true;
    bool softShadows = false;           // lets a sun that asks for soft shadows have them
    int shadowMapSize = 768;
    float shadowDistanceScale = 1.0f;   // times RenderSettings::shadowDistance
    float particleDensity = 1.0f;       // share of automatic emission (rates and bursts)
    int msaaSamples = 0;

    // The settings of a level; levels outside 0..2 are clamped to the nearest.
    static RenderQuality ForLevel(int level);
    // Applies a level at once (from the next frame); returns the level used after clamping.
    static int Set(int level);
    static const RenderQuality& Current();
    // Back to kDefaultLevel (tests, so one case cannot leave the next at another level).
    static void Reset();
};

}  // namespace engine
