#include "engine/render/ShaderSources.h"

namespace engine {

const char* const ShaderSources::kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vShadowPos;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = uNormalMat * aNormal;
    vShadowPos = uShadowMat * wp;
    gl_Position = uViewProj * wp;
}
)";

const char* const ShaderSources::kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vShadowPos;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uUnlit;
uniform int uShadowed;     // this renderer receives shadows and the sun casts them
uniform int uShadowTaps;   // 1 = hard, 5 = soft
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // direction the light travels
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;    // start, end; end <= start turns fog off
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

float ShadowFactor(vec3 n, vec3 l) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = uShadowTexel * (0.6 + 1.5 * (1.0 - max(dot(n, l), 0.0)));
    float z = p.z - bias;
    float s = texture(uShadowMap, vec3(p.xy, z));
    if (uShadowTaps > 1) {
        float o = uShadowTexel * 1.2;
        s += texture(uShadowMap, vec3(p.xy + vec2( o,  o), z));
        s += texture(uShadowMap, vec3(p.xy + vec2(-o,  o), z));
        s += texture(uShadowMap, vec3(p.xy + vec2( o, -o), z));
        s += texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z));
        s *= 0.2;
    }
    return s;
}

void main() {
    vec3 base = uColor.rgb;
    vec3 color;
    if (uUnlit != 0) {
        color = base + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float lit = 1.0;
        if (uShadowed != 0 && ndl > 0.0) lit = mix(1.0, ShadowFactor(n, l), uShadowStrength);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * ndl;
        color = base * (ambient + uLightColor * ndl * lit) + uLightColor * spec * lit + uEmission;
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((length(vWorldPos - uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, uColor.a);
}
)";

const char* const ShaderSources::kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMVP;
void main() { gl_Position = uLightMVP * vec4(aPos, 1.0); }
)";

const char* const ShaderSources::kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen, pushed to the far plane so it only fills what geometry left.
const char* const ShaderSources::kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const ShaderSources::kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;
uniform int uSunDisc;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 color;
    if (dir.y >= 0.0) {
        color = mix(uHorizonColor, uTopColor, pow(dir.y, 0.6));
    } else {
        color = mix(uHorizonColor, uGroundColor, clamp(-dir.y * 6.0, 0.0, 1.0));
    }
    if (uSunDisc != 0) {
        float d = max(dot(dir, uSunDir), 0.0);
        color += uSunColor * (smoothstep(0.9990, 0.9996, d) * 0.8 + pow(d, 64.0) * 0.25);
    }
    fragColor = vec4(color, 1.0);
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
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCenter + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    float fade = 1.0;
    if (uFogRange.y > uFogRange.x) fade = 1.0 - clamp((length(aCenter - uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(aColor.rgb, aColor.a * fade);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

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
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
flat out vec4 vShape;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    vShape = aShape;
    vClip = aClip;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Kinds (vShape.x): 0 plain, 1 sprite texture, 2 text (atlas coverage), 3 rounded rectangle,
// 4 circle. Fill (vFill): method 0 none, 1 horizontal, 2 vertical, 3 radial; amount; origin;
// clockwise. Local coordinates run 0..1 across the rectangle from its top-left corner.
const char* const ShaderSources::kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
flat in vec4 vShape;
flat in vec4 vClip;
out vec4 fragColor;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
uniform vec2 uScreen;
const float TAU = 6.28318530718;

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

float RoundedCoverage(vec2 p, vec2 size, float radius) {
    vec2 q = abs((p - 0.5) * size) - (size * 0.5 - vec2(radius));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - dist, 0.0, 1.0);
}

float CircleCoverage(vec2 p, vec2 size) {
    // The ellipse inscribed in the rectangle, its edge softened over about one pixel.
    float e = length((p - 0.5) * 2.0);
    float px = 2.0 / max(min(size.x, size.y), 1.0);
    return clamp((1.0 - e) / px + 0.5, 0.0, 1.0);
}

void main() {
    vec2 frag = vec2(gl_FragCoord.x, uScreen.y - gl_FragCoord.y);
    if (vClip.z > vClip.x && (frag.x < vClip.x || frag.y < vClip.y || frag.x > vClip.z || frag.y > vClip.w)) discard;
    if (!Filled(vLocal)) discard;
    int kind = int(vShape.x + 0.5);
    vec4 c = vColor;
    if (kind == 1) c *= texture(uSprite, vUv);
    else if (kind == 2) c.a *= texture(uAtlas, vUv).r;
    else if (kind == 3) c.a *= RoundedCoverage(vLocal, vShape.yz, vShape.w);
    else if (kind == 4) c.a *= CircleCoverage(vLocal, vShape.yz);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace engine
