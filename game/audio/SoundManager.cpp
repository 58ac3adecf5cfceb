#include "game/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/GamePause.h"

namespace starlap {

namespace {
// Before the record is loaded nothing is allowed to play.
bool MusicAllowed() { return DataManager::ins && DataManager::ins->playerData && DataManager::ins->playerData->isMusic; }
bool SoundAllowed() { return DataManager::ins && DataManager::ins->playerData && DataManager::ins->playerData->isSound; }
}  // namespace

void SoundManager::Awake() {
    ins = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Channels set up in the scene are never used: the manager always makes its own.
    backgroundSound = &gameObject().AddComponent<engine::AudioSource>();
    efxSound = &gameObject().AddComponent<engine::AudioSource>();
    GamePause::Listen(*this, [this](bool) { DuckUnderAds(GamePause::Held(PauseHolder::FullScreenAd)); });
}

// A full-screen ad plays over the game: the effects fall silent and the music steps back, and
// both come back as they were when it goes. The music's volume is scaled down and up again, so a
// volume change while ducked survives.
void SoundManager::DuckUnderAds(bool ducked) {
    if (ducked == ducked_) return;
    ducked_ = ducked;
    if (efxSound) efxSound->SetMute(ducked);
    if (!backgroundSound) return;
    const float v = backgroundSound->volume();
    backgroundSound->SetVolume(ducked ? v * kAdDuck : std::min(v / kAdDuck, 1.0f));
}

void SoundManager::PlayMusicBg(const SoundInfor& sound) {
    if (!MusicAllowed()) return;
    auto& music = *ins->backgroundSound;
    music.SetClip(sound.Clip);
    music.SetLoop(true);
    music.Play();
}

void SoundManager::StopMusicBg() { ins->backgroundSound->Stop(); }

void SoundManager::SetupMusicBg(bool _b) { ins->backgroundSound->SetMute(!_b); }

void SoundManager::UpdateVolumeBg(float volume) { ins->backgroundSound->SetVolume(volume); }

void SoundManager::PlayEfxSound(const SoundInfor& sound) {
    if (!SoundAllowed()) return;
    auto& efx = *ins->efxSound;
    efx.SetClip(sound.Clip);
    efx.SetLoop(false);
    efx.SetVolume(sound.Volume);
    efx.PlayOneShot(sound.Clip);
}

void SoundManager::StopAllEfxSound() { ins->efxSound->Stop(); }

void SoundManager::ChangeVol(float vol, float time, std::function<void()> callBack) {
    StartCoroutine(ChangeVolume(vol, time, std::move(callBack)));
}

// Each ramp keeps its own running value and never re-reads the channel after its first step,
// so overlapping ramps each set their own value; the one started last finishes last.
engine::Routine SoundManager::ChangeVolume(float vol, float /*time*/, std::function<void()> callBack) {
    float v = backgroundSound->volume();
    const float step = (vol - v) / 10.0f;
    for (int i = 0; i < 10; ++i) {
        v += step;
        if (backgroundSound) backgroundSound->SetVolume(v);
        co_await engine::NextFrame{};
    }
    if (callBack) callBack();
}

void SoundManager::ChangeSound(const SoundInfor& sound, float time) {
    if (!MusicAllowed()) return;
    const float spacetime = time * 0.5f;
    SoundInfor next = sound;
    auto switchAndRaise = [next, spacetime] {
        PlayMusicBg(next);
        ins->ChangeVol(1.0f, spacetime, nullptr);
    };
    StartCoroutine(ChangeVolume(0.1f, spacetime, switchAndRaise));
}

}  // namespace starlap
