// A named sound slot: a clip and the volume it plays at as an effect.
#pragma once

#include "engine/audio/AudioClip.h"

namespace starlap {

struct SoundInfor {
    engine::AudioClipPtr Clip;
    float Volume = 1.0f;
};

}  // namespace starlap
