// AudioSource: a component that plays sounds, heard as 2D whatever the object's position.
// It has one current clip (played, optionally looping, by Play) and any number of one-shots
// mixed over it; every sound of a source follows the source's volume, mute and pitch at once,
// including one-shots already sounding. Switching the component on with playOnAwake set starts
// the clip; switching it off, deactivating its object or destroying it stops everything.
// With no AudioSystem installed the source is a silent model: it keeps its settings and
// reports isPlaying for as long as its sounds would last, but makes no sound.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoicePool.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    // Start the clip whenever the component is switched on (first activation included).
    bool playOnAwake = false;

    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the one playing; one-shots go on.
    void SetClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0..1; values outside are clamped, a non-number reads as 0.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed and pitch together (2 = an octave up, twice as fast).
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from its beginning, replacing what the clip part of the source played;
    // one-shots still sounding carry on. Without a clip it only stops the old one.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever the source is playing. Null plays nothing.
    void PlayOneShot(const AudioClipPtr& clip);
    // The clip or any one-shot is still sounding.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // A sound started without an audio system: only how long it would last.
    struct SilentSound {
        double start = 0.0;
        double length = 0.0;
    };

    bool CanPlay() const;
    VoiceSettings Settings(bool loop) const;
    void ApplyToVoices();
    void StopMain();
    void Forget();
    bool SilentSounding(const SilentSound& s, bool loop) const;

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;

    std::weak_ptr<VoicePool> pool_;  // the pool the voices below came from
    VoiceHandle main_;
    std::vector<VoiceHandle> oneShots_;
    std::optional<SilentSound> silentMain_;
    std::vector<SilentSound> silentOneShots_;
};

}  // namespace engine
