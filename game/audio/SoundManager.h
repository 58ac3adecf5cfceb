// The one way the game makes sound: a music channel for looping background music and an effects
// channel for overlapping one-shots, with the game's named sound slots. The player record's
// isMusic and isSound flags gate playback; the volume setting reaches only the music channel,
// through ChangeVol.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundInfor.h"

#include <functional>

namespace starlap {

class SoundManager : public engine::Component {
public:
    static inline engine::Ref<SoundManager> ins;
    // The music's share of its volume while a full-screen ad is on screen.
    static constexpr float kAdDuck = 0.3f;

    engine::Ref<engine::AudioSource> backgroundSound;  // music channel
    engine::Ref<engine::AudioSource> efxSound;         // effects channel
    SoundInfor bgMusic, bgMenu, UIInvalid, UIClick, win, fail, cashIn, cashOut, carExplosion, carRumple, enemyLoop,
        hazardSound, impact;

    void Awake() override;

    static void PlayMusicBg(const SoundInfor& sound);
    static void StopMusicBg();
    static void SetupMusicBg(bool _b);
    static void UpdateVolumeBg(float volume);
    static void PlayEfxSound(const SoundInfor& sound);
    static void StopAllEfxSound();

    // Ramps the music volume to `vol` over ten frames (whatever `time` is), then calls callBack.
    void ChangeVol(float vol, float time, std::function<void()> callBack);
    // Fades the music down, switches to `sound`, and fades it up to full volume.
    void ChangeSound(const SoundInfor& sound, float time);

    bool ducked() const { return ducked_; }

private:
    engine::Routine ChangeVolume(float vol, float time, std::function<void()> callBack);
    void DuckUnderAds(bool ducked);
    bool ducked_ = false;
};

}  // namespace starlap
