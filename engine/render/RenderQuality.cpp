/*
 * Maps a quality level to a set of renderer settings and keeps the one in force. Set overwrites a
 * single static object in place, so a reference obtained from Current shows later changes too.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

namespace {
RenderQuality& Mutable() {
    static RenderQuality current = RenderQuality::ForLevel(RenderQuality::kDefaultLevel);
    return current;
}
}  // namespace

RenderQuality RenderQuality::ForLevel(int level) {
    RenderQuality q;
    q.level = std::clamp(level, kLow, kHigh);
    switch (q.level) {
        case kLow:
            q.shadows = false;
            q.shadowMapSize = 0;
            q.particleDensity = 0.5f;
            break;
        case kMedium:
            // Medium is simply the struct's default member values.
            break;
        case kHigh:
            q.softShadows = true;
            q.shadowMapSize = 2048;
            q.shadowDistanceScale = 1.3f;
            break;
    }
    return q;
}

int RenderQuality::Set(int level) {
    Mutable() = ForLevel(level);
    return Mutable().level;
}

const RenderQuality& RenderQuality::Current() { return Mutable(); }

void RenderQuality::Reset() { Set(kDefaultLevel); }

}  // namespace engine
