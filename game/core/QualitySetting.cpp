/*
 * Compares the loaded player record with the value last handed to the renderer, once per frame,
 * and passes on a difference.
 */
#include "game/core/QualitySetting.h"

#include "engine/core/Log.h"
#include "engine/render/RenderQuality.h"
#include "game/core/DataManager.h"

namespace starlap {

int QualitySetting::Apply(int quality) {
    const int used = engine::RenderQuality::Set(quality);
    if (used != quality) engine::Log::Warning("graphics quality {} is not a level; using {}", quality, used);
    return used;
}

void QualitySetting::LateUpdate() {
    const DataManager* dm = DataManager::ins.Get();
    if (!dm || !dm->isLoaded || !dm->playerData) return;
    const int q = dm->playerData->quality;
    if (q == applied_) return;
    // Remembers the record's value, not the level used, so a value the renderer replaces warns
    // once instead of every frame.
    applied_ = q;
    Apply(q);
}

}  // namespace starlap
