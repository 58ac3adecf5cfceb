/*
 * Ties one audio device and its voice pool to a runtime. Install adds the system once per runtime,
 * and sources find it through Current. After that EndFrame does the regular work: it mixes and
 * discards a frame's worth of sound for the Null output, then lets the pool reclaim voices.
 * Loopback output advances only through RenderSamples, and a real device plays by itself.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int NullChunkFrames = 1024;
// A frame longer than this (a stall, or a test stepping minutes at once) is not mixed in full:
// every game sound has ended by then, and loops do not care where they are.
constexpr double MaxNullSecondsPerFrame = 30.0;
// One minute at 48000 Hz, or 2,880,000 frames, is the most a single RenderSamples call returns.
constexpr int MaxRenderFrames = AudioSystem::LoopbackRate * 60;

}  // namespace

AudioSystem& AudioSystem::Install(Runtime& runtime, AudioOutput output, std::string deviceName) {
    if (AudioSystem* existing = runtime.GetSystem<AudioSystem>()) {
        // Compares what was requested, not what is open, so a Default that fell back to Null
        // causes no warning when Default is asked for again.
        if (existing->requested() != output) {
            Log::Warning("audio: output already set to '{}'; '{}' ignored", AudioOutputName(existing->requested()),
                         AudioOutputName(output));
        }
        return *existing;
    }
    return runtime.AddSystem<AudioSystem>(output, std::move(deviceName));
}

AudioSystem* AudioSystem::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(AudioOutput requested, std::string deviceName)
    : requested_(requested), device_(AudioDevice::Open(requested, deviceName)) {
    // Without a device voices_ stays empty, which puts sources on their silent path.
    if (device_) {
        voices_ = std::make_shared<VoicePool>(*device_);
        Log::Info("audio: output '{}' at {} Hz", AudioOutputName(device_->output()), device_->sampleRate());
    }
}

AudioSystem::~AudioSystem() = default;

AudioOutput AudioSystem::output() const { return device_ ? device_->output() : AudioOutput::Null; }

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Does nothing for Null and Loopback; those stop because EndFrame and RenderSamples check
    // paused_.
    if (device_) device_->SetDevicePaused(paused);
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    if (!device_ || device_->output() != AudioOutput::Loopback) {
        if (!warnedRender_) {
            warnedRender_ = true;
            Log::Warning("audio: RenderSamples needs the loopback output; this one is '{}'", AudioOutputName(output()));
        }
        return {};
    }
    // A negative count becomes 0 and gives an empty result.
    frames = std::clamp(frames, 0, MaxRenderFrames);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    // While paused the caller still gets the full length, as zeros, and the mix does not advance.
    if (!paused_) device_->Render(out.data(), frames);
    return out;
}

void AudioSystem::EndFrame() {
    if (!device_) return;
    // Mixing precedes Reclaim, so the pool sees where sounds stand after this frame. Reclaim runs
    // even when paused.
    if (device_->output() == AudioOutput::Null && !paused_) AdvanceNull(Time::unscaledDeltaTime());
    voices_->Reclaim();
}

// Sounds play in real (unscaled) time, like on a device, so a paused game still hears its menu.
void AudioSystem::AdvanceNull(double seconds) {
    // The fraction is carried over so playback does not drift: 1/60 s at 22050 Hz is 367.5 frames,
    // rendered as 367 and then 368.
    nullCarry_ += std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, MaxNullSecondsPerFrame) * device_->sampleRate();
    auto frames = static_cast<long>(nullCarry_);
    nullCarry_ -= static_cast<double>(frames);
    scratch_.resize(static_cast<std::size_t>(NullChunkFrames) * 2);
    while (frames > 0) {
        // Chunks reuse one small buffer: 2500 frames go as 1024, 1024 and 452.
        int n = static_cast<int>(std::min<long>(frames, NullChunkFrames));
        device_->Render(scratch_.data(), n);
        frames -= n;
    }
}

}  // namespace engine
