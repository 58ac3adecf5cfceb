#include "engine/render/ShadowReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// An affine function of the world position, kept where it is >= 0.
struct HalfSpace {
    glm::vec4 row;  // dot(row, (p, 1))
    float At(const glm::vec3& p) const { return glm::dot(glm::vec3(row), p) + row.w; }
};

// Sutherland-Hodgman: the part of a convex polygon where `h` holds.
void Clip(std::vector<glm::vec3>& poly, const HalfSpace& h, std::vector<glm::vec3>& scratch) {
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec3& a = poly[i];
        const glm::vec3& b = poly[(i + 1) % poly.size()];
        const float da = h.At(a), db = h.At(b);
        if (da >= 0.0f) scratch.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(scratch);
}

glm::vec4 Row(const glm::mat4& m, int r) { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) r = {};
    return r;
}

std::optional<PixelRect> ShadowReach::ScreenRect(const Bounds& box, const glm::mat4& viewProj, int width, int height,
                                                 const glm::mat4* light, float limit) {
    // Every corner of the clipped box lies on one of its faces, so clipping the six faces one by
    // one and keeping what is left of them gives all the corners.
    std::vector<HalfSpace> keep;
    keep.push_back({Row(viewProj, 2) + Row(viewProj, 3)});  // in front of the near plane: z + w >= 0
    if (light) {
        const glm::vec4 x = Row(*light, 0), y = Row(*light, 1), w = Row(*light, 3);
        keep.push_back({w * limit - x});
        keep.push_back({w * limit + x});
        keep.push_back({w * limit - y});
        keep.push_back({w * limit + y});
    }
    const glm::vec3 lo = box.min, hi = box.max;
    const std::array<glm::vec3, 8> c = {glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    glm::vec2 mn(INFINITY), mx(-INFINITY);
    std::vector<glm::vec3> poly, scratch;
    for (const auto& f : kFaces) {
        poly = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        for (const HalfSpace& h : keep) {
            if (poly.empty()) break;
            Clip(poly, h, scratch);
        }
        for (const glm::vec3& p : poly) {
            const glm::vec4 q = viewProj * glm::vec4(p, 1.0f);
            if (!(q.w > 0.0f)) continue;  // on the eye's own plane: only an orthographic view has none
            const glm::vec2 ndc = glm::vec2(q) / q.w;
            const glm::vec2 px = (ndc * 0.5f + 0.5f) * glm::vec2(static_cast<float>(width), static_cast<float>(height));
            mn = glm::min(mn, px);
            mx = glm::max(mx, px);
        }
    }
    if (!(mn.x <= mx.x) || !(mn.y <= mx.y)) return std::nullopt;
    // A pixel of margin for rounding; then onto the screen.
    const auto clampTo = [](float v, int hiEdge) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hiEdge))); };
    return PixelRect{clampTo(std::floor(mn.x) - 1.0f, width), clampTo(std::floor(mn.y) - 1.0f, height),
                     clampTo(std::ceil(mx.x) + 1.0f, width), clampTo(std::ceil(mx.y) + 1.0f, height)};
}

}  // namespace engine
