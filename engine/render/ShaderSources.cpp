#include "engine/render/ShaderSources.h"

namespace engine {

// Lighting is worked out per vertex: the low-poly meshes have one normal per face, so the sun's
// diffuse light is exact there and the software rasteriser's per-pixel work stays small. Only
// the shadow lookup and the fog, which vary across a face, are left to the fragments.
//
// Each draw is a run of instances: their model and normal matrices (and whether they take
// shadows) sit in one buffer texture filled once a frame, kInstanceTexels texels per instance,
// starting at uFirstInstance; a prop repeated fifty times is one draw.
const char* const ShaderSources::kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform samplerBuffer uInstances;
uniform int uFirstInstance;
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uUnlit;
uniform int uTwoSided;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec2 uFogScale;    // start, 1 / (end - start); a far start turns fog off
out vec3 vShadowed;        // the colour in full shadow: ambient, emission, the sun's share a shadow leaves
#if SHADOW_TAPS
out vec3 vSunlit;          // what the sun adds where no shadow falls
out vec3 vShadowPos;       // 0..1 shadow-map coordinates and the biased depth (the sun's view is orthographic)
#endif
out float vFog;            // unclamped fog amount: linear in view depth, so exact when interpolated
void main() {
    int at = (uFirstInstance + gl_InstanceID) * 7;
    mat4 model = mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1), texelFetch(uInstances, at + 2),
                      texelFetch(uInstances, at + 3));
    vec4 n0 = texelFetch(uInstances, at + 4);
    mat3 normalMat = mat3(n0.xyz, texelFetch(uInstances, at + 5).xyz, texelFetch(uInstances, at + 6).xyz);
    vec4 wp = model * vec4(aPos, 1.0);
    vec3 n = normalize(normalMat * aNormal);
    vec3 base = uColor.rgb;
    vec3 l = -uLightDir;
    float ndl = uTwoSided != 0 ? abs(dot(n, l)) : max(dot(n, l), 0.0);
    vec3 unshadowed, shadowable;
    if (uUnlit != 0) {
        unshadowed = base + uEmission;
        shadowable = vec3(0.0);
    } else {
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
        vec3 h = normalize(l + normalize(uCameraPos - wp.xyz));
        float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * ndl;
        unshadowed = base * ambient + uEmission;
        shadowable = uLightColor * (base * ndl + spec);
    }
#if SHADOW_TAPS
    // A shadow takes away uShadowStrength of the sun's light, on renderers that take shadows
    // (n0.w); faces turned from the sun have no sun light for a shadow to take.
    float strength = uShadowStrength * n0.w;
    vShadowed = unshadowed + shadowable * (1.0 - strength);
    vSunlit = shadowable * strength;
    vShadowPos = (uShadowMat * wp).xyz;
    // Grazing faces compare against a deeper bias (acne); the bias is linear in ndl, so it can
    // be interpolated with the depth.
    vShadowPos.z -= uShadowTexel * (0.6 + 1.5 * (1.0 - ndl));
#else
    vShadowed = unshadowed + shadowable;  // lit in full: no shadow is looked up
#endif
    gl_Position = uViewProj * wp;
    vFog = (gl_Position.w - uFogScale.x) * uFogScale.y;
}
)";

// Built once per shadow mode (SHADOW_TAPS 0, 1 or 4): the software rasteriser runs every branch
// of a shader for every pixel, so choices are made when compiling, not per pixel. What the
// pixels do is kept to the least: the lighting, the shadow's strength and the depth bias are
// worked out per vertex, and only the shadow lookup and the fog's clamp vary across a face.
// SHADOW_OUTSIDE (with SHADOW_TAPS) is the shadowed lighting where the map cannot reach: every
// lookup there would read the lit border, so it is left out, and the sum is the same to the bit.
const char* const ShaderSources::kLitFragment = R"(
in vec3 vShadowed;
#if SHADOW_TAPS
in vec3 vSunlit;
in vec3 vShadowPos;
#endif
in float vFog;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

