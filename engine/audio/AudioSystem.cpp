#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame longer than this (a stall, or a test stepping minutes at once) is not mixed in full:
// every game sound has ended by then, and loops do not care where they are.
constexpr double MaxNullSecondsPerFrame = 30.0;
// One minute at 48000 Hz, or 2,880,000 frames, is the most a single RenderSamples call returns.
constexpr int MaxRenderFrames = AudioSystem::LoopbackRate * 60;

}  // namespace

AudioSystem& AudioSystem::Install(Runtime& runtime, AudioOutput output, std::string deviceName) {
    if (AudioSystem* existing = runtime.GetSystem<AudioSystem>()) {
        if (existing->requested() != output) {
            Log::Warning("audio: output already set to '{}'; '{}' ignored", AudioOutputName(existing->requested()),
                         AudioOutputName(output));
        }
        return *existing;
    }
    // The null output plays no sample: decoding them would only cost the start of a run.
    AudioClip::DecodeOnDemand(output == AudioOutput::Null);
    return runtime.AddSystem<AudioSystem>(output, std::move(deviceName));
}

AudioSystem& AudioSystem::InstallOpeningAfterFirstFrame(Runtime& runtime, std::string deviceName) {
    if (runtime.GetSystem<AudioSystem>()) return Install(runtime, AudioOutput::Default);
    AudioClip::DecodeOnDemand(false);
    return runtime.AddSystem<AudioSystem>(AudioOutput::Default, std::move(deviceName), true);
}

AudioSystem* AudioSystem::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(AudioOutput requested, std::string deviceName, bool openAfterFirstFrame)
    : requested_(requested), deviceName_(std::move(deviceName)) {
    // With no device (the null output, none could open, or not yet) our own null mixer keeps time.
    voices_ = std::make_shared<VoicePool>(nullptr);
    if (openAfterFirstFrame && requested == AudioOutput::Default) {
        openPending_ = true;
        return;
    }
    OpenDevice();
}

void AudioSystem::OpenDevice() {
    openPending_ = false;
    device_ = AudioDevice::Open(requested_, deviceName_);
    if (device_) {
        voices_->AttachDevice(device_.get());
        if (paused_) device_->SetDevicePaused(true);
        Log::Info("audio: output '{}' at {} Hz", AudioOutputName(device_->output()), device_->sampleRate());
    } else {
        Log::Info("audio: output 'null' (no sound library opened)");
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

// The runner presents a frame after the runtime's end of it: the first picture is out by the
// time the second frame begins.
void AudioSystem::BeginFrame() {
    if (openPending_ && firstFrameEnded_) OpenDevice();
}

// Sounds play in real (unscaled) time, like on a device, so a paused game still hears its menu.
void AudioSystem::EndFrame() {
    firstFrameEnded_ = true;
    if (!device_ && !paused_) {
        const double dt = Time::unscaledDeltaTime();
        voices_->Advance(std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, MaxNullSecondsPerFrame));
    }
    voices_->Reclaim();
}

}  // namespace engine
