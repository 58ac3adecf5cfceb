// AudioDevice: one OpenAL device with its context, opened for an AudioOutput. Default opens
// the machine's device; when there is none it logs one line and gives no device, and the
// system runs on its null mixer. Null never opens OpenAL at all. Loopback uses OpenAL Soft's
// loopback device, which mixes only when asked (stereo float, HRTF off).
#pragma once

#include "engine/audio/AudioOutput.h"

#include <AL/alc.h>

#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    static constexpr int LoopbackRate = 48000;

    // Null for the null output, and when nothing opens.
    static std::unique_ptr<AudioDevice> Open(AudioOutput requested, const std::string& deviceName);
    // How many OpenAL devices this process has opened (a headless run must stay at 0).
    static int openedCount();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What is really open: Null after a fallback from Default.
    AudioOutput output() const { return output_; }
    int sampleRate() const { return rate_; }
    ALCcontext* context() const { return context_; }
    // OpenAL has one current context per process; a nested runtime may have switched it.
    void MakeCurrent() const;

    // Loopback devices only: mixes `frames` stereo frames into `out` (2 floats per frame).
    bool Render(float* out, int frames) const;
    // Stops or restarts mixing on a real device (ALC_SOFT_pause_device); a device without that
    // extension is muted instead. Loopback devices pause by not being rendered: no-op here.
    void SetDevicePaused(bool paused) const;

private:
    AudioDevice(ALCdevice* device, ALCcontext* context, AudioOutput output, int rate);
    static std::unique_ptr<AudioDevice> OpenDefault(const std::string& deviceName);
    static std::unique_ptr<AudioDevice> OpenLoopback(AudioOutput output, int rate);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioOutput output_ = AudioOutput::Null;
    int rate_ = LoopbackRate;
};

}  // namespace engine