// The sampler compares and filters: each lookup weighs the four nearest texels' verdicts by
// distance (percentage-closer filtering), so shadow edges are smooth rather than stepped, and
// on the software rasteriser it costs no more than one texel fetched and compared by hand.
// Outside the map the border reads as lit; depths beyond the box's far side are held at it.
#if SHADOW_TAPS
float Lit(vec2 uv, float z) {
    return texture(uShadowMap, vec3(uv, z));
}
#endif

#if SHADOW_TAPS
float ShadowFactor() {
#ifdef SHADOW_OUTSIDE
    return 1.0;
#else
    vec3 p = vec3(vShadowPos.xy, min(vShadowPos.z, 1.0));
#if SHADOW_TAPS == 1
    return Lit(p.xy, p.z);
#else
    float o = uShadowTexel * 0.75;
    return 0.25 * (Lit(p.xy + vec2(o, o), p.z) + Lit(p.xy + vec2(-o, o), p.z) + Lit(p.xy + vec2(o, -o), p.z) + Lit(p.xy + vec2(-o, -o), p.z));
#endif
#endif
}
#endif

void main() {
#if SHADOW_TAPS
    vec3 color = vShadowed + vSunlit * ShadowFactor();
#else
    vec3 color = vShadowed;
#endif
    fragColor = vec4(mix(color, uFogColor, clamp(vFog, 0.0, 1.0)), uColor.a);
}
)";

const char* const ShaderSources::kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform samplerBuffer uInstances;
uniform int uFirstInstance;
uniform mat4 uLightViewProj;
void main() {
    int at = (uFirstInstance + gl_InstanceID) * 7;
    mat4 model = mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1), texelFetch(uInstances, at + 2),
                      texelFetch(uInstances, at + 3));
    gl_Position = uLightViewProj * (model * vec4(aPos, 1.0));
}
)";

// The body is empty because the rasteriser writes depth by itself and no colour output is
// declared. Nothing is discarded either, so a caster blocks light with its whole triangles,
// whatever its material's alpha.
const char* const ShaderSources::kShadowFragment = R"(#version 330 core
void main() {}
)";

// A sky cap: directions from the camera (w = 0) around an axis, pushed to the far plane so it
// only fills what geometry left. Interpolated across a flat face, a direction points exactly
// along the pixel's view ray; its length is a little under one.
const char* const ShaderSources::kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aGrid;  // azimuth, and 0..1 from the rim to the axis
uniform mat4 uViewProjDir;
uniform mat3 uAxes;                  // the cap's frame: its axis is the second column
uniform float uRim;                  // angle from the axis to the rim, radians
out vec3 vDir;
void main() {
    float a = uRim * (1.0 - aGrid.y);
    vDir = uAxes * vec3(sin(a) * cos(aGrid.x), cos(a), sin(a) * sin(aGrid.x));
    gl_Position = (uViewProjDir * vec4(vDir, 0.0)).xyww;
}
)";

// SKY_SUN 0: the gradient, up to the zenith by the square root of the height and down to the
// ground six times faster (one of the two terms is always zero, so no choice is needed).
// SKY_SUN 1: the sun's disc and glow, added on top of it.
const char* const ShaderSources::kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;
void main() {
#if SKY_SUN
    vec3 dir = normalize(vDir);
    float d = max(dot(dir, uSunDir), 0.0);
    float glow = d * d;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;  // d^64
    fragColor = vec4(uSunColor * (smoothstep(0.9990, 0.9996, d) * 0.8 + glow * 0.25), 0.0);
#else
    float y = vDir.y;  // the cap's faces keep vDir within 0.15 % of unit length
    fragColor = vec4(uHorizonColor + (uTopColor - uHorizonColor) * sqrt(max(y, 0.0))
                                   + (uGroundColor - uHorizonColor) * clamp(-y * 6.0, 0.0, 1.0), 1.0);
#endif
}
)";

