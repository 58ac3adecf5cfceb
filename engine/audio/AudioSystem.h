// AudioSystem: the runtime's sound output. It owns the OpenAL device and context and the voices
// that AudioSource components play through. Install it once per Runtime with the output to use;
// without it, AudioSources still keep their state but make no sound, which is all game-logic
// tests need.
//   Default  - the machine's sound device (or a named one); when none opens, Null after one
//              warning, so the game always runs.
//   Null     - headless runs: our own null mixer keeps each voice's place in step with game
//              time, so sounds still start, end and report isPlaying, and no sound library
//              (OpenAL, and through it the sound server's client) is ever opened.
//   Loopback - tests: nothing is mixed until RenderSamples, which returns what would be heard.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoicePool.h"
#include "engine/core/RuntimeSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class AudioSystem : public RuntimeSystem {
public:
    static constexpr int LoopbackRate = AudioDevice::LoopbackRate;

    // Adds the system to `runtime`; a second call returns the one already there.
    static AudioSystem& Install(Runtime& runtime, AudioOutput output, std::string deviceName = {});
    // The same for the machine's device, opened only once the first frame is over (at the start
    // of the second, after the window has shown the first picture), so probing the sound
    // hardware never delays the first picture. Sounds started before then keep their place on
    // the null mixer and carry on from there on the device.
    static AudioSystem& InstallOpeningAfterFirstFrame(Runtime& runtime, std::string deviceName = {});
    // The current Runtime's system, or null (no runtime, or none installed).
    static AudioSystem* Current();

    explicit AudioSystem(AudioOutput requested, std::string deviceName = {}, bool openAfterFirstFrame = false);
    ~AudioSystem() override;

    AudioOutput requested() const { return requested_; }
    // What is really playing: Null after a fallback, or when no device could be made at all.
    AudioOutput output() const;
    // An OpenAL device is open (never for the null output).
    bool hasDevice() const { return device_ != nullptr; }
    // Held weakly by sources, so a source that outlives the system just goes quiet.
    std::weak_ptr<VoicePool> voices() const { return voices_; }

    // Silences the whole output without losing the place of anything playing (background).
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Loopback only: mixes `frames` frames at LoopbackRate and returns them as interleaved
    // stereo floats (left, right, ...). While paused the result is silence and nothing moves.
    std::vector<float> RenderSamples(int frames);

    void BeginFrame() override;
    void EndFrame() override;
    // Background silences the whole output, keeping every sound's place; foreground resumes.
    void ApplicationPaused(bool paused) override { SetPaused(paused); }

private:

    void OpenDevice();

    AudioOutput requested_;
    std::string deviceName_;
    bool openPending_ = false;
    bool firstFrameEnded_ = false;
    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<VoicePool> voices_;  // declared after device_: it must go first
    bool paused_ = false;
    bool warnedRender_ = false;
};

}  // namespace engine
