/*
 * Keeps one main sound and a list of one-shots, either as voices in the current system's pool or,
 * without a pool, as start times and lengths. Play and PlayOneShot choose between the two at the
 * moment a sound starts. Setters store the value and push it to the live voices through
 * ApplyToVoices. The pool is held weakly, so each use locks it first and a source may outlive the
 * audio system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Voices live in the pool, not in the source, so they must be stopped here.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again lets it play on without a restart.
    if (clip == clip_) return;
    StopMain();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyToVoices();
}

void AudioSource::SetVolume(float volume) {
    // The finite test comes first because clamp would pass a NaN on; 1.5 becomes 1 and NaN becomes
    // 0.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyToVoices();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("audio: pitch {} on '{}' ignored", pitch, gameObject().name);
        return;
    }
    pitch_ = pitch;
    ApplyToVoices();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyToVoices();
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    // Stops before looking at the clip, so Play without one still silences the old sound.
    StopMain();
    if (!clip_) return;
    AudioSystem* system = AudioSystem::Current();
    auto pool = system ? system->voices().lock() : nullptr;
    // True both without an audio system and with one that got no device, since its pool is then
    // empty.
    if (!pool) {
        silentMain_ = SilentSound{Time::unscaledTimeAsDouble(), clip_->length()};
        return;
    }
    // Remembered so that later stops and setting changes reach the pool that issued the handle.
    pool_ = pool;
    main_ = pool->Start(clip_, Settings(loop_));
}

void AudioSource::Stop() {
    StopMain();
    if (auto pool = pool_.lock()) {
        for (VoiceHandle v : oneShots_) pool->Stop(v);
    }
    oneShots_.clear();
    silentOneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip) {
    if (!clip || !CanPlay()) return;
    Forget();
    AudioSystem* system = AudioSystem::Current();
    auto pool = system ? system->voices().lock() : nullptr;
    if (!pool) {
        silentOneShots_.push_back(SilentSound{Time::unscaledTimeAsDouble(), clip->length()});
        return;
    }
    pool_ = pool;
    // Only a valid handle is kept; a pool that starts no voice leaves the list unchanged.
    if (VoiceHandle v = pool->Start(clip, Settings(false))) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    if (auto pool = pool_.lock()) {
        if (pool->IsPlaying(main_)) return true;
        if (std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceHandle v) { return pool->IsPlaying(v); })) {
            return true;
        }
    }
    if (silentMain_ && SilentSounding(*silentMain_, loop_)) return true;
    return std::any_of(silentOneShots_.begin(), silentOneShots_.end(),
                       [&](const SilentSound& s) { return SilentSounding(s, false); });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("audio: '{}' cannot play while its audio source is switched off", gameObject().name);
    return false;
}

VoiceSettings AudioSource::Settings(bool loop) const {
    return VoiceSettings{mute_ ? 0.0f : volume_, pitch_, loop};
}

// Silent sounds need no update, because SilentSounding reads the current pitch when asked.
// One-shots always get loop false, even if the source loops.
void AudioSource::ApplyToVoices() {
    auto pool = pool_.lock();
    if (!pool) return;
    pool->Apply(main_, Settings(loop_));
    for (VoiceHandle v : oneShots_) pool->Apply(v, Settings(false));
}

void AudioSource::StopMain() {
    if (auto pool = pool_.lock()) pool->Stop(main_);
    main_ = {};
    silentMain_.reset();
}

// Drops finished one-shots so a source that plays thousands of them keeps a short list.
void AudioSource::Forget() {
    if (auto pool = pool_.lock()) {
        std::erase_if(oneShots_, [&](VoiceHandle v) { return !pool->IsPlaying(v); });
    } else {
        // The pool is gone, so its handles refer to nothing.
        oneShots_.clear();
    }
    std::erase_if(silentOneShots_, [&](const SilentSound& s) { return !SilentSounding(s, false); });
}

bool AudioSource::SilentSounding(const SilentSound& s, bool loop) const {
    if (loop) return true;
    // The floor avoids dividing by zero and also covers negative pitch: a 2 s clip lasts 1 s at
    // pitch 2 and 200 s at pitch 0.
    double speed = std::max(pitch_, 0.01f);
    return Time::unscaledTimeAsDouble() - s.start < s.length / speed;
}

}  // namespace engine