const char* const ShaderSources::kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
uniform vec2 uFogBounds;  // fog start and end distance
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCenter + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    float fade = 1.0;
    if (uFogBounds.y > uFogBounds.x) fade = 1.0 - clamp((length(aCenter - uCameraPos) - uFogBounds.x) / (uFogBounds.y - uFogBounds.x), 0.0, 1.0);
    vColor = vec4(aColor.rgb, aColor.a * fade);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Opacity is full out to r = 0.35, half at 0.675 and zero from 1, so the quad's corners, at about
// 1.41, are discarded and a round disc remains. The additive branch multiplies the colour by alpha
// itself and outputs alpha 1, so a blend that scales by source alpha does not apply the fade
// twice. The other branch leaves that multiplication to the blend state.
const char* const ShaderSources::kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
uniform int uAdditive;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = uAdditive != 0 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

const char* const ShaderSources::kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    vShape = aShape;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Built once per kind and fill (KIND 0 shape, 1 sprite texture, 2 text; FILL 0 or 1), because
// the software rasteriser would otherwise pay for every kind's code on every pixel. KIND 3 picks
// the kind per quad from vShape.x: one program for the first frames, whose draw-time machine
// code the software rasteriser generates once instead of once per variant. KIND 4 is the same
// without sprites, for a first frame that has none (a loading screen): the smaller the
// program, the sooner its machine code is ready. Clip rectangles are the scissor's (UiRenderer),
// so no variant pays for them per pixel. Shapes (vShape.x): 0 plain,
// 3 rounded rectangle, 4 circle. Fill (vFill): method 1 horizontal, 2 vertical, 3 radial;
// amount; origin; clockwise. Local coordinates run 0..1 across the rectangle from its top-left
// corner.
const char* const ShaderSources::kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
flat in vec4 vShape;
out vec4 fragColor;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
const float TAU = 6.28318530718;

#if FILL
bool Filled(vec2 p) {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (method == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method == 1) return origin == 0 ? p.x <= amount : p.x >= 1.0 - amount;
    if (method == 2) return origin == 0 ? (1.0 - p.y) <= amount : p.y <= amount;
    vec2 d = p - vec2(0.5);
    vec2 start = origin == 0 ? vec2(0.0, 1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, -1.0) : vec2(-1.0, 0.0);
    // With y growing downwards, a growing atan2 angle turns clockwise on screen.
    float a = atan(d.y, d.x) - atan(start.y, start.x);
    a = mod(a + 2.0 * TAU, TAU);
    if (vFill.w < 0.5) a = mod(TAU - a, TAU);
    return a <= amount * TAU;
}
#endif

float ShapeCoverage(vec2 p, vec4 shape) {
    vec2 size = shape.yz;
    // Rounded rectangle by its signed distance, in pixels.
    float radius = shape.w;
    vec2 q = abs((p - 0.5) * size) - (size * 0.5 - vec2(radius));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float rounded = clamp(0.5 - dist, 0.0, 1.0);
    // The ellipse inscribed in the rectangle, its edge softened over about one pixel.
    float e = length((p - 0.5) * 2.0);
    float circle = clamp((1.0 - e) * max(min(size.x, size.y), 1.0) * 0.5 + 0.5, 0.0, 1.0);
    float kind = shape.x;
    return kind < 2.0 ? 1.0 : kind < 3.5 ? rounded : circle;
}

void main() {
#if FILL
    if (!Filled(vLocal)) discard;
#endif
    vec4 c = vColor;
#if KIND == 1
    c *= texture(uSprite, vUv);
#elif KIND == 2
    c.a *= texture(uAtlas, vUv).r;
#elif KIND == 3
    if (abs(vShape.x - 2.0) < 0.5) c.a *= texture(uAtlas, vUv).r;
    else if (abs(vShape.x - 1.0) < 0.5) c *= texture(uSprite, vUv);
    else c.a *= ShapeCoverage(vLocal, vShape);
#elif KIND == 4
    if (abs(vShape.x - 2.0) < 0.5) c.a *= texture(uAtlas, vUv).r;
    else c.a *= ShapeCoverage(vLocal, vShape);
#else
    c.a *= ShapeCoverage(vLocal, vShape);
#endif
    // An empty pixel would change nothing, but blending it would still cost a read and a write.
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace engine
